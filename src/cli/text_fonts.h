#pragma once

#include <memory>

class QGuiApplication;

namespace sections::cli {

// The GUI application whose fonts drawing text needs, for as long as it lives; no window is ever
// shown. Chooses the offscreen platform unless QT_QPA_PLATFORM says otherwise.
class TextFonts {
 public:
  TextFonts();
  ~TextFonts();
  TextFonts(const TextFonts&) = delete;
  TextFonts& operator=(const TextFonts&) = delete;

 private:
  std::unique_ptr<QGuiApplication> application_;
};

}  // namespace sections::cli
