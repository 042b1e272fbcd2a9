#pragma once

#include <string>

#include "common/color.h"
#include "sections/section_class.h"

namespace sections {

// What the section renderer needs from the section window besides its canvas: the two labels
// that show the current section's equation under the picture (Label1 holds the brace, Label2
// the equation "x= 1.000"), the window's background colour that hides them again, and the event
// pump. DrawSection calls these in a fixed order (see section.h); the pump may run any command
// of the window to its end, including another sweep on the same state and canvas.
class SectionView {
 public:
  virtual ~SectionView() = default;

  virtual void SetLabel1FontColor(TColor color) = 0;
  virtual void SetLabel2FontColor(TColor color) = 0;
  virtual void SetLabel1Caption(const std::string& text) = 0;
  virtual void SetLabel2Caption(const std::string& text) = 0;
  // The window's own colour (clGray as designed).
  virtual TColor BackgroundColor() const = 0;
  // Dispatches every pending window event and returns when none is left.
  virtual void ProcessMessages() = 0;

  // Told at the end of every DrawSection what the section consists of; must not dispatch
  // events.
  virtual void SectionDrawn(const SectionResult&) {}
  // Told by DrawSingleSection, after the axes are drawn, to show what the section consists of
  // under the picture.
  virtual void ShowSectionClass(const SectionResult&) {}
};

// For drawing without a window: no labels, no events.
class HeadlessView : public SectionView {
 public:
  void SetLabel1FontColor(TColor) override {}
  void SetLabel2FontColor(TColor) override {}
  void SetLabel1Caption(const std::string&) override {}
  void SetLabel2Caption(const std::string&) override {}
  TColor BackgroundColor() const override { return clGray; }
  void ProcessMessages() override {}
};

}  // namespace sections
