#pragma once

#include "common/axis.h"
#include "sections/section_class.h"

namespace sections {

// What the renderer tells whoever watches it draw, and asks of them. A window turns these into
// its labels and colours and lets its events through in them: any command of the window may
// then run to its end, another sweep on the same state and canvas included (see section.h and
// sweep.h for what the renderer reads afresh afterwards). The observer itself, without a window,
// shows nothing and always goes on.
class SectionObserver {
 public:
  virtual ~SectionObserver() = default;

  // Asked before every section of a sweep: false ends the sweep there.
  virtual bool GoOn() { return true; }

  // A section of the plane axis = level begins: before its outline is lit and its plane scanned.
  virtual void SectionStarted(Axis /*axis*/, double /*level*/) {}
  // It is drawn and its outline restored: what it consists of (its axis and level among them).
  virtual void SectionFinished(const SectionResult& /*result*/) {}

  // A single section, outside any sweep, is drawn and the axes over it.
  virtual void SingleSectionDrawn(const SectionResult& /*result*/) {}
};

}  // namespace sections
