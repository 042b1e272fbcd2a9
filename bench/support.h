#pragma once

// What the benchmarks of sections share. A program that links support.cpp counts every heap
// allocation it makes, to show what a section or a sweep allocates.

#include <cstddef>

#include "common/axis.h"
#include "scene/canvas.h"
#include "sections/section_state.h"

namespace sections {

// The allocations made since the program started.
std::size_t AllocationCount();

// SignAt at every grid point of the plane of axis at offset pixels, row by row, each point once,
// in a fresh section; returns how many points that is. state's layout must be computed. The
// text is compiled afresh, or with kept its preparation is taken from state as a drawn section
// takes it (compiled at the first call).
long long SignEveryPoint(SectionState& state, Canvas& canvas, Axis axis, int offset,
                         bool kept = false);

}  // namespace sections
