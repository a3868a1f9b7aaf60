/*
 * Builds the Path outlines the art generators draw with. polygon underlies star, and the other
 * shapes add their own segments. Scatter is a seeded xorshift32 generator, and its between and
 * inside map its draws in [0, 1) onto ranges and rectangles.
 */
#include "resources/tools/shapes.h"

#include <cmath>
#include <numbers>

namespace quorlith::art {

Path circle(Point centre, double radius) {
  Path path;
  path.addEllipse(Rect::make(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius));
  return path;
}

Path polygon(const std::vector<Point>& points) {
  Path path;
  for (size_t i = 0; i < points.size(); ++i) i == 0 ? path.moveTo(points[i]) : path.lineTo(points[i]);
  path.close();
  return path;
}

Path star(Point centre, int tips, double outer, double inner, double turn) {
  std::vector<Point> points;
  for (int i = 0; i < 2 * tips; ++i) {
    double radius = i % 2 == 0 ? outer : inner;
    // Points alternate between outer and inner radii, pi/tips apart, starting at -pi/2, which is
    // straight up in y-down coordinates. Five tips give 10 points 36 degrees apart.
    double angle = -std::numbers::pi / 2 + turn + i * std::numbers::pi / tips;
    points.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
  }
  return polygon(points);
}

Path sparkle(Point centre, double radius) {
  // Each side bows in towards the centre, which gives the glint its pinched look.
  double waist = radius * 0.18;
  Point top{centre.x, centre.y - radius}, right{centre.x + radius, centre.y};
  Point bottom{centre.x, centre.y + radius}, left{centre.x - radius, centre.y};
  Path path;
  path.moveTo(top);
  path.quadTo({centre.x + waist, centre.y - waist}, right);
  path.quadTo({centre.x + waist, centre.y + waist}, bottom);
  path.quadTo({centre.x - waist, centre.y + waist}, left);
  path.quadTo({centre.x - waist, centre.y - waist}, top);
  path.close();
  return path;
}

Path waveBand(double width, double y, double amplitude, double wavelength, double phase, double bottom) {
  Path path;
  // There is a vertex every 6 units, but never fewer than 8 segments: width 300 gives 50 segments
  // and width 30 gives 8.
  const int steps = std::max(8, static_cast<int>(width / 6));
  for (int i = 0; i <= steps; ++i) {
    double x = width * i / steps;
    Point p{x, y + amplitude * std::sin(2 * std::numbers::pi * x / wavelength + phase)};
    i == 0 ? path.moveTo(p) : path.lineTo(p);
  }
  path.lineTo({width, bottom});
  path.lineTo({0, bottom});
  path.close();
  return path;
}

Path plusLines(Point centre, double size) {
  Path path;
  path.moveTo({centre.x - size, centre.y});
  path.lineTo({centre.x + size, centre.y});
  path.moveTo({centre.x, centre.y - size});
  path.lineTo({centre.x, centre.y + size});
  return path;
}

double Scatter::next() {
  // xorshift32: tiny, portable and plenty for placing confetti.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The result is the top 24 bits of the state divided by 2^24, so it stays below 1; a state of
  // 0x80000000 gives 0.5. The constructor never stores zero, so the shifts never get stuck at
  // zero.
  return (state_ >> 8) / double(1u << 24);
}

}  // namespace quorlith::art
