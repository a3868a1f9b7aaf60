/*
 * Derives each message's variant and display time. The recording HUD logs shows and hides on the
 * queue's clock and schedules a timer that dismisses self-ending messages.
 */
#include "platform/ui/progress_hud.h"

#include <algorithm>

#include "platform/log/log.h"

namespace quorlith {

HudVariant HudMessage::variant() const {
  return kind == HudKind::Text || kind == HudKind::Picture ? HudVariant::Text : HudVariant::Spinner;
}

std::optional<double> HudMessage::displayTime(double minimum) const {
  if (duration) return std::max(*duration, minimum);
  if (kind == HudKind::Busy || kind == HudKind::Text) return std::nullopt;
  // Example: a 20-character success message stays 1.5 + 1.0 = 2.5 s; at 70 characters it reaches
  // the 5 s cap.
  const double reading = std::min(5.0, 1.5 + 0.05 * static_cast<double>(text.size()));
  return std::max(reading, minimum);
}

void RecordingProgressHud::show(HudMessage message) {
  diagnostic("HUD shown: " + message.text);
  const std::optional<double> stay = message.displayTime(appearance_.minimumDisplayTime);
  history_.push_back({Event::Kind::Shown, message, queue_.now()});
  current_ = std::move(message);
  autoDismiss_ = stay ? queue_.scheduleTimer(*stay, Repeat::No, [this] { dismiss(); }) : Timer();
}

void RecordingProgressHud::dismiss() {
  // The timer is invalidated even when nothing shows; a dismiss with nothing visible records no
  // Hidden event.
  autoDismiss_.invalidate();
  if (!current_) return;
  current_.reset();
  history_.push_back({Event::Kind::Hidden, std::nullopt, queue_.now()});
}

}  // namespace quorlith
