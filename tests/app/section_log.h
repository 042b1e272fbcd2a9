#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QTimer>

#include "app/section_window.h"

namespace sections {

// Watches the section window's equation label at every pump of the event loop: a section has
// begun when Label2 takes a new caption, and is complete when its white caption turns grey.
// A section resumed after another sweep ran inside it keeps the grey that sweep left, so it
// shows as begun only.
class SectionLog {
 public:
  struct Entry {
    QString Caption;
    bool Completed;
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  SectionLog()
      : lastCaption_(Form7->Label2->Caption()), lastWhite_(Form7->Label2->FontColor() == clWhite) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }

  // Runs action once, as an event that arrives at the next pump, when the section after the
  // one captioned previous starts: inside its first pumps, before its equation is shown.
  void OnSectionAfter(const QString& previous, std::function<void()> action) {
    previous_ = previous;
    action_ = std::move(action);
  }

  std::vector<Entry> Entries;

  // The captions of the sections begun, or completed, in order.
  QStringList Begun() const { return Filter(false); }
  QStringList Completed() const { return Filter(true); }

 private:
  void Poll() {
    const QString caption = Form7->Label2->Caption();
    const bool white = Form7->Label2->FontColor() == clWhite;
    if (caption != lastCaption_) Entries.push_back({caption, false});
    if (!white && lastWhite_) Entries.push_back({caption, true});
    if (white && !lastWhite_ && caption == previous_ && action_)
      QMetaObject::invokeMethod(&timer_, std::exchange(action_, nullptr), Qt::QueuedConnection);
    lastCaption_ = caption;
    lastWhite_ = white;
  }
  QStringList Filter(bool completed) const {
    QStringList captions;
    for (const Entry& entry : Entries)
      if (entry.Completed == completed) captions.push_back(entry.Caption);
    return captions;
  }

  QTimer timer_;
  QString lastCaption_;
  bool lastWhite_;
  QString previous_;
  std::function<void()> action_;
};

}  // namespace sections
