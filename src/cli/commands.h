#pragma once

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

}  // namespace sections::cli
