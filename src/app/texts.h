#pragma once

#include <QString>
#include <QStringView>

namespace sections {

// Every text the user sees, in the two languages of the program. LanguageCode 1 is Russian,
// 2 English.
struct LanguageTexts {
  QStringView Title;  // the program's title on the title page, two lines
  QStringView ContinueCaption;
  QStringView Introduction;
  QStringView ScalePrompt;
  // The frequency prompt is these pieces with the bound M after the 1st, 2nd and 4th.
  QStringView FrequencyPrompt[7];
  QStringView ResolutionPrompt;
  QStringView CorrectAndPress;  // the end of every refusal, from the "!" on
  QStringView ResolutionRefusal;
  QStringView EquationHeading;
  QStringView GalleryHeading;      // above the drop-down of classic surfaces
  QStringView GalleryPlaceholder;  // the drop-down while no surface of it is in the box
  QStringView ScaleHeading;
  QStringView FrequencyHeading;
  QStringView ResolutionHeading;
  QStringView SectionsHeading;
  QStringView NewHeading;
  QStringView CoefficientCommand;
  QStringView FrequencyCommand;
  QStringView ScaleCommand;
  QStringView EquationCommand;
  QStringView ExitCommand;
  QStringView ExplorerCommand;  // opens the explorer of one section at a time
  QStringView AtlasCommand;     // the explorer's toggle to the atlas of the family
  QStringView SectionView;      // and back to one section
  QStringView NoSection;
  QStringView OnePoint;
  QStringView ClosedCurves;  // followed by the count
  QStringView OpenCurves;
  QStringView Points;
  // Saving the section window's picture.
  QStringView SavePictureCommand;  // the context menu's entry
  QStringView SavePictureTitle;    // the file dialog's title
  QStringView PictureFilters[3];   // PNG, SVG, PDF, each with its pattern
  QStringView LookInLabel;
  QStringView FileNameLabel;
  QStringView FileTypeLabel;
  QStringView SaveButton;
  QStringView CancelButton;
  QStringView ReplaceQuestion;  // %1: the file's name
  QStringView ReplaceButton;
  QStringView SaveFailed;  // %1: the file's name, %2: the reason
};

extern const LanguageTexts kRussianTexts;
extern const LanguageTexts kEnglishTexts;

// The texts of LanguageCode 1 (Russian); every other code is English.
const LanguageTexts& TextsFor(int languageCode);

// The frequency prompt for the bound text m.
QString FrequencyPrompt(const LanguageTexts& texts, const QString& m);
// "N=1!  ...", the refusal of an N below 2.
QString ScaleTooSmallMessage(const LanguageTexts& texts);
// "N> <m>!  ...", the refusal of a value above the bound m.
QString AboveBoundMessage(const LanguageTexts& texts, const QString& m);
// "N=0!  ...", the refusal of a frequency of 0.
QString FrequencyZeroMessage(const LanguageTexts& texts);

struct SectionClass;
using SectionShape = SectionClass;
// What a section consists of, as the explorer describes it: "no section", "a point", or the
// counts of closed curves, open curves and points that it has.
QString ShapeDescription(const LanguageTexts& texts, const SectionShape& shape);

// Texts that are the same in both languages.
namespace fixed_texts {
inline constexpr QStringView kTextbookRussian = u"Компьютерный учебник";
inline constexpr QStringView kTextbookEnglish =
    u"     The computer \neducational text-book      \n  \n ";
inline constexpr QStringView kStartRussian = u"старт";
inline constexpr QStringView kStartEnglish = u"start";
inline constexpr QStringView kShownEquation = u"2*z=x^2-y^2";
inline constexpr QStringView kEvaluatedEquation = u"2*z-x^2+y^2";
inline constexpr QStringView kSweepX = u"x=h";
inline constexpr QStringView kSweepY = u"y=h";
inline constexpr QStringView kSweepZ = u"z=h";
}  // namespace fixed_texts

}  // namespace sections
