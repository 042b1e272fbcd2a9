#pragma once

// Classic surfaces to start from, each as an equation of the checker's syntax (expr/checker.h)
// whose sections show well in the default box at N = 5.

#include <span>
#include <string_view>

namespace sections {

struct GallerySurface {
  std::string_view Key;      // a short identifier for the command line, as "sphere"
  std::string_view Russian;  // the surface's name in each language, UTF-8
  std::string_view English;
  std::string_view Equation;
};

// The sample surface first, the quadrics next, then surfaces of named functions.
std::span<const GallerySurface> Gallery();

// The entry with that key, or nullptr.
const GallerySurface* FindGallerySurface(std::string_view key);

}  // namespace sections
