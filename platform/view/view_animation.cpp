// What the screen shows while views animate: the model already holds the new values, and each
// animated view remembers where it was shown when the animation began.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/view/view.h"

namespace quorlith {

namespace {

// Maps the elapsed fraction t (0 to 1) to eased progress, and every curve gives 0 at 0 and 1 at 1.
// EaseInOut is smoothstep, so t = 0.25 gives 0.0625 × 2.5 = 0.15625.
double ease(AnimationCurve curve, double t) {
  switch (curve) {
    case AnimationCurve::Linear: return t;
    case AnimationCurve::EaseIn: return t * t;
    case AnimationCurve::EaseOut: return 1 - (1 - t) * (1 - t);
    case AnimationCurve::EaseInOut: return t * t * (3 - 2 * t);
  }
  // Reached only for a value outside the listed curves, which then runs linearly.
  return t;
}

double mix(double a, double b, double t) { return a + (b - a) * t; }

Point mix(Point a, Point b, double t) { return {mix(a.x, b.x, t), mix(a.y, b.y, t)}; }

Rect mix(const Rect& a, const Rect& b, double t) {
  return {mix(a.origin, b.origin, t), {mix(a.size.width, b.size.width, t), mix(a.size.height, b.size.height, t)}};
}

// A colour fading in or out keeps the other end's hue.
std::optional<Color> mix(const std::optional<Color>& a, const std::optional<Color>& b, double t) {
  if (!a && !b) return std::nullopt;
  // A missing end takes the other end's colour at alpha 0. From none to opaque red at t = 0.5
  // gives red at alpha 0.5.
  Color from = a ? *a : b->withAlpha(0);
  Color to = b ? *b : a->withAlpha(0);
  return Color{mix(from.red, to.red, t), mix(from.green, to.green, t), mix(from.blue, to.blue, t),
               mix(from.alpha, to.alpha, t)};
}

// A transform as rotation, scale and shear, so that a turning view turns instead of shrinking
// through the middle of its animation.
struct Decomposed {
  double scaleX, scaleY, shear, angle, tx, ty;
};

// scaleX and angle are the length and direction of the first column (a, b). scaleY is the
// determinant over scaleX, so a mirror gives a negative scaleY. A 90° turn (0, 1, -1, 0) gives
// scale 1, angle π/2 and shear 0. A zero first column has no angle, so the result is empty.
std::optional<Decomposed> decompose(const AffineTransform& m) {
  double scaleX = std::hypot(m.a, m.b);
  if (scaleX == 0) return std::nullopt;
  double angle = std::atan2(m.b, m.a);
  return Decomposed{scaleX, (m.a * m.d - m.b * m.c) / scaleX, (m.a * m.c + m.b * m.d) / scaleX, angle, m.tx, m.ty};
}

// Rebuilds the rotation by angle times the scale-and-shear matrix, reversing decompose.
AffineTransform compose(const Decomposed& p) {
  double cs = std::cos(p.angle), sn = std::sin(p.angle);
  return {p.scaleX * cs, p.scaleX * sn, p.shear * cs - p.scaleY * sn, p.shear * sn + p.scaleY * cs, p.tx, p.ty};
}

AffineTransform mix(const AffineTransform& a, const AffineTransform& b, double t) {
  auto da = decompose(a);
  auto db = decompose(b);
  // Either end cannot be decomposed, so the six entries are mixed one by one.
  if (!da || !db) {
    return {mix(a.a, b.a, t), mix(a.b, b.b, t), mix(a.c, b.c, t), mix(a.d, b.d, t), mix(a.tx, b.tx, t),
            mix(a.ty, b.ty, t)};
  }
  // remainder keeps the turn within ±π. From 350° to 10° the view turns +20°, not -340°.
  double turn = std::remainder(db->angle - da->angle, 2 * std::numbers::pi);  // the short way round
  return compose({mix(da->scaleX, db->scaleX, t), mix(da->scaleY, db->scaleY, t), mix(da->shear, db->shear, t),
                  da->angle + turn * t, mix(da->tx, db->tx, t), mix(da->ty, db->ty, t)});
}

bool sameModel(const ViewPresentation& a, const ViewPresentation& b) {
  return a.bounds == b.bounds && a.center == b.center && a.transform == b.transform && a.alpha == b.alpha &&
         a.backgroundColor == b.backgroundColor;
}

void collect(const std::shared_ptr<View>& view, std::vector<std::shared_ptr<View>>& out) {
  out.push_back(view);
  for (const auto& child : view->subviews()) collect(child, out);
}

}  // namespace

ViewPresentation View::presentation(double now) const {
  // The model values already hold the result of the changes.
  ViewPresentation model{bounds_, center_, transform_, alpha_, backgroundColor_};
  if (!animation_) return model;
  const Animation& a = *animation_;
  // During the delay the view shows where it was. From the end onward it shows the model.
  if (now >= a.start + a.duration) return model;
  if (now <= a.start) return a.from;
  double t = ease(a.curve, (now - a.start) / a.duration);
  return {mix(a.from.bounds, model.bounds, t), mix(a.from.center, model.center, t),
          mix(a.from.transform, model.transform, t), mix(a.from.alpha, model.alpha, t),
          mix(a.from.backgroundColor, model.backgroundColor, t)};
}

// Walks the whole subtree, so a parent reports true while any descendant still moves.
bool View::isAnimating(double now) const {
  if (animation_ && now < animation_->start + animation_->duration) return true;
  return std::any_of(subviews_.begin(), subviews_.end(),
                     [now](const auto& child) { return child->isAnimating(now); });
}

void View::animate(MainQueue& queue, AnimationTiming timing, const std::function<void()>& changes,
                   std::function<void(Finished)> completion, AnimationCurve curve) {
  double now = queue.now();
  std::vector<std::shared_ptr<View>> views;
  collect(shared_from_this(), views);
  std::vector<ViewPresentation> before, shown;
  before.reserve(views.size());
  shown.reserve(views.size());
  for (const auto& v : views) {
    // Infinity is past every end, so this is the model. shown is what the screen shows now, so an
    // interrupted animation starts from there.
    before.push_back(v->presentation(std::numeric_limits<double>::infinity()));
    shown.push_back(v->presentation(now));
  }

  quorlith::animate(queue, timing, changes, std::move(completion));

  // With no duration the changes apply at once, and any animation already set is left alone.
  if (timing.duration <= 0) return;
  for (std::size_t i = 0; i < views.size(); ++i) {
    View& v = *views[i];
    // A view whose five animated values did not change keeps any animation it already has.
    if (sameModel(before[i], v.presentation(std::numeric_limits<double>::infinity()))) continue;
    // The start comes after the delay, with a negative delay counted as 0. Before the start,
    // presentation shows the old look.
    v.animation_ = Animation{shown[i], now + std::max(0.0, timing.delay), timing.duration, curve};
    v.setNeedsDisplay();
  }
}

}  // namespace quorlith
