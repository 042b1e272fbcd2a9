#include "app/section_window.h"

#include <QPaintEvent>
#include <QPainter>

#include "app/texts.h"

namespace sections {

TForm7::TForm7()
    : TForm(0, 0, 795, 548),
      Label1(new TLabel(this, 8, 512, 24, clWhite)),
      Label3(new TLabel(this, 24, 504, 19, clWhite)),
      Label2(new TLabel(this, 24, 528, 19, clWhite)),
      Label4(new TLabel(this, 720, 56, 16, clWhite, kEnglishTexts.SectionsHeading.toString())),
      BitBtn1(new TBitBtn(this, 712, 80, 81, 25, 19)),
      BitBtn2(new TBitBtn(this, 712, 112, 81, 25, 19)),
      BitBtn3(new TBitBtn(this, 712, 144, 81, 25, 19)),
      Label5(new TLabel(this, 728, 224, 16, clWhite, kRussianTexts.NewHeading.toString())),
      BitBtn4(new TBitBtn(this, 712, 248, 81, 25, 13, kRussianTexts.CoefficientCommand.toString())),
      BitBtn5(new TBitBtn(this, 712, 280, 83, 25, 13)),
      BitBtn6(new TBitBtn(this, 712, 312, 81, 25, 13)),
      BitBtn7(new TBitBtn(this, 712, 344, 81, 25, 13)),
      BitBtn8(new TBitBtn(this, 712, 432, 81, 25, 19)),
      Canvas(ClientWidth(), ClientHeight()) {
  // The canvas covers the whole client area; the controls lie on it.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TForm7::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect().topLeft(), Canvas.ToImage(), event->rect());
}

void TForm7::SetCaptions(const LanguageTexts& texts) {
  Label4->SetCaption(texts.SectionsHeading.toString());
  Label5->SetCaption(texts.NewHeading.toString());
  BitBtn1->SetCaption(fixed_texts::kSweepX.toString());
  BitBtn2->SetCaption(fixed_texts::kSweepY.toString());
  BitBtn3->SetCaption(fixed_texts::kSweepZ.toString());
  BitBtn4->SetCaption(texts.CoefficientCommand.toString());
  BitBtn5->SetCaption(texts.FrequencyCommand.toString());
  BitBtn6->SetCaption(texts.ScaleCommand.toString());
  BitBtn7->SetCaption(texts.EquationCommand.toString());
  BitBtn8->SetCaption(texts.ExitCommand.toString());
}

}  // namespace sections
