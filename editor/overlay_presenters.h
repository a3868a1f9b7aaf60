#pragma once
// Dialogs and the progress indicator drawn as views over the screen, for the window and for
// screenshots of session scripts. Each presenter owns one full-screen layer view that the screen
// keeps in front of everything else.
//
// OverlayAlertPresenter keeps its dialogs in a RecordingAlertPresenter and draws the frontmost
// one: a dimmed backdrop and a card with the title, the message, any text fields and the
// buttons (action sheets rise from the bottom). A tap on a drawn button does exactly what
// press(title) does, so scripts and fingers answer dialogs the same way. The layer is hidden,
// and so lets every touch through, while no dialog is showing.
//
// OverlayProgressHud draws the HUD as a rounded box in the middle of the screen that takes no
// touches, and dismisses self-dismissing messages on the main queue's clock.
//
//   OverlayAlertPresenter alerts(screen);   root->addSubview(alerts.layer());
//   alerts.present(Alert::warning("Deleting Drawing", "Are you sure?", {...}));
//   alerts.press("Cancel");

#include <memory>
#include <optional>
#include <string_view>

#include "platform/device/screen.h"
#include "platform/runloop/main_queue.h"
#include "platform/ui/alert.h"
#include "platform/ui/progress_hud.h"
#include "platform/view/view.h"

namespace quorlith {

class OverlayAlertPresenter final : public AlertPresenter {
 public:
  explicit OverlayAlertPresenter(const Screen& screen);

  void present(Alert alert) override;
  void dismissAll() override;
  // The window changed size: the layer covers the new screen and the dialog is drawn again.
  void setScreen(const Screen& screen);

  const std::shared_ptr<View>& layer() const { return layer_; }
  const Alert* visible() const { return recording_.visible(); }
  const RecordingAlertPresenter& recording() const { return recording_; }
  Result<void> press(std::string_view title);
  Result<void> cancel();
  Result<void> typeText(std::size_t index, std::string text);

 private:
  void redraw();
  std::shared_ptr<View> makeCard(const Alert& alert);
  std::shared_ptr<View> makeSheet(const Alert& alert);

  Screen screen_;
  RecordingAlertPresenter recording_;
  std::shared_ptr<View> layer_;
  std::weak_ptr<TextField> drawnField_;  // the first field of the dialog drawn last
};

class OverlayProgressHud final : public ProgressHud {
 public:
  OverlayProgressHud(MainQueue& queue, const Screen& screen);

  void show(HudMessage message) override;
  void dismiss() override;
  void setAppearance(const HudAppearance& appearance) override;
  const HudAppearance& appearance() const override { return appearance_; }
  // The window changed size: the layer covers the new screen and the box is drawn again.
  void setScreen(const Screen& screen);

  const std::shared_ptr<View>& layer() const { return layer_; }
  const std::optional<HudMessage>& current() const { return current_; }

 private:
  void redraw();

  MainQueue& queue_;
  Screen screen_;
  HudAppearance appearance_;
  std::optional<HudMessage> current_;
  std::shared_ptr<View> layer_;
  Timer autoDismiss_;
};

}  // namespace quorlith
