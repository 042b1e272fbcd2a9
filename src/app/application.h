#pragma once

#include <exception>
#include <functional>

#include <QString>

#include "expr/checker.h"

class QWidget;

namespace sections {

// The application object of the window layer: the event pump, the end of the program and
// the default error box for exceptions that leave an event handler.
class TApplication {
 public:
  using ErrorReporter = std::function<void(const QString& message)>;

  TApplication();

  // Dispatches every pending event (input, timers, paints) and returns.
  void ProcessMessages();

  // Runs handler; an exception that leaves it is reported and swallowed, so the event loop
  // goes on with whatever the handler wrote before the fault. Returns false after a fault.
  bool Dispatch(const std::function<void()>& handler);

  // Shows mainForm and runs the event loop until Terminate. Returns the exit code.
  int Run(QWidget& mainForm);

  // Ends the event loop: the loop returns once the handler now running has returned.
  void Terminate();
  bool Terminated() const { return terminated_; }

  // Replaces the error box (tests record the messages instead); returns the previous one.
  ErrorReporter SetErrorReporter(ErrorReporter reporter);
  static void ShowErrorBox(const QString& message);

  // Back to the state of a fresh start, for a new set of windows.
  void Reset() { terminated_ = false; }

 private:
  void Report(const QString& message) const;

  ErrorReporter reporter_;
  bool terminated_ = false;
};

extern TApplication Application;

// Qt's own texts (file dialogs, message boxes, the edit boxes' menus) in language, from Qt's
// translations where they are installed; English otherwise.
void UseQtTranslations(MessageLanguage language);

// Shows window, in front of the others and active.
void ShowWindow(QWidget& window);

}  // namespace sections
