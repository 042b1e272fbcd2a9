/*
 * Holds the program's words in Russian and English and builds from them the messages that need a
 * number, a plane or a section put in. A caller gets a table from TextsFor and passes it to the
 * builders, which read the language from that table alone and keep no state. The longest path is
 * PictureDescription, which groups the drawn sections by axis, sorts each group by level and joins
 * neighbours of one class into runs. SystemReason works the other way round: it recognises a
 * system error by its text and gives the table's words for it.
 */
#include "app/texts.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <system_error>

#include <QStringList>

#include "sections/flat_frame.h"
#include "sections/picture_texts.h"

namespace sections {

// Designated initializers must follow the order in which LanguageTexts declares its fields, and
// the language does not refuse a field left out, so a new field needs an entry here and in the
// English table. Where %1, %2 and %3 stand, the builders and pages put in values; being numbered,
// they may change places in a translation. The introduction quotes the button's caption in
// <продолжить>, so ContinueCaption and that sentence have to change together. The seven pieces of
// FrequencyPrompt are joined by position, so the empty last one keeps the count equal to the
// English table's.
const LanguageTexts kRussianTexts = {
    .Language = MessageLanguage::Russian,
    .Title = u"Сечения поверхности\n           плоскостями x=h, y=h, z=h\n       ",
    .ContinueCaption = u"продолжить",
    .Introduction =
        u"        Показываются сечения поверхности F(x,y,z)=0 плоскостями, параллельными "
        u"координатным плоскостям. F(x,y,z) - произвольная элементарная функция, составленная из "
        u"степенной, показательной, логарифмической, тригонометрических, обратных "
        u"тригонометрических и постоянных функций конечным числом арифметических операций и "
        u"операций составления сложной функции. Уравнение может быть записано в любой форме: знак "
        u"равенства может стоять в любом месте.\n        Сечения могут быть через каждую единицу "
        u"выбранного масштаба или через каждую выбранную долю масштабной единицы. Можно получить "
        u"сечения, параллельные одной координатной плоскости, затем добавить сечения, параллельные "
        u"другим координатным плоскостям в любом сочетании.\n        Можно посмотреть образец "
        u"работы программы (с уравнением 2*z=x^2-y^2), щелкнув <продолжить>",
    .ScalePrompt =
        u"Введите масштаб на оси Y - наибольшее натуральное число N>1, изображаемое на "
        u"этой оси (от 2 до %1), и нажмите <enter>",
    .FrequencyPrompt = {u"Введите частоту сечений - натуральное число N<=",
                        u". Если N - делитель числа ", u", то сечения будут ",
                        u"через каждую 1/N масштабной единицы (через ",
                        u"/N точек экрана). Если введете 1, ",
                        u"то сечения будут через каждую единицу масштаба. После ввода нажмите "
                        u"<enter>",
                        u""},
    .ResolutionPrompt =
        u"Если вблизи точки сечения в направлениях обеих координатных осей имеются другие точки "
        u"линии сечения, то эта точка сечения может быть не изображена. Это расстояние, "
        u"препятствующее изображению, уменьшится с увеличением разрешающего коэффициента (это одно "
        u"из чисел 1,2,4,5,10,20), но при этом программа будет работать намного медленнее. Введите "
        u"разрешающий коэффициент (начните с 1) и нажмите <enter>",
    .CorrectAndPress = u"!  Исправьте и нажмите <enter>",
    .ResolutionRefusal = u"Это не 1,2,4,5,10,20.  Исправьте и нажмите <enter>",
    .EquationHeading = u"уравнение",
    .GalleryHeading = u"примеры",
    .GalleryPlaceholder = u"выберите поверхность",
    .ScaleHeading = u"масштаб",
    .FrequencyHeading = u"частота сечений",
    .ResolutionHeading = u"разрешающий коэффициент",
    .SectionsHeading = u"сечения",
    .NewHeading = u"новые",
    .CoefficientCommand = u"коэффициент",
    .FrequencyCommand = u"частота",
    .ScaleCommand = u"масштаб",
    .EquationCommand = u"уравнение",
    .ExitCommand = u"выход",
    .ExplorerCommand = u"сечение",
    .AtlasCommand = u"атлас",
    .SectionView = u"сечение",
    .SavePictureCommand = u"Сохранить рисунок…",
    .SavePictureTitle = u"Сохранить рисунок",
    .PictureFilters = {u"Рисунок PNG (*.png)", u"Векторный рисунок SVG (*.svg)",
                       u"Документ PDF (*.pdf)"},
    .LookInLabel = u"Папка:",
    .FileNameLabel = u"Имя файла:",
    .FileTypeLabel = u"Тип файла:",
    .SaveButton = u"Сохранить",
    .CancelButton = u"Отмена",
    .ReplaceQuestion = u"Файл «%1» уже есть. Заменить его?",
    .ReplaceButton = u"Заменить",
    .SaveFailed = u"Рисунок не сохранён в «%1»: %2",
    .PrintCommand = u"Печать…",
    .PrintAtlas = u"Атлас каждого семейства на следующих страницах",
    .PrintAtlasTab = u"Лист",
    .PrintFailed = u"Лист не напечатан: принтер не принял страницы.",
    .SaveLessonCommand = u"Сохранить урок…",
    .OpenLessonCommand = u"Открыть урок…",
    .LessonFilter = u"Урок (*.sections)",
    .OpenButton = u"Открыть",
    .LessonSaveFailed = u"Урок не сохранён в «%1»: %2",
    .SystemSaid = u"так отвечает система: %1",
    .SystemReasons = {u"нет такого файла или папки", u"нет прав на запись", u"нет прав на запись",
                      u"на диске нет места", u"диск только для чтения", u"это папка, а не файл",
                      u"часть пути - не папка", u"слишком длинное имя файла",
                      u"превышена квота диска"},
    .ProgramName = u"Сечения поверхностей",
    .IntroductionPage = u"введение",
    .ScalePage = u"масштаб",
    .FrequencyPage = u"частота сечений",
    .ResolutionPage = u"разрешающий коэффициент",
    .SummaryPage = u"параметры",
    .SectionPage = u"сечения",
    .ExplorerPage = u"сечение за сечением",
    .NumberNeeded = u"Введите число от %1 до %2 и нажмите <enter>",
    .NumberTooLarge = u"Слишком большое число: нужно от %1 до %2.  Исправьте и нажмите <enter>",
    .ResolutionNeeded = u"Введите одно из чисел 1,2,4,5,10,20 и нажмите <enter>",
    .OverflowFault = u"Переполнение при вычислении",
    .DivisionByZeroFault = u"Деление на ноль при вычислении",
    .InvalidOperationFault = u"Недопустимая операция при вычислении",
    .FaultWhere = u"%1 в сечении %2. Нарисованное остаётся.",
    .SweepProgress = u"%1, %2 из %3",
    .SaveWaiting = u"рисунок сохранится, когда сечения будут нарисованы",
    .PrintWaiting = u"лист напечатается, когда сечения будут нарисованы",
    .IntroductionName = u"введение",
    .PromptName = u"подсказка",
    .EquationBoxName = u"уравнение",
    .GalleryName = u"примеры поверхностей",
    .MessageName = u"сообщение",
    .ScaleBoxName = u"масштаб N",
    .FrequencyBoxName = u"частота сечений",
    .ResolutionBoxName = u"разрешающий коэффициент",
    .PictureName = u"рисунок",
    .SliderName = u"h",
    .ViewName = u"сечение в натуральную величину",
    .NothingDrawn = u"Сечения ещё не нарисованы.",
    .LastDrawn = u"Последнее сечение: %1.",
    .FamilySoFar = u"Семейство %1: %2.",
    .Run = u"от %1 до %2",
    .ClassWords = {"пусто", "замкнутых", "незамкнутых", "точка", "точек", "неясных"},
    .ObliqueViewCommand = u"косоугольная проекция",
    .PerspectiveCommand = u"перспектива",
};

// The lists here run parallel to the Russian ones: PictureFilters names PNG, SVG and PDF in that
// order, and SystemReasons follows kSystemReasonCodes, which is why the words about permission
// stand there twice, for EACCES and for EPERM. CorrectAndPress begins with its exclamation mark
// because it is appended directly to texts such as "N=1". The introduction quotes ContinueCaption
// as <to continue>, and three texts spell out the permitted resolution coefficients 1,2,4,5,10,20,
// so a change to either has to reach all the places.
const LanguageTexts kEnglishTexts = {
    .Language = MessageLanguage::English,
    .Title = u"Sections of a surface\n            by planes x=h, y=h, z=h",
    .ContinueCaption = u"to continue",
    .Introduction =
        u"        The program demonstrates sections of surface F(x,y,z)=0 by planes parallel to "
        u"the coordinate planes. F(x,y,z) is any elementary function, composed from power, "
        u"exponential, logarithmic, trigonometric, arctrigonometric functions and constants by "
        u"means of arithmetical operations and operation of formation of composite functions, "
        u"which are used a finite number of times. The equation may be written in any form: the "
        u"equal sign may take any position.\n        Sections may be drawn at every unit of the "
        u"chosen scale or at every chosen part of a unit. It is possible to get sections parallel "
        u"to one coordinate plane and to add sections parallel to other coordinate planes in any "
        u"combination.\n        You can see a sample of functioning of the program (with the "
        u"equation 2*z=x^2-y^2) by clicking <to continue>",
    .ScalePrompt =
        u"Write a scale on the Y - axis - the largest natural number N>1 represented on "
        u"this axis (from 2 to %1) and press <enter>",
    .FrequencyPrompt = {u"Write a section frequency - a natural number N<=",
                        u". If N is a divisor of the number ", u", the sections will be ",
                        u"drawn at every 1/N of a scale unit (", u"/N pixels apart). ",
                        u"If you write 1, the sections will be drawn at every scale unit.",
                        u" After writing press <enter>"},
    .ResolutionPrompt =
        u"If near the section point in both of coordinate axes directions there are other points "
        u"of section line, then this section point may be not drawn. This distance, which prevents "
        u"drawing, decreases if you increase the resolution coefficient (it is one of the numbers "
        u"1,2,4,5,10,20), but in this case the program runs much slower. Write a resolution "
        u"coefficient (start with 1) and press <enter>",
    .CorrectAndPress = u"!  Correct and press <enter>",
    .ResolutionRefusal = u"It is not 1,2,4,5,10,20.  Correct and press <enter>",
    .EquationHeading = u"equation",
    .GalleryHeading = u"examples",
    .GalleryPlaceholder = u"choose a surface",
    .ScaleHeading = u"scale",
    .FrequencyHeading = u"frequency",
    .ResolutionHeading = u"resolution coefficient",
    .SectionsHeading = u"sections",
    .NewHeading = u"new",
    .CoefficientCommand = u"coefficient",
    .FrequencyCommand = u"frequency",
    .ScaleCommand = u"scale",
    .EquationCommand = u"equation",
    .ExitCommand = u"exit",
    .ExplorerCommand = u"section",
    .AtlasCommand = u"atlas",
    .SectionView = u"section",
    .SavePictureCommand = u"Save picture…",
    .SavePictureTitle = u"Save picture",
    .PictureFilters = {u"PNG picture (*.png)", u"SVG vector picture (*.svg)",
                       u"PDF document (*.pdf)"},
    .LookInLabel = u"Look in:",
    .FileNameLabel = u"File name:",
    .FileTypeLabel = u"File type:",
    .SaveButton = u"Save",
    .CancelButton = u"Cancel",
    .ReplaceQuestion = u"“%1” already exists. Replace it?",
    .ReplaceButton = u"Replace",
    .SaveFailed = u"The picture was not saved to “%1”: %2",
    .PrintCommand = u"Print…",
    .PrintAtlas = u"Each family's atlas on the following pages",
    .PrintAtlasTab = u"Worksheet",
    .PrintFailed = u"The worksheet was not printed: the printer did not take the pages.",
    .SaveLessonCommand = u"Save lesson…",
    .OpenLessonCommand = u"Open lesson…",
    .LessonFilter = u"Lesson (*.sections)",
    .OpenButton = u"Open",
    .LessonSaveFailed = u"The lesson was not saved to “%1”: %2",
    .SystemSaid = u"the system says: %1",
    .SystemReasons = {u"no such file or folder", u"no permission to write there",
                      u"no permission to write there", u"no space left on the disk",
                      u"the disk is read-only", u"that is a folder, not a file",
                      u"a part of the path is not a folder", u"the file's name is too long",
                      u"the disk quota is exceeded"},
    .ProgramName = u"Surface Sections",
    .IntroductionPage = u"introduction",
    .ScalePage = u"scale",
    .FrequencyPage = u"section frequency",
    .ResolutionPage = u"resolution coefficient",
    .SummaryPage = u"parameters",
    .SectionPage = u"sections",
    .ExplorerPage = u"one section at a time",
    .NumberNeeded = u"Type a number from %1 to %2 and press <enter>",
    .NumberTooLarge = u"Too large a number: from %1 to %2 is needed.  Correct and press <enter>",
    .ResolutionNeeded = u"Type one of the numbers 1,2,4,5,10,20 and press <enter>",
    .OverflowFault = u"Floating point overflow",
    .DivisionByZeroFault = u"Floating point division by zero",
    .InvalidOperationFault = u"Invalid floating point operation",
    .FaultWhere = u"%1 in the section %2. What was drawn stays.",
    .SweepProgress = u"%1, %2 of %3",
    .SaveWaiting = u"the picture will be saved when the drawing ends",
    .PrintWaiting = u"the worksheet will be printed when the drawing ends",
    .IntroductionName = u"introduction",
    .PromptName = u"prompt",
    .EquationBoxName = u"equation",
    .GalleryName = u"example surfaces",
    .MessageName = u"message",
    .ScaleBoxName = u"scale N",
    .FrequencyBoxName = u"section frequency",
    .ResolutionBoxName = u"resolution coefficient",
    .PictureName = u"picture",
    .SliderName = u"h",
    .ViewName = u"the section in true shape",
    .NothingDrawn = u"No section drawn yet.",
    .LastDrawn = u"Last drawn: %1.",
    .FamilySoFar = u"Family %1: %2.",
    .Run = u"%1 to %2",
    .ClassWords = kEnglishClassWords,
    .ObliqueViewCommand = u"oblique view",
    .PerspectiveCommand = u"perspective",
};

// The position of a code here is the index of its words in SystemReasons of both tables: ENOSPC is
// at index 3, where the English table has "no space left on the disk". Reordering or inserting a
// code without doing the same in both tables would give an error the words of another.
const int kSystemReasonCodes[9] = {ENOENT, EACCES,  EPERM,        ENOSPC, EROFS,
                                   EISDIR, ENOTDIR, ENAMETOOLONG, EDQUOT};

// The reason arrives as text, without its error number, so it is compared with the message the
// system category gives for each known code. The match has to be exact: a reason with a path or a
// prefix added counts as unknown. An unknown reason is not lost but quoted in the system's own
// wording, after "the system says: ".
QString SystemReason(const LanguageTexts& texts, const std::string& reason) {
  for (std::size_t i = 0; i < std::size(kSystemReasonCodes); ++i) {
    if (reason == std::system_category().message(kSystemReasonCodes[i]))
      return texts.SystemReasons[i].toString();
  }
  return texts.SystemSaid.toString().arg(QString::fromStdString(reason));
}

// Invalid operation is the starting value, so a kind other than overflow and division by zero is
// reported as that. Both values go into one call of arg, which replaces %1 and %2 in a single
// pass; a percent sign inside where is therefore not taken for a placeholder. Overflow at "z =
// 0.500" gives "Floating point overflow in the section z = 0.500. What was drawn stays."
QString FaultMessage(const LanguageTexts& texts, ArithmeticError::Kind kind, const QString& where) {
  QStringView what = texts.InvalidOperationFault;
  if (kind == ArithmeticError::Kind::Overflow) what = texts.OverflowFault;
  if (kind == ArithmeticError::Kind::DivisionByZero) what = texts.DivisionByZeroFault;
  return texts.FaultWhere.toString().arg(what.toString(), where);
}

QString PlaneWords(Axis axis, double level) {
  return QString::fromStdString(FlatHeading(axis, level));
}

// The family is named by its variable plane, such as "x = h"; lowering the letter makes the result
// independent of the case AxisLetter uses.
QString FamilyWords(Axis axis) {
  return QString(QChar(AxisLetter(axis))).toLower() + QStringLiteral(" = h");
}

// Only the class words are in the page's language; the heading before the colon is the same in
// both languages.
QString SectionWords(const LanguageTexts& texts, const SectionResult& section) {
  return QString::fromStdString(FlatHeading(section.Axis, section.Level) + ": " +
                                SectionClassText(section.Class, texts.ClassWords));
}

// The result is one line: the last section drawn, then a sentence for each family in the order in
// which the families first appear in drawn. With drawn empty, last is not read, so the caller may
// pass a default value. For sections z = 0, 0.5 and 1, of which the first two share a class, the z
// family gets two runs: one from 0 to 0.5 with the class words said once, and one for 1 alone.
QString PictureDescription(const LanguageTexts& texts, const std::vector<SectionResult>& drawn,
                           const SectionResult& last) {
  if (drawn.empty()) return texts.NothingDrawn.toString();
  QStringList parts{texts.LastDrawn.toString().arg(SectionWords(texts, last))};
  // A vector searched linearly keeps the order of first appearance, which a sorted set would lose;
  // it holds one entry per axis and so stays short.
  std::vector<Axis> families;
  for (const SectionResult& section : drawn) {
    if (std::ranges::find(families, section.Axis) == families.end())
      families.push_back(section.Axis);
  }
  for (Axis axis : families) {
    QStringList runs;
    const SectionResult* first = nullptr;
    // Inside this loop last means the end of the current run and hides the parameter of that name,
    // which has already been used above.
    const SectionResult* last = nullptr;
    // Writes the run from first to last, or nothing before the first section. A run of one section
    // is worded as SectionWords does it. In a longer one the upper end loses its axis: section()
    // keeps what follows " = ", so "z = 0.500" becomes "0.500". That relies on the separator
    // FlatHeading writes; without it the upper end would come out empty.
    const auto endRun = [&] {
      if (first == nullptr) return;
      const QString words =
          QString::fromStdString(SectionClassText(first->Class, texts.ClassWords));
      const QString from = QString::fromStdString(FlatHeading(axis, first->Level));
      runs.push_back(first == last
                         ? SectionWords(texts, *first)
                         : texts.Run.toString().arg(
                               from, QString::fromStdString(FlatHeading(axis, last->Level))
                                         .section(QStringLiteral(" = "), 1)) +
                               QStringLiteral(": ") + words);
    };
    // Pointers are sorted instead of the sections, which leaves drawn in its drawing order and
    // copies no result. They stay valid because drawn is not changed here.
    std::vector<const SectionResult*> family;
    for (const SectionResult& section : drawn) {
      if (section.Axis == axis) family.push_back(&section);
    }
    // Runs are formed from neighbours, so the levels must be in order first; sections may have
    // been drawn in any order, for instance singly. The stable sort keeps equal levels in the
    // order drawn.
    std::ranges::stable_sort(family, {}, &SectionResult::Level);
    for (const SectionResult* each : family) {
      const SectionResult& section = *each;
      // A change of class closes the run before first moves on, while last still points at the
      // previous section. Only the class is compared, not the distance between levels, so a run's
      // ends are the lowest and highest level drawn in it.
      if (first == nullptr || section.Class != first->Class) {
        endRun();
        first = &section;
      }
      last = &section;
    }
    // No change of class follows the last run, so it has to be closed here, or the family would
    // lack its highest levels.
    endRun();
    parts.push_back(
        texts.FamilySoFar.toString().arg(FamilyWords(axis), runs.join(QStringLiteral("; "))));
  }
  return parts.join(u' ');
}

QString WindowTitle(const LanguageTexts& texts, QStringView page) {
  return texts.ProgramName.toString() + QStringLiteral(" — ") + page.toString();
}

// Any language but Russian gets the English table. Both tables are constants that live as long as
// the program, so a window may keep the address of the result.
const LanguageTexts& TextsFor(MessageLanguage language) {
  return language == MessageLanguage::Russian ? kRussianTexts : kEnglishTexts;
}

// The bound m stands after pieces 0, 1 and 3, and the other pieces follow one another directly.
// With m = 60 the English text begins "Write a section frequency - a natural number N<=60. If N is
// a divisor of the number 60, the sections will be drawn at every 1/N of a scale unit (60/N pixels
// apart)." A translation must therefore cut its pieces so that the number fits at these three
// places.
QString FrequencyPrompt(const LanguageTexts& texts, const QString& m) {
  const auto& p = texts.FrequencyPrompt;
  QString prompt;
  for (QStringView piece :
       {p[0], QStringView(m), p[1], QStringView(m), p[2], p[3], QStringView(m), p[4], p[5], p[6]})
    prompt += piece;
  return prompt;
}

// The value is fixed in the text, so this fits the entry 1 only: "N=1!  Correct and press
// <enter>".
QString ScaleTooSmallMessage(const LanguageTexts& texts) {
  return QStringLiteral("N=1") + texts.CorrectAndPress.toString();
}

// Names the bound that was exceeded, not the number typed: m = 60 gives "N> 60!  Correct and press
// <enter>".
QString AboveBoundMessage(const LanguageTexts& texts, const QString& m) {
  return QStringLiteral("N> ") + m + texts.CorrectAndPress.toString();
}

// The overload taking a MessageLanguage makes the words; this one only passes on the table's
// language and converts the result for the window. The first argument's type tells the two apart,
// so the call does not come back here.
QString ShapeDescription(const LanguageTexts& texts, const SectionShape& shape) {
  return QString::fromStdString(sections::ShapeDescription(texts.Language, shape));
}

QString FrequencyZeroMessage(const LanguageTexts& texts) {
  return QStringLiteral("N=0") + texts.CorrectAndPress.toString();
}

}  // namespace sections
