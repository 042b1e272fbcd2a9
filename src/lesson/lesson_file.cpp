/*
 * Turns a lesson into JSON text and back, and words the reason when a file yields no lesson.
 * Reading goes from ReadLessonFile through ParseLesson, which settles size, syntax, format and
 * version before it looks at the members, then rebuilds the lesson with MakeLesson and has
 * CheckLesson judge it as a whole. The first fault ends the reading and travels as a
 * LessonRefusal, whose Kind decides which of its other fields carry meaning. RefusalText and
 * LessonNotOpened turn that record into Russian or English text, so no wording is fixed while
 * parsing.
 */
#include "lesson/lesson_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <system_error>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include "io/save_file.h"
#include "scene/layout.h"
#include "sections/sweep.h"

namespace sections {

namespace {

QString AxisName(Axis axis) {
  // Shifts the capital letter to lower case by its distance from X: 'Y' - 'X' + 'x' is 'y', the
  // form AxisNamed reads back.
  return QString(QChar(static_cast<char16_t>(AxisLetter(axis) - 'X' + 'x')));
}

std::optional<Axis> AxisNamed(const QJsonValue& value) {
  // toString gives an empty text for a value that is not a string, so a number, a null or a
  // missing member ends as no axis. Capitals are not accepted either.
  const QString name = value.toString();
  if (name == u"x") return Axis::X;
  if (name == u"y") return Axis::Y;
  if (name == u"z") return Axis::Z;
  return std::nullopt;
}

// A whole number within int's range, as JSON writes it (1, not 1.0 or "1").
std::optional<int> WholeNumber(const QJsonValue& value) {
  if (!value.isDouble()) return std::nullopt;
  const double number = value.toDouble();
  // The range has to be tested before the cast, because converting a double outside int's range is
  // undefined. 2.5 fails the truncation test and 3000000000 the upper bound.
  if (!std::isfinite(number) || number != std::trunc(number) ||
      number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(number);
}

// Leaves Equation at its default; ParseLesson fills it in afterwards when the checker refused the
// equation.
LessonRefusal Wrong(LessonField field) {
  LessonRefusal refusal;
  refusal.What = LessonRefusal::Kind::Wrong;
  refusal.Field = field;
  return refusal;
}

bool Russian(MessageLanguage language) {
  return language == MessageLanguage::Russian;
}

// What the member at fault must be, in language.
std::string FieldRule(LessonField field, MessageLanguage language) {
  const bool ru = Russian(language);
  const std::string largest = std::to_string(LargestScale());
  switch (field) {
    case LessonField::Language:
      return ru ? "язык (\"language\") — \"ru\" или \"en\""
                : "the language (\"language\") must be \"ru\" or \"en\"";
    case LessonField::Equation:
      return ru ? "уравнение (\"equation\") — текст" : "the equation (\"equation\") must be a text";
    case LessonField::Scale:
      return ru ? "масштаб N (\"scale\") — целое число от " + std::to_string(kSmallestScale) +
                      " до " + largest
                : "the scale N (\"scale\") must be a whole number from " +
                      std::to_string(kSmallestScale) + " to " + largest;
    case LessonField::Frequency:
      // The bound is described rather than given as a number, since it depends on N and the
      // refusal does not carry N.
      return ru ? "частота (\"frequency\") — целое число от 1 до наибольшей для этого N"
                : "the frequency (\"frequency\") must be a whole number from 1 up to the bound "
                  "of its N";
    case LessonField::Resolution:
      return ru ? "коэффициент разрешения (\"resolution\") — одно из 1, 2, 4, 5, 10, 20"
                : "the resolution coefficient (\"resolution\") must be one of 1, 2, 4, 5, 10, 20";
    case LessonField::Families:
      return ru ? "семейства (\"families\") — список из не более чем " +
                      std::to_string(kMostFamilies) + " букв \"x\", \"y\", \"z\""
                : "the families (\"families\") must be a list of at most " +
                      std::to_string(kMostFamilies) + " of \"x\", \"y\", \"z\"";
    case LessonField::Explorer:
      return ru ? "проводник (\"explorer\") — семейство \"x\", \"y\" или \"z\" и смещение в "
                  "пикселях внутри коробки"
                : "the explorer (\"explorer\") must be a family \"x\", \"y\" or \"z\" and an "
                  "offset in pixels within the box";
    case LessonField::None:
      break;
  }
  return {};
}

}  // namespace

// The number texts, Shown and Evaluable are left out because ParseLesson derives them again
// through MakeLesson. A scale typed as "05" is therefore written as 5 and comes back with the text
// "5".
std::string LessonJson(const Lesson& lesson) {
  QJsonObject root;
  root[u"format"] = QString::fromLatin1(kLessonFormat);
  root[u"version"] = kLessonVersion;
  // A language not yet chosen is left out, not written as a default, so that it is still unchosen
  // after reading.
  if (lesson.Language)
    root[u"language"] = Russian(*lesson.Language) ? QStringLiteral("ru") : QStringLiteral("en");
  root[u"equation"] = QString::fromStdString(lesson.Typed);
  root[u"scale"] = lesson.ScaleN;
  root[u"frequency"] = lesson.Frequency;
  root[u"resolution"] = lesson.Resolution;
  QJsonArray families;
  for (const Axis axis : lesson.Families) families.append(AxisName(axis));
  root[u"families"] = families;
  if (lesson.Explorer) {
    QJsonObject explorer;
    explorer[u"family"] = AxisName(lesson.Explorer->Family);
    explorer[u"offset"] = lesson.Explorer->Offset;
    root[u"explorer"] = explorer;
  }
  return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

LessonOrRefusal ParseLesson(std::string_view bytes) {
  LessonRefusal refusal;
  // Tested before parsing, so that oversized input costs no JSON work. Exactly kLargestLessonFile
  // bytes still pass.
  if (bytes.size() > kLargestLessonFile) {
    refusal.What = LessonRefusal::Kind::TooLarge;
    refusal.At = bytes.size();
    return refusal;
  }
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(
      QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), &error);
  if (error.error != QJsonParseError::NoError) {
    refusal.What = LessonRefusal::Kind::NotJson;
    refusal.Reason = error.errorString().toStdString();
    refusal.At = static_cast<std::size_t>(error.offset);
    return refusal;
  }
  // For a document that is not an object, such as a bare array, object() returns an empty one, so
  // taking it before the isObject test does no harm.
  const QJsonObject root = document.object();
  if (!document.isObject() || root.value(u"format").toString() != QLatin1String(kLessonFormat)) {
    refusal.What = LessonRefusal::Kind::Foreign;
    return refusal;
  }
  // The version is judged before the other members, so a lesson of version 2 is reported as later
  // and not as having a wrong member. A version that is missing, 0 or 1.5 makes the file foreign.
  const std::optional<int> version = WholeNumber(root.value(u"version"));
  if (!version || *version < 1) {
    refusal.What = LessonRefusal::Kind::Foreign;
    return refusal;
  }
  if (*version > kLessonVersion) {
    refusal.What = LessonRefusal::Kind::LaterVersion;
    refusal.Version = *version;
    return refusal;
  }

  std::optional<MessageLanguage> language;
  // Absence is allowed, but a member that is present must be valid: null reads as an empty text
  // and is refused.
  if (root.contains(u"language")) {
    const QString code = root.value(u"language").toString();
    if (code == u"ru") {
      language = MessageLanguage::Russian;
    } else if (code == u"en") {
      language = MessageLanguage::English;
    } else {
      return Wrong(LessonField::Language);
    }
  }
  const QJsonValue equation = root.value(u"equation");
  // Only the type is settled here; the content is left to CheckLesson.
  if (!equation.isString()) return Wrong(LessonField::Equation);
  const std::optional<int> n = WholeNumber(root.value(u"scale"));
  if (!n || !IsDrawableScale(*n)) return Wrong(LessonField::Scale);
  const std::optional<int> frequency = WholeNumber(root.value(u"frequency"));
  // Frequency and resolution need only be whole numbers at this point. A frequency of 0 gets
  // through here and is refused by CheckLesson, which also knows the bound for N.
  if (!frequency) return Wrong(LessonField::Frequency);
  const std::optional<int> resolution = WholeNumber(root.value(u"resolution"));
  if (!resolution) return Wrong(LessonField::Resolution);
  const QJsonValue familiesValue = root.value(u"families");
  // An empty list is accepted, and repeated families are kept in their order.
  if (!familiesValue.isArray() ||
      familiesValue.toArray().size() > static_cast<qsizetype>(kMostFamilies))
    return Wrong(LessonField::Families);
  std::vector<Axis> families;
  for (const QJsonValue& family : familiesValue.toArray()) {
    const std::optional<Axis> axis = AxisNamed(family);
    if (!axis) return Wrong(LessonField::Families);
    families.push_back(*axis);
  }
  std::optional<ExplorerPlace> explorer;
  if (root.contains(u"explorer")) {
    // Anything but an object becomes an empty object here, so both lookups below fail and the
    // explorer is refused.
    const QJsonObject place = root.value(u"explorer").toObject();
    const std::optional<Axis> family = AxisNamed(place.value(u"family"));
    const std::optional<int> offset = WholeNumber(place.value(u"offset"));
    if (!family || !offset) return Wrong(LessonField::Explorer);
    explorer = ExplorerPlace{*family, *offset};
  }

  Lesson lesson = MakeLesson(language, equation.toString().toStdString(), *n, *frequency,
                             *resolution, std::move(families), explorer);
  const LessonField wrong = CheckLesson(lesson);
  if (wrong != LessonField::None) {
    refusal = Wrong(wrong);
    // CheckLesson names only the field, so the equation is checked once more to obtain the
    // checker's own message for RefusalText.
    if (wrong == LessonField::Equation) refusal.Equation = CheckEquation(lesson.Typed);
    return refusal;
  }
  return lesson;
}

LessonOrRefusal ReadLessonFile(const std::string& path) {
  // What starts as Unreadable, so the two failure returns below need only set Reason.
  LessonRefusal refusal;
  std::FILE* const file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    refusal.Reason = std::system_category().message(errno);
    return refusal;
  }
  // At most one byte more than a lesson may have: a larger file is refused unread.
  std::string bytes;
  char buffer[1 << 16];
  std::size_t got = 0;
  // Equality keeps the loop going: a file of exactly the largest size needs a further read to show
  // that it ends there. Once the limit is passed reading stops, and ParseLesson makes the refusal
  // from the size.
  while (bytes.size() <= kLargestLessonFile &&
         (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    bytes.append(buffer, got);
  // The stream's error flag and errno are taken before fclose, which ends the stream and may
  // change errno.
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (failed) {
    refusal.Reason = std::system_category().message(error);
    return refusal;
  }
  return ParseLesson(bytes);
}

std::string WriteLessonFile(const std::string& path, const Lesson& lesson) {
  return SaveFile(path, LessonJson(lesson));
}

std::string RefusalText(const LessonRefusal& refusal, MessageLanguage language) {
  const bool ru = Russian(language);
  using Kind = LessonRefusal::Kind;
  switch (refusal.What) {
    case Kind::Unreadable:
      // The parentheses matter: + binds tighter than ?:, so without them Reason would be joined to
      // the English text alone.
      return (ru ? "файл не читается: " : "the file cannot be read: ") + refusal.Reason;
    case Kind::TooLarge:
      return ru ? "файл слишком велик для урока (больше " + std::to_string(kLargestLessonFile) +
                      " байт)"
                : "the file is too large for a lesson (more than " +
                      std::to_string(kLargestLessonFile) + " bytes)";
    case Kind::NotJson:
      return (ru ? "это не урок: не JSON (" : "it is not a lesson: not JSON (") + refusal.Reason +
             (ru ? ", байт " : " at byte ") + std::to_string(refusal.At) + ")";
    case Kind::Foreign:
      return ru ? "это не урок этой программы" : "it is not a lesson of this program";
    case Kind::LaterVersion:
      return ru ? "урок записан более новой версией программы (версия урока " +
                      std::to_string(refusal.Version) + ", эта программа читает версию " +
                      std::to_string(kLessonVersion) + ")"
                : "the lesson was written by a later version of the program (lesson version " +
                      std::to_string(refusal.Version) + "; this one reads version " +
                      std::to_string(kLessonVersion) + ")";
    case Kind::Wrong:
      if (refusal.Field == LessonField::Equation && !refusal.Equation.Accepted())
        return (ru ? "уравнение урока не принято: " : "its equation is refused: ") +
               EquationMessage(refusal.Equation, language);
      return FieldRule(refusal.Field, language);
  }
  return {};
}

std::string LessonNotOpened(const std::string& name, const LessonRefusal& refusal,
                            MessageLanguage language) {
  // The name is inserted as given, and the refusal follows the colon in the same language.
  return (Russian(language) ? "Урок «" + name + "» не открыт: "
                            : "The lesson “" + name + "” was not opened: ") +
         RefusalText(refusal, language);
}

}  // namespace sections
