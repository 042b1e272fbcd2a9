#pragma once

#include <functional>

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace sections {

// Runs action on the first widget of type W to become the active modal (or popup) widget, as
// soon as it does; nested dialogs each need their own call.
template <typename W>
void WhenShown(std::function<void(W*)> action) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, action] {
    QWidget* shown = QApplication::activeModalWidget();
    if (shown == nullptr) shown = QApplication::activePopupWidget();
    if (W* widget = qobject_cast<W*>(shown)) {
      timer->stop();
      timer->deleteLater();
      action(widget);
    }
  });
  timer->start();
}

}  // namespace sections
