#pragma once

#include <string>
#include <vector>

#include <QString>
#include <QStringView>

#include "common/axis.h"
#include "expr/checker.h"
#include "expr/eval_types.h"
#include "sections/section_class.h"

namespace sections {

// Every text the user sees, in the two languages of the program.
struct LanguageTexts {
  MessageLanguage Language;
  QStringView Title;  // the program's title on the title page, two lines
  QStringView ContinueCaption;
  QStringView Introduction;
  QStringView ScalePrompt;  // %1: the largest scale the section window can draw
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
  // Printing the section window's worksheet.
  QStringView PrintCommand;   // the context menu's entry
  QStringView PrintAtlas;     // the print dialog's choice of the families' atlases
  QStringView PrintAtlasTab;  // the print dialog's tab that holds it
  QStringView PrintFailed;    // the printer could not be painted on
  // Lessons: saved and opened from the section window.
  QStringView SaveLessonCommand;  // the context menu's entries
  QStringView OpenLessonCommand;
  QStringView LessonFilter;  // the file dialogs' type, with its pattern
  QStringView OpenButton;
  QStringView LessonSaveFailed;  // %1: the file's name, %2: the reason
  QStringView SystemSaid;        // %1: the system's own words for a reason it has no text here for
  // The system's reasons for a failed save, in the language, by errno (kSystemReasonCodes).
  QStringView SystemReasons[9];
  // The windows' titles: the program's name, then the page.
  QStringView ProgramName;
  QStringView IntroductionPage;
  QStringView ScalePage;
  QStringView FrequencyPage;
  QStringView ResolutionPage;
  QStringView SummaryPage;
  QStringView SectionPage;
  QStringView ExplorerPage;
  // The entry pages' refusals of what is no number within the bounds %1 and %2.
  QStringView NumberNeeded;    // an empty box, or a pasted text that is no number
  QStringView NumberTooLarge;  // more digits than any bound has
  QStringView ResolutionNeeded;
  // An arithmetic fault of the equation: its kind, then where (%1 kind, %2 the plane and h).
  QStringView OverflowFault;
  QStringView DivisionByZeroFault;
  QStringView InvalidOperationFault;
  QStringView FaultWhere;
  // While a sweep runs: %1 the plane and h, %2 the section's number, %3 the family's count.
  QStringView SweepProgress;
  QStringView SaveWaiting;   // Ctrl+S during a sweep
  QStringView PrintWaiting;  // Ctrl+P during a sweep
  // Accessible names of the controls that show no words of their own, and the picture's words.
  QStringView IntroductionName;
  QStringView PromptName;
  QStringView EquationBoxName;
  QStringView GalleryName;
  QStringView MessageName;
  QStringView ScaleBoxName;
  QStringView FrequencyBoxName;
  QStringView ResolutionBoxName;
  QStringView PictureName;
  QStringView SliderName;
  QStringView ViewName;
  QStringView NothingDrawn;  // the picture's description before any section
  QStringView LastDrawn;     // %1: the last section, "z = 0.500: closed 1"
  QStringView FamilySoFar;   // %1: the family's plane "z = h", %2: its runs of sections
  QStringView Run;  // %1 the first section of a run with the same words, %2 the last one's h
  SectionClassWords ClassWords;  // what a section consists of: "closed 1"
  // The section window's picture menu while the box is turned.
  QStringView ObliqueViewCommand;  // back to the oblique view
  QStringView PerspectiveCommand;  // a check entry
};

// The errno values that SystemReasons translate, in their order.
extern const int kSystemReasonCodes[9];

extern const LanguageTexts kRussianTexts;
extern const LanguageTexts kEnglishTexts;

const LanguageTexts& TextsFor(MessageLanguage language);

// The frequency prompt for the bound text m.
QString FrequencyPrompt(const LanguageTexts& texts, const QString& m);
// "N=1!  ...", the refusal of an N below 2.
QString ScaleTooSmallMessage(const LanguageTexts& texts);
// "N> <m>!  ...", the refusal of a value above the bound m.
QString AboveBoundMessage(const LanguageTexts& texts, const QString& m);
// "N=0!  ...", the refusal of a frequency of 0.
QString FrequencyZeroMessage(const LanguageTexts& texts);
// The system's reason for a failed file operation (its own English words), in the language of
// texts where it is one that the program knows, else named as the system's own.
QString SystemReason(const LanguageTexts& texts, const std::string& reason);
// The arithmetic fault of kind in the section where (a plane and its h, "x = 3.000", or a
// family, "x = h"), in the language of texts: "Floating point overflow in the section x = 3.000.
// ...".
QString FaultMessage(const LanguageTexts& texts, ArithmeticError::Kind kind, const QString& where);
// "x = 3.000" and "x = h".
QString PlaneWords(Axis axis, double level);
QString FamilyWords(Axis axis);
// "z = 0.500: closed 1".
QString SectionWords(const LanguageTexts& texts, const SectionResult& section);
// What a picture shows, for screen readers: the section last drawn, then each family drawn (in
// the order of their first sections) as runs of sections, by h, that consist of the same.
QString PictureDescription(const LanguageTexts& texts, const std::vector<SectionResult>& drawn,
                           const SectionResult& last);

// "Surface Sections — scale".
QString WindowTitle(const LanguageTexts& texts, QStringView page);

using SectionShape = SectionClass;
// What a section consists of, as the explorer describes it, in the language of texts
// (sections::ShapeDescription).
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
// The title page's title, before a language is chosen.
inline constexpr QStringView kTitlePageTitle = u"Сечения поверхностей / Surface Sections";
}  // namespace fixed_texts

}  // namespace sections
