#pragma once

#include "app/controls.h"
#include "scene/canvas.h"

namespace sections {

struct LanguageTexts;

// The section window: the picture of the box and its sections, the three sweep commands, the
// four commands back into the wizard and the exit command.
class TForm7 : public TForm {
 public:
  TForm7();

  TLabel* const Label1;  // the brace of the section's system of equations
  TLabel* const Label3;  // the surface's equation
  TLabel* const Label2;  // the plane of the section being drawn
  TLabel* const Label4;  // heading "sections"
  TBitBtn* const BitBtn1;
  TBitBtn* const BitBtn2;
  TBitBtn* const BitBtn3;
  TLabel* const Label5;  // heading "new"
  TBitBtn* const BitBtn4;
  TBitBtn* const BitBtn5;
  TBitBtn* const BitBtn6;
  TBitBtn* const BitBtn7;
  TBitBtn* const BitBtn8;

  // The picture, shown by paintEvent; drawing on it needs an update() to reach the screen.
  // Covering, hiding and showing the window lose nothing of it.
  sections::Canvas Canvas;

  // The captions of the headings and the eight commands, in the order of the controls.
  void SetCaptions(const LanguageTexts& texts);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace sections
