#include <iostream>
#include <optional>
#include <string>

#include <QGuiApplication>

#include "cli/commands.h"
#include "cli/scale_arguments.h"
#include "scene/box.h"
#include "scene/canvas.h"
#include "scene/layout.h"

namespace sections::cli {

namespace {

constexpr const char* kUsage =
    "usage: sections-cli render --scale N [--size WIDTHxHEIGHT] -o FILE.png\n";

struct RenderOptions {
  int Scale = 0;
  ClientSize Size{kDesignClientWidth, kDesignClientHeight};
  std::string Output;
};

// The options, or nothing after writing why and the usage line to stderr.
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args) {
  const auto refuse = [](const std::string& why) -> std::optional<RenderOptions> {
    std::cerr << "sections-cli: " << why << "\n" << kUsage;
    return std::nullopt;
  };
  RenderOptions options;
  bool haveScale = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (i + 1 >= args.size()) return refuse("'" + option + "' needs a value");
    const std::string& value = args[++i];
    if (option == "--scale") {
      const std::optional<int> n = ParseInteger(value);
      if (!n || *n < 1) return refuse("N must be a whole number of at least 1");
      options.Scale = *n;
      haveScale = true;
    } else if (option == "--size") {
      const std::optional<ClientSize> size = ParseClientSize(value);
      if (!size) return refuse(std::string("--size is WIDTHxHEIGHT; ") + kSizeRule);
      options.Size = *size;
    } else if (option == "-o") {
      options.Output = value;
    } else {
      return refuse("unknown option '" + option + "'");
    }
  }
  if (!haveScale) return refuse("--scale N is required");
  if (options.Output.empty()) return refuse("-o FILE.png is required");
  return options;
}

}  // namespace

// The section window's picture right after the hand-over: the box drawn on a fresh canvas.
int RunRender(const std::vector<std::string>& args) {
  const std::optional<RenderOptions> options = ParseRenderOptions(args);
  if (!options) return 2;
  if (!CheckDrawable(options->Scale, options->Size)) return 2;

  // Text needs the fonts of a GUI application; no window is ever shown.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "sections-cli";
  char* argv[] = {name, nullptr};
  const QGuiApplication application(argc, argv);

  Canvas canvas(options->Size.Width, options->Size.Height);
  DrawBox(canvas, ComputeLayout(options->Scale, options->Size.Width, options->Size.Height));
  if (!canvas.SavePng(options->Output)) {
    std::cerr << "sections-cli: cannot write '" << options->Output << "'\n";
    return 1;
  }
  return 0;
}

}  // namespace sections::cli
