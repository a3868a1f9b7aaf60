#pragma once
// ShareTargets: the share ring of a screen and the hand-offs it offers: the social targets, the
// exports of the screen's ExportTools, the photo album, the full-screen preview and (editor) mail.
//
// Opening the ring (shareDrawingTapped) drops any ring still on screen, puts a new one on the
// host's view around host.shareMenuCentre(), and grows the close button on its centre; in the
// editor a dark overlay fades in behind it. A tapped bubble runs its target with the screen's
// picture (the gallery first sets its export size from the stored picture, in points). Once the
// ring has gone the overlay fades out and the close button shrinks away.
//
// Facebook and Twitter are their web share pages opened in the browser, after the picture has
// gone into the photo album so that the user can attach it there; Instagram gets its library link
// 0.1 s after the album write was started; mail takes the picture as "Drawing.png".
//
//   std::unique_ptr<ShareTools> share = makeShareTargets(host, exports);
//   share->shareDrawingTapped();

#include <memory>
#include <string>

#include "core/export_tools.h"
#include "export/share_bubbles_menu.h"
#include "platform/gestures/gesture_recognizer.h"
#include "platform/view/button.h"
#include "platform/view/image_view.h"

namespace quorlith {

std::unique_ptr<ShareTools> makeShareTargets(ExportHost& host, ExportTools& exports);

// The ring's radius in points for a screen kind and the screen's height in points.
double shareRingRadius(ExportScreenKind kind, double screenHeight);

class ShareTargets final : public ShareTools, private ShareBubblesMenuDelegate {
 public:
  static constexpr double kBubbleRadius = 30;
  static constexpr double kCloseButtonSide = 44;  // the close button's laid-out width
  static constexpr double kGrowDuration = 0.2;
  static constexpr double kOverlayAlpha = 0.8;
  static constexpr double kOverlayFadeOut = 0.2;
  static constexpr double kShrinkDuration = 0.1;
  static constexpr double kFullscreenDuration = 0.4;
  static constexpr double kInstagramDelay = 0.1;
  static constexpr const char* kFacebookPage = "https://www.facebook.com/";
  static constexpr const char* kTwitterIntent = "https://twitter.com/intent/tweet?text=";
  static constexpr const char* kMailRefusal =
      "You can't send an email right now. Make sure your device has an Internet connection and you "
      "have at least one email account setup.";
  static Color customBubbleColor() { return Color::fromRGB(0x6AACE2); }  // "#6aace2"

  ShareTargets(ExportHost& host, ExportTools& exports);
  ~ShareTargets() override;
  ShareTargets(const ShareTargets&) = delete;
  ShareTargets& operator=(const ShareTargets&) = delete;

  void shareDrawingTapped() override;
  void closeShareBubble() override;
  bool isShareMenuShowing() const override;
  void saveMenuActionEmail() override;
  std::vector<ExportToolAction> actions() override;
  ShareRingState shareRingState() const override;

  // What a tapped bubble does (scripts call it by the bubble's identifier); unknown ones nothing.
  void shareMenuTappedBubbleWithType(int identifier);
  void closeFullscreen();

  const std::shared_ptr<ShareBubblesMenu>& menu() const { return menu_; }
  const std::shared_ptr<Button>& closeButton() const { return closeButton_; }
  const std::shared_ptr<View>& overlay() const { return overlay_; }
  const std::shared_ptr<ImageView>& fullscreenView() const { return fullscreen_; }

 private:
  void shareMenuTappedBubble(ShareBubblesMenu& menu, int identifier) override;
  void shareMenuDidHide(ShareBubblesMenu& menu) override;

  void addOverlay();
  void growCloseButton(Point centre);
  void shrinkCloseButton(Point centre);
  void dropMenu();
  void shareToFacebook(const Image& picture);
  void shareToTwitter(const Image& picture);
  void shareToInstagram(const Image& picture);
  void showFullscreen(const Image& picture);
  // Puts the picture into the photo album, then opens `url` in the browser whatever came of it.
  void openAfterAlbum(const Image& picture, std::string url);
  // Wraps work that runs later so that it does nothing once this object has gone.
  std::function<void()> whileAlive(std::function<void()> work);

  ExportHost& host_;
  ExportTools& exports_;
  std::shared_ptr<ShareBubblesMenu> menu_;
  std::shared_ptr<Button> closeButton_;
  std::shared_ptr<View> overlay_;
  std::shared_ptr<ImageView> fullscreen_;
  std::shared_ptr<GestureRecognizer> fullscreenTap_;
  unsigned closeButtonTurn_ = 0;  // a newer ring wins over an older ring's shrinking
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorlith
