/*
 * Shows a ring of round share bubbles around a centre, with Facebook, Twitter and Instagram
 * built-ins in id order followed by custom bubbles in the order they were added. make() attaches a
 * background tap that hides the menu. show() animates the buttons out from the centre one after
 * another; a bubble tap tells the delegate and then hides; hide() animates them back in reverse
 * order and, once the last one is in, removes the menu and tells the delegate. phase_ guards each
 * step, so show works only from Ready, and tapping and hiding work only while Showing.
 */
#include "export/share_bubbles_menu.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "export/share_artwork.h"
#include "platform/gestures/tap_gesture_recognizer.h"

namespace quorlith {
namespace {

constexpr double kCollapsedScale = 0.2;  // a bubble leaves and returns this small
constexpr double kGlyphShare = 0.6;      // of the bubble's diameter

// A bubble answers only inside its circle: a finger in the corner of its square misses it and
// counts as a tap beside the bubbles.
class RoundButton final : public Button {
 public:
  using Button::Button;
  bool pointInside(Point point) const override {
    const Rect& b = bounds();
    // For 60 × 60 bounds at the origin the radius is 30, so the corner point (5, 5) is 25 off on
    // each axis, 1250 > 900, and misses.
    const double radius = std::min(b.size.width, b.size.height) / 2;
    const double dx = point.x - (b.origin.x + b.size.width / 2);
    const double dy = point.y - (b.origin.y + b.size.height / 2);
    return dx * dx + dy * dy <= radius * radius;
  }
};

const char* builtInIcon(int identifier) {
  switch (identifier) {
    case ShareBubblesMenu::kFacebook: return "facebook";
    case ShareBubblesMenu::kTwitter: return "twitter";
    // Any identifier other than Facebook or Twitter gets the camera glyph.
    default: return "instagram";
  }
}

}  // namespace

std::shared_ptr<ShareBubblesMenu> ShareBubblesMenu::make(MainQueue& queue, Point centre, double ringRadius,
                                                         double bubbleRadius, double scale) {
  auto menu = std::make_shared<ShareBubblesMenu>(queue, centre, ringRadius, bubbleRadius, scale);
  // The menu owns the recognizer, so the recognizer holds the menu weakly to avoid a reference
  // cycle.
  std::weak_ptr<ShareBubblesMenu> weak = menu;
  auto tap = std::make_shared<TapGestureRecognizer>([weak](GestureRecognizer& g) {
    if (auto self = weak.lock(); self && g.state() == GestureState::Recognized) self->hide();
  });
  tap->setName("shareMenuOutsideTap");
  menu->addGestureRecognizer(tap);
  return menu;
}

ShareBubblesMenu::ShareBubblesMenu(MainQueue& queue, Point centre, double ringRadius, double bubbleRadius,
                                   double scale)
    : queue_(queue), centre_(centre), ringRadius_(ringRadius), bubbleRadius_(bubbleRadius), scale_(scale) {
  setName("shareBubblesMenu");
}

Color ShareBubblesMenu::builtInColor(int identifier) {
  switch (identifier) {
    case kFacebook: return Color::fromRGB(0x3B5A9A);
    case kTwitter: return Color::fromRGB(0x2AA3EF);
    default: return Color::fromRGB(0xB83C8C);
  }
}

void ShareBubblesMenu::showBuiltIn(int identifier) {
  if (identifier != kFacebook && identifier != kTwitter && identifier != kInstagram) return;
  // Unknown identifiers and ones already shown are ignored.
  if (std::find(builtIns_.begin(), builtIns_.end(), identifier) != builtIns_.end()) return;
  builtIns_.push_back(identifier);
  std::sort(builtIns_.begin(), builtIns_.end());  // 0, 1, 11: Facebook, Twitter, Instagram
}

void ShareBubblesMenu::addCustomBubble(std::string iconName, Color background, int identifier) {
  custom_.push_back({identifier, std::move(iconName), background});
}

std::vector<ShareBubble> ShareBubblesMenu::bubbles() const {
  std::vector<ShareBubble> all;
  for (int id : builtIns_) all.push_back({id, builtInIcon(id), builtInColor(id)});
  all.insert(all.end(), custom_.begin(), custom_.end());
  return all;
}

Point ShareBubblesMenu::restingCentre(std::size_t index) const {
  // The max with 1 avoids dividing by zero. Angles start at -π/2, straight above the centre when y
  // grows downward; with 4 bubbles they sit at the top, right, bottom and left.
  const std::size_t count = std::max<std::size_t>(bubbles().size(), 1);
  const double angle = -std::numbers::pi / 2 + 2 * std::numbers::pi * static_cast<double>(index) / count;
  return {centre_.x + ringRadius_ * std::cos(angle), centre_.y + ringRadius_ * std::sin(angle)};
}

std::shared_ptr<Button> ShareBubblesMenu::makeButton(const ShareBubble& bubble) {
  const double side = 2 * bubbleRadius_;
  auto button = std::make_shared<RoundButton>(Rect::make(0, 0, side, side));
  button->setBackgroundColor(bubble.background);
  button->setCornerRadius(bubbleRadius_);
  button->setImageName(bubble.iconName);
  button->setImage(shareIcon(bubble.iconName, side * kGlyphShare, scale_));
  button->setName("shareBubble" + std::to_string(bubble.identifier));
  button->setTag(bubble.identifier);
  // The button's action holds the menu weakly, so the menu's own buttons do not keep it alive.
  std::weak_ptr<ShareBubblesMenu> weak = std::static_pointer_cast<ShareBubblesMenu>(shared_from_this());
  button->setAction("shareBubble:" + std::to_string(bubble.identifier), [weak, id = bubble.identifier] {
    if (auto self = weak.lock()) self->tapped(id);
  });
  return button;
}

void ShareBubblesMenu::show(View& host) {
  if (phase_ != Phase::Ready) return;
  phase_ = Phase::Showing;
  setFrame(host.bounds());
  host.addSubview(shared_from_this());
  const std::vector<ShareBubble> all = bubbles();
  for (std::size_t i = 0; i < all.size(); ++i) {
    auto button = makeButton(all[i]);
    // Each bubble starts hidden and shrunk at the centre. The animation, delayed by i × kStagger,
    // moves it to its place on the ring.
    button->setCenter(centre_);
    button->setAlpha(0);
    button->setTransform(AffineTransform::scale(kCollapsedScale, kCollapsedScale));
    addSubview(button);
    buttons_.push_back(button);
    const Point resting = restingCentre(i);
    button->animate(queue_, {kOutDuration, static_cast<double>(i) * kStagger}, [&] {
      button->setCenter(resting);
      button->setAlpha(1);
      button->setTransform(AffineTransform{});
    });
  }
}

void ShareBubblesMenu::hide() {
  if (phase_ != Phase::Showing) return;
  phase_ = Phase::Hiding;
  setUserInteractionEnabled(false);  // nothing more to tap while the bubbles go back
  auto self = std::static_pointer_cast<ShareBubblesMenu>(shared_from_this());
  const std::size_t count = buttons_.size();
  // The whole exit lasts from the first start to the last finish, for example kOutDuration + 2 ×
  // kStagger for 3 bubbles.
  const double total = kOutDuration + (count > 0 ? static_cast<double>(count - 1) * kStagger : 0);
  for (std::size_t i = 0; i < count; ++i) {
    const auto& button = buttons_[count - 1 - i];  // the last one out is the first one back
    button->animate(queue_, {kOutDuration, static_cast<double>(i) * kStagger}, [&] {
      button->setCenter(centre_);
      button->setAlpha(0);
      button->setTransform(AffineTransform::scale(kCollapsedScale, kCollapsedScale));
    });
  }
  // The empty animation serves as a timer for the end of the exit. Its completion holds the menu
  // strongly until it is removed and the delegate has been told.
  animate(queue_, {total, 0}, [] {}, [self](Finished) {
    self->removeFromSuperview();
    self->phase_ = Phase::Hidden;
    if (self->delegate_) self->delegate_->shareMenuDidHide(*self);
  });
}

void ShareBubblesMenu::tapped(int identifier) {
  // Taps arriving outside Showing are ignored. The delegate hears of the tap before the menu
  // starts hiding.
  if (phase_ != Phase::Showing) return;
  auto keep = shared_from_this();  // the delegate may drop its reference to the menu
  if (delegate_) delegate_->shareMenuTappedBubble(*this, identifier);
  hide();
}

}  // namespace quorlith
