/*
 * Serves a fixed table of named example surfaces, either whole or by key.
 */
#include "sections/gallery.h"

namespace sections {

namespace {

// Order matters to callers, as Gallery hands the table out as it stands. Keys have to be unique,
// because a lookup stops at the first match. The sphere's 6.25 is the square of its radius 2.5.
constexpr GallerySurface kGallery[] = {
    {"hyperbolic-paraboloid", "гиперболический параболоид", "hyperbolic paraboloid", "2*z=x^2-y^2"},
    {"elliptic-paraboloid", "эллиптический параболоид", "elliptic paraboloid", "z=x^2/4+y^2/9-2"},
    {"sphere", "сфера", "sphere", "x^2+y^2+z^2=6.25"},
    {"ellipsoid", "эллипсоид", "ellipsoid", "x^2/4+y^2/16+z^2/5=1"},
    {"one-sheet-hyperboloid", "однополостный гиперболоид", "hyperboloid of one sheet",
     "x^2+y^2/4-z^2=1"},
    {"two-sheet-hyperboloid", "двуполостный гиперболоид", "hyperboloid of two sheets",
     "z^2-x^2-y^2/4=1"},
    {"cone", "конус", "cone", "x^2+y^2/4=z^2"},
    {"elliptic-cylinder", "эллиптический цилиндр", "elliptic cylinder", "x^2/4+y^2/16=1"},
    {"parabolic-cylinder", "параболический цилиндр", "parabolic cylinder", "z=x^2/2-2"},
    {"hyperbolic-cylinder", "гиперболический цилиндр", "hyperbolic cylinder", "x^2-y^2/4=1"},
    {"torus", "тор", "torus", "(r2(x^2+y^2)-2)^2+z^2=0.81"},
    {"waves", "волны", "waves", "z=2*sin(x)*cos(y)"},
    {"bell", "колокол", "bell", "z=3*exp(-(x^2+y^2)/4)"},
};

}  // namespace

// The table has static storage, so the span and the pointers from FindGallerySurface stay valid
// throughout the program.
std::span<const GallerySurface> Gallery() {
  return kGallery;
}

const GallerySurface* FindGallerySurface(std::string_view key) {
  for (const GallerySurface& surface : kGallery) {
    // Compares exactly, case included: "Sphere" finds nothing.
    if (surface.Key == key) return &surface;
  }
  return nullptr;
}

}  // namespace sections
