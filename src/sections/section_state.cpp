/*
 * Ties each section command to its printed name and to its flag in SectionState, and each axis to
 * its sweep command; a new command needs both a case in the stream operator and a line in
 * SetCommandFlag.
 */
#include "sections/section_state.h"

#include <ostream>

namespace sections {

std::ostream& operator<<(std::ostream& out, SectionCommand command) {
  switch (command) {
    case SectionCommand::SweepX:
      return out << "SweepX";
    case SectionCommand::SweepY:
      return out << "SweepY";
    case SectionCommand::SweepZ:
      return out << "SweepZ";
    case SectionCommand::CoeffRequested:
      return out << "CoeffRequested";
    case SectionCommand::FrequencyRequested:
      return out << "FrequencyRequested";
    case SectionCommand::ScaleRequested:
      return out << "ScaleRequested";
    case SectionCommand::EquationRequested:
      return out << "EquationRequested";
    // Leaves the switch for the return below, which also serves a value outside the enumeration.
    case SectionCommand::ExitRequested:
      break;
  }
  return out << "ExitRequested";
}

void SetCommandFlag(SectionState& state, SectionCommand command) {
  // Every flag is assigned its own comparison, so one call both sets and clears. A flag left out
  // here would keep its old value, and SweepSuperseded could then stop a sweep on it.
  state.SweepX = command == SectionCommand::SweepX;
  state.SweepY = command == SectionCommand::SweepY;
  state.SweepZ = command == SectionCommand::SweepZ;
  state.CoeffRequested = command == SectionCommand::CoeffRequested;
  state.FrequencyRequested = command == SectionCommand::FrequencyRequested;
  state.ScaleRequested = command == SectionCommand::ScaleRequested;
  state.EquationRequested = command == SectionCommand::EquationRequested;
  state.ExitRequested = command == SectionCommand::ExitRequested;
}

SectionCommand SweepCommand(Axis axis) {
  switch (axis) {
    case Axis::X:
      return SectionCommand::SweepX;
    case Axis::Y:
      return SectionCommand::SweepY;
    case Axis::Z:
      break;
  }
  return SectionCommand::SweepZ;
}

}  // namespace sections
