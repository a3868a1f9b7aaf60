#pragma once
// A small writer for vector-animation files (the Lottie JSON form that the animation player
// reads): shape layers made of groups with paths, ellipses, fills and strokes, and properties
// that are either fixed or move through keyframes. Only what our two animations need.
//
//   LottieComposition comp{200, 200, 30, 60};
//   comp.addLayer(LottieLayer("ring").add(LottieGroup().ellipse({112, 112}).stroke(palette::kWhite, 4)));

#include <string>
#include <vector>

#include "platform/color/color.h"
#include "platform/geometry/geometry.h"

namespace quorlith::art {

// A value at one frame; the value is one number or a short vector (a position, a scale).
struct Key {
  double frame;
  std::vector<double> value;
};

// Fixed when it has one key, else keyframed with a smooth ease between keys (or a straight pace
// with `linear`).
struct Property {
  std::vector<Key> keys;
  bool linear = false;
  static Property fixed(std::vector<double> value) { return {{{0, std::move(value)}}, false}; }
  static Property moving(std::vector<Key> keys) { return {std::move(keys), false}; }
  static Property steady(std::vector<Key> keys) { return {std::move(keys), true}; }
};

// A closed or open outline of points with smooth tangents (in and out relative to each point).
struct Outline {
  std::vector<Point> points, in, out;
  bool closed = true;
};

class LottieGroup {
 public:
  LottieGroup& path(const Outline& outline);
  LottieGroup& ellipse(Size size, Point centre = {0, 0});
  LottieGroup& fill(Color color, Property opacity = Property::fixed({100}));
  LottieGroup& stroke(Color color, double width, Property opacity = Property::fixed({100}));
  std::string json() const;

 private:
  std::vector<std::string> items_;
};

class LottieLayer {
 public:
  explicit LottieLayer(std::string name) : name_(std::move(name)) {}
  LottieLayer& position(Property p) { position_ = std::move(p); return *this; }
  LottieLayer& scale(Property p) { scale_ = std::move(p); return *this; }
  LottieLayer& rotation(Property p) { rotation_ = std::move(p); return *this; }
  LottieLayer& opacity(Property p) { opacity_ = std::move(p); return *this; }
  LottieLayer& add(const LottieGroup& group) { groups_.push_back(group.json()); return *this; }
  std::string json(int index, double lastFrame) const;

 private:
  std::string name_;
  Property position_ = Property::fixed({0, 0, 0});
  Property scale_ = Property::fixed({100, 100, 100});
  Property rotation_ = Property::fixed({0});
  Property opacity_ = Property::fixed({100});
  std::vector<std::string> groups_;
};

struct LottieComposition {
  double width, height, frameRate, frames;
  std::string name;
  std::vector<LottieLayer> layers;  // front to back
  std::string json() const;
};

// A smooth outline through `points` (Catmull-Rom tangents), closed or open.
Outline smoothOutline(const std::vector<Point>& points, bool closed);

}  // namespace quorlith::art
