#pragma once
// The progress indicator (HUD): a small panel in the middle of the screen that says the app is
// busy or how something went. Two variants: the spinner panel (busy, success, error) and the
// text panel (a message, optionally with a picture). One HUD per screen; showing replaces what it
// showed. Busy and plain text stay until dismissed; success, error and picture messages dismiss
// themselves after their display time.
//
//   hud.show(HudMessage::busy());                      // before a save
//   hud.show(HudMessage::success("Project saved"));    // goes by itself
//
// RecordingProgressHud keeps the current message and a history of shows and hides, and runs the
// self-dismissal on the main queue it was given, so virtual time decides when the panel goes.

#include <optional>
#include <string>
#include <vector>

#include "platform/color/color.h"
#include "platform/runloop/main_queue.h"

namespace quorlith {

enum class HudVariant { Spinner, Text };
enum class HudKind { Busy, Success, Error, Text, Picture };

struct HudMessage {
  HudKind kind = HudKind::Busy;
  std::string text{};
  std::string pictureName{};         // Picture only, e.g. "hud_error.png"
  std::optional<double> duration{};  // seconds on screen; default: see displayTime()

  static HudMessage busy(std::string text = "") { return {HudKind::Busy, std::move(text), "", {}}; }
  static HudMessage success(std::string text) {
    return {HudKind::Success, std::move(text), "", {}};
  }
  static HudMessage error(std::string text) { return {HudKind::Error, std::move(text), "", {}}; }
  static HudMessage textOnly(std::string text, std::optional<double> duration = {}) {
    return {HudKind::Text, std::move(text), "", duration};
  }
  static HudMessage picture(std::string pictureName, std::string text, double duration) {
    return {HudKind::Picture, std::move(text), std::move(pictureName), duration};
  }

  HudVariant variant() const;
  // Busy and Text without a duration stay (nothing). Others: the duration if given, else long
  // enough to read: 1.5 s plus 0.05 s a character, at most 5 s, never below `minimum`.
  std::optional<double> displayTime(double minimum) const;
};

struct HudAppearance {
  Color background = Color::white(1);
  Color foreground = Color::black();
  double verticalOffset = 0;      // points below the screen's centre (negative: above)
  double minimumDisplayTime = 0;  // floor for self-dismissing messages
  friend bool operator==(const HudAppearance&, const HudAppearance&) = default;
};

class ProgressHud {
 public:
  virtual ~ProgressHud() = default;
  virtual void show(HudMessage message) = 0;
  virtual void dismiss() = 0;
  virtual void setAppearance(const HudAppearance& appearance) = 0;
  virtual const HudAppearance& appearance() const = 0;
};

class RecordingProgressHud final : public ProgressHud {
 public:
  explicit RecordingProgressHud(MainQueue& queue) : queue_(queue) {}

  void show(HudMessage message) override;
  void dismiss() override;
  void setAppearance(const HudAppearance& appearance) override { appearance_ = appearance; }
  const HudAppearance& appearance() const override { return appearance_; }

  bool isVisible() const { return current_.has_value(); }
  const std::optional<HudMessage>& current() const { return current_; }

  struct Event {
    enum class Kind { Shown, Hidden } kind;
    std::optional<HudMessage> message;  // Shown only
    double time;                        // on the queue's clock
  };
  const std::vector<Event>& history() const { return history_; }

 private:
  MainQueue& queue_;
  HudAppearance appearance_;
  std::optional<HudMessage> current_;
  std::vector<Event> history_;
  Timer autoDismiss_;
};

}  // namespace quorlith
