#pragma once

namespace sections {

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;

// The program's seven windows, one instance each, reached from every page.
extern TForm1* Form1;
extern TForm2* Form2;
extern TForm3* Form3;
extern TForm4* Form4;
extern TForm5* Form5;
extern TForm6* Form6;
extern TForm7* Form7;
extern TForm8* Form8;  // the explorer, opened from the section window

// Creates the lesson (TheLesson), then the windows, hidden, Form1 first and Form8 last, and the
// switch between them (Windows).
void CreateForms();
struct LanguageTexts;
// Titles the windows and names their controls for screen readers in the language of texts.
void NameWindows(const LanguageTexts& texts);

// Destroys them, Form8 first, and then the lesson. Never call it from inside a handler.
void DestroyForms();

}  // namespace sections
