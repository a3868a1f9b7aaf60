/*
 * Serialises the animation model to Lottie JSON by joining strings. `number`, `list` and `points`
 * format values, and `property` turns a Property into a fixed or keyframed value. Each LottieGroup
 * method appends one finished item string, and `json()` closes the group with a transform. The
 * composition numbers its layers and gives each one the composition's frame count as its out
 * point. `smoothOutline` derives Bézier handles from each point's neighbours.
 */
#include "resources/tools/lottie_writer.h"

#include <cmath>
#include <cstdio>

namespace quorlith::art {
namespace {

// Two decimals are plenty for points and percentages and keep the files small and stable.
std::string number(double v) {
  char text[32];
  // Magnitudes under 0.005 print as 0, so "-0.00" never appears. Because %.2f always prints a
  // point, trimming stops there: 1.50 → "1.5", 2.00 → "2", -0.003 → "0".
  std::snprintf(text, sizeof text, "%.2f", std::abs(v) < 0.005 ? 0.0 : v);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string list(const std::vector<double>& values) {
  std::string s = "[";
  // The separator comes before every element but the first, so an empty vector gives "[]".
  for (size_t i = 0; i < values.size(); ++i) s += (i ? "," : "") + number(values[i]);
  return s + "]";
}

std::string points(const std::vector<Point>& ps) {
  std::string s = "[";
  for (size_t i = 0; i < ps.size(); ++i) s += (i ? "," : "") + list({ps[i].x, ps[i].y});
  return s + "]";
}

std::string quote(const std::string& text) { return "\"" + text + "\""; }

std::string property(const Property& p) {
  // A single key means a fixed value, so its frame is ignored.
  if (p.keys.size() == 1) {
    // A fixed one-dimensional value is a plain number; in keyframes it is a one-element list.
    const std::vector<double>& v = p.keys[0].value;
    return R"({"a":0,"k":)" + (v.size() == 1 ? number(v[0]) : list(v)) + "}";
  }
  // Every key eases the same way in all dimensions: a gentle ease, or a straight pace.
  std::string ease = p.linear ? R"("o":{"x":[0.33],"y":[0.33]},"i":{"x":[0.67],"y":[0.67]})"
                              : R"("o":{"x":[0.42],"y":[0]},"i":{"x":[0.58],"y":[1]})";
  std::string s = R"({"a":1,"k":[)";
  for (size_t i = 0; i < p.keys.size(); ++i) {
    s += (i ? "," : "");
    s += R"({"t":)" + number(p.keys[i].frame) + R"(,"s":)" + list(p.keys[i].value);
    // The last key gets no ease, because no segment follows it.
    if (i + 1 < p.keys.size()) s += "," + ease;
    s += "}";
  }
  return s + "]}";
}

std::string colour(Color c) { return list({c.red, c.green, c.blue, 1}); }

}  // namespace

LottieGroup& LottieGroup::path(const Outline& o) {
  items_.push_back(R"({"ty":"sh","ks":{"a":0,"k":{"i":)" + points(o.in) + R"(,"o":)" + points(o.out) +
                   R"(,"v":)" + points(o.points) + R"(,"c":)" + (o.closed ? "true" : "false") + "}}}");
  return *this;
}

LottieGroup& LottieGroup::ellipse(Size size, Point centre) {
  items_.push_back(R"({"ty":"el","d":1,"s":{"a":0,"k":)" + list({size.width, size.height}) +
                   R"(},"p":{"a":0,"k":)" + list({centre.x, centre.y}) + "}}");
  return *this;
}

LottieGroup& LottieGroup::fill(Color color, Property opacity) {
  // "r":1 selects the non-zero fill rule.
  items_.push_back(R"({"ty":"fl","c":{"a":0,"k":)" + colour(color) + R"(},"o":)" + property(opacity) + R"(,"r":1})");
  return *this;
}

LottieGroup& LottieGroup::stroke(Color color, double width, Property opacity) {
  items_.push_back(R"({"ty":"st","c":{"a":0,"k":)" + colour(color) + R"(},"o":)" + property(opacity) +
                   R"(,"w":{"a":0,"k":)" + number(width) + R"(},"lc":2,"lj":2})");
  return *this;
}

std::string LottieGroup::json() const {
  std::string s = R"({"ty":"gr","it":[)";
  for (const std::string& item : items_) s += item + ",";
  // The transform item always ends the list, so the comma after each shape item never trails, even
  // in an empty group.
  return s + R"({"ty":"tr","p":{"a":0,"k":[0,0]},"a":{"a":0,"k":[0,0]},"s":{"a":0,"k":[100,100]},)" +
         R"("r":{"a":0,"k":0},"o":{"a":0,"k":100}}]})";
}

std::string LottieLayer::json(int index, double lastFrame) const {
  std::string s = R"({"ddd":0,"ind":)" + std::to_string(index) + R"(,"ty":4,"nm":)" + quote(name_) +
                  R"(,"sr":1,"ao":0,"ip":0,"op":)" + number(lastFrame) + R"(,"st":0,"bm":0,"ks":{"o":)" +
                  property(opacity_) + R"(,"r":)" + property(rotation_) + R"(,"p":)" + property(position_) +
                  R"(,"a":{"a":0,"k":[0,0,0]},"s":)" + property(scale_) + R"(},"shapes":[)";
  for (size_t i = 0; i < groups_.size(); ++i) s += (i ? "," : "") + groups_[i];
  return s + "]}";
}

std::string LottieComposition::json() const {
  std::string s = R"({"v":"5.5.2","fr":)" + number(frameRate) + R"(,"ip":0,"op":)" + number(frames) +
                  R"(,"w":)" + number(width) + R"(,"h":)" + number(height) + R"(,"nm":)" + quote(name) +
                  R"(,"ddd":0,"assets":[],"layers":[)";
  // Layer indices start at 1, and every layer ends at the composition's last frame.
  for (size_t i = 0; i < layers.size(); ++i) s += (i ? "," : "") + layers[i].json(static_cast<int>(i + 1), frames);
  return s + "]}\n";
}

Outline smoothOutline(const std::vector<Point>& ps, bool closed) {
  Outline o;
  o.points = ps;
  o.closed = closed;
  const size_t n = ps.size();
  for (size_t i = 0; i < n; ++i) {
    Point prev = (i == 0) ? (closed ? ps[n - 1] : ps[i]) : ps[i - 1];
    Point next = (i + 1 == n) ? (closed ? ps[0] : ps[i]) : ps[i + 1];
    // The handle is one sixth of the chord between the neighbours. For (0,0), (6,0), (12,6), the
    // middle point gets out (2,1) and in (−2,−1). At an open end the point stands in for its
    // missing neighbour, so the first point gets out (1,0).
    Point tangent = (next - prev) * (1.0 / 6);
    o.out.push_back(tangent);
    o.in.push_back(tangent * -1);
  }
  return o;
}

}  // namespace quorlith::art
