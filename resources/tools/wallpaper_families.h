#pragma once
// The kinds of wallpaper the design catalogue offers (gradients, bokeh, stripes, dots, chevrons,
// tiles, low-poly, waves, confetti, paper, marble, rays, aurora, colour meshes). Each family paints
// a whole canvas from a colour scheme and a seeded random source; the same seed paints the same
// picture, a different seed a different variation of it.
//
//   Canvas canvas(1024);
//   wallpaperFamilies()[3].paint(canvas, rng, scheme);

#include <array>
#include <span>

#include "resources/tools/wallpaper_kit.h"

namespace quorlith::art::wallpaper {

// A colour scheme as the families use it: five colours from the lightest to the deepest.
struct Scheme {
  std::array<Rgb, 5> c;
  const Rgb& operator[](int i) const { return c[size_t(i)]; }
};

struct WallpaperFamily {
  const char* name;
  void (*paint)(Canvas& canvas, Rng& rng, const Scheme& scheme);
};

std::span<const WallpaperFamily> wallpaperFamilies();

}  // namespace quorlith::art::wallpaper
