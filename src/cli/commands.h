#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sections::cli {

// Each subcommand takes the arguments after its name and returns the process exit status:
// 0 success, 1 a file could not be written, 2 usage error, 3 arithmetic fault.
int RunEval(const std::vector<std::string>& args);
int RunLayout(const std::vector<std::string>& args);
int RunRender(const std::vector<std::string>& args);
int RunAtlas(const std::vector<std::string>& args);
int RunCheck(const std::vector<std::string>& args);
int RunGallery(const std::vector<std::string>& args);
int RunLesson(const std::vector<std::string>& args);
int RunWorksheet(const std::vector<std::string>& args);

// args with every --lesson FILE replaced by the lesson's options (--scale, --frequency,
// --resolution, --expr and a --sweep per family); nothing after writing why to stderr when the
// file is not a lesson, followed by usage where its name is missing.
std::optional<std::vector<std::string>> WithLessonOptions(const std::vector<std::string>& args,
                                                          const char* usage);

// Each subcommand's usage, "usage: sections-cli NAME ..." and a few lines on what it does:
// printed on standard output for --help, on standard error after a refusal.
extern const char* const kEvalUsage;
extern const char* const kLayoutUsage;
extern const char* const kRenderUsage;
extern const char* const kAtlasUsage;
extern const char* const kCheckUsage;
extern const char* const kGalleryUsage;
extern const char* const kLessonUsage;
extern const char* const kWorksheetUsage;

}  // namespace sections::cli
