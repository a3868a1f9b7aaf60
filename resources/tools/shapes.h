#pragma once
// Outlines the generators build their pictures from, on top of Path: stars and sparkles,
// polygons, waves, and a repeatable scatter of points (a fixed seed, so every build draws the
// same confetti).
//
//   context.fillPath(art::star({60, 60}, 5, 50, 22), palette::kGold);
//   for (Point p : art::scatter(seed, 40, area)) ...

#include <cstdint>
#include <vector>

#include "platform/geometry/geometry.h"
#include "platform/image/bitmap_context.h"

namespace quorlith::art {

Path circle(Point centre, double radius);
Path polygon(const std::vector<Point>& points);
// A star of `tips` points between radii `inner` and `outer`, the first tip straight up.
Path star(Point centre, int tips, double outer, double inner, double turn = 0);
// A four-pointed sparkle with curved sides.
Path sparkle(Point centre, double radius);
// A closed band: a sine wave across `width` at height `y` (amplitude, wavelength), filled down to `bottom`.
Path waveBand(double width, double y, double amplitude, double wavelength, double phase, double bottom);
// The two bars of a plus sign, each arm `size` long, to be stroked (round caps give soft ends).
// Paths fill by the even-odd rule, so a plus is drawn as strokes rather than two filled bars.
Path plusLines(Point centre, double size);

// A small deterministic generator: the same seed gives the same numbers on every machine.
class Scatter {
 public:
  explicit Scatter(uint32_t seed) : state_(seed ? seed : 1) {}
  double next();  // 0 ≤ x < 1
  double between(double low, double high) { return low + (high - low) * next(); }
  Point inside(const Rect& area) { return {between(area.minX(), area.maxX()), between(area.minY(), area.maxY())}; }

 private:
  uint32_t state_;
};

}  // namespace quorlith::art
