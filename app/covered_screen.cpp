/*
 * Hides a covered screen and pauses every vector animation anywhere in its view tree; uncovering
 * shows the screen again and resumes them.
 */
#include "app/covered_screen.h"

#include "platform/animation/vector_animation_view.h"

namespace quorlith {

namespace {

void pauseAnimations(View& view, Coverage coverage) {
  if (auto* animation = dynamic_cast<VectorAnimationView*>(&view)) {
    coverage == Coverage::Covered ? animation->pause() : animation->resume();
  }
  // Recurses into every subview, so nested animations follow as well.
  for (const auto& child : view.subviews()) pauseAnimations(*child, coverage);
}

}  // namespace

void coverScreen(View& screen, Coverage coverage) {
  screen.setHidden(coverage == Coverage::Covered);
  pauseAnimations(screen, coverage);
}

}  // namespace quorlith
