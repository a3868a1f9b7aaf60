/*
 * Builds and places the background colour panel and passes each picked colour to its delegate.
 * relayOut uses the title label and close button that viewDidLoad makes, so viewDidLoad comes
 * first; placeControls makes the picker on first use. The "AnimateView" preference is the shared
 * state. layOut slides the panel in only while it is false and then sets it true, a colour pick
 * sets it false, and closeMenu sets it true and schedules it back to false 0.4 s later.
 */
#include "editor/background_color_panel.h"

#include <algorithm>

#include "editor/editor_artwork.h"

namespace quorlith {
namespace {

constexpr double kMargin = 20;
constexpr double kButtonSide = 36;

}  // namespace

BackgroundColorPanel::BackgroundColorPanel(BackgroundColorPanelDelegate& delegate, UserDefaults& defaults,
                                           MainQueue& queue, const Screen& screen)
    : delegate_(delegate), defaults_(defaults), queue_(queue), screen_(screen) {
  view_ = std::make_shared<View>(Rect::make(0, 0, screen.bounds.width, 200));
  view_->setTag(kViewTag);
  view_->setName("background colour panel");
  view_->setBackgroundColor(Color::fromRGB(0x2B2B2B));
}

void BackgroundColorPanel::setAnimateView(bool on) {
  // The flag is written to the store and flushed on each change, and layOut reads it back from the
  // store rather than from a field.
  defaults_.setBool(kAnimateViewKey, on);
  (void)defaults_.synchronize();
}

void BackgroundColorPanel::viewDidLoad(const Color& startingColor) {
  setAnimateView(false);
  color_ = startingColor;
  titleLabel_ = std::make_shared<Label>(Rect::make(0, 0, screen_.bounds.width, kNavigationBarHeight),
                                        "Background Color");
  titleLabel_->setFont(Font{"Helvetica", 15});
  titleLabel_->setTextColor(Color::white(1));
  titleLabel_->setAlignment(LabelAlignment::Center);
  view_->addSubview(titleLabel_);

  transparentButton_ = std::make_shared<Button>(Rect::make(8, 4, kButtonSide, kButtonSide));
  transparentButton_->setImage(editorIcon(EditorIcon::Transparent, 28, screen_.scale));
  transparentButton_->setAction("setTransparentColor", [this] { setTransparentColor(); });
  view_->addSubview(transparentButton_);

  closeButton_ = std::make_shared<Button>(Rect::make(screen_.bounds.width - 8 - kButtonSide, 4, kButtonSide, kButtonSide));
  closeButton_->setImage(editorIcon(EditorIcon::Close, 24, screen_.scale));
  closeButton_->setAction("closeMenu", [this] { closeMenu(); });
  view_->addSubview(closeButton_);
}

void BackgroundColorPanel::layOut(const Rect& frame) {
  // While the flag is true, layOut does nothing at all, not even set the frame; relayOut is what
  // moves a panel already shown.
  if (defaults_.boolForKey(kAnimateViewKey)) return;
  view_->setFrame(frame);
  placeControls(frame);
  const Point resting = view_->center();
  // The resting centre is taken after setFrame, then the panel moves just below the screen. With a
  // screen 800 high and a frame 200 high, its centre goes to y 900, putting its top edge on the
  // screen's bottom edge.
  view_->setCenter({resting.x, screen_.bounds.height + frame.height() / 2});
  view_->animate(queue_, AnimationTiming{0.24}, [&] { view_->setCenter(resting); });
  // Setting the flag right after starting the slide keeps a second layOut from restarting it.
  setAnimateView(true);
}

void BackgroundColorPanel::relayOut(const Rect& frame, const Screen& screen) {
  // The screen is replaced first so that a picker rebuilt for the new size is drawn at the new
  // scale.
  screen_ = screen;
  view_->setFrame(frame);
  titleLabel_->setFrame(Rect::make(0, 0, frame.width(), kNavigationBarHeight));
  closeButton_->setFrame(Rect::make(frame.width() - 8 - kButtonSide, 4, kButtonSide, kButtonSide));
  placeControls(frame);
}

// The picker takes the width less the margins, centred, and the height left under the title. Its
// map is drawn for its size, so a new size makes a new picker showing the same pick.
void BackgroundColorPanel::placeControls(const Rect& frame) {
  // A frame 375 × 200 gives a picker 335 wide and 136 high. The width never exceeds 480, and the
  // height never goes under 60.
  const double width = std::min(frame.width() - 2 * kMargin, 480.0);
  const double height = std::max(60.0, frame.height() - kNavigationBarHeight - kMargin);
  if (!picker_ || picker_->bounds().size != Size{width, height}) {
    // Taking the old picker's HSV keeps hue and saturation that the colour alone can lose, e.g. at
    // brightness 0 every hue gives black.
    const HsvColor shown = picker_ ? picker_->hsv() : hsvFromColor(color_);
    if (picker_) picker_->removeFromSuperview();
    picker_ = ColorMapPicker::make(Rect::make(0, 0, width, height), screen_.scale);
    picker_->setHsv(shown);
    picker_->onColorChanged = [this](const Color& color) { colorDidChange(color); };
    view_->addSubview(picker_);
  }
  // The picker is centred across the frame and sits directly under the title bar.
  picker_->setCenter({frame.width() / 2, kNavigationBarHeight + height / 2});
}

void BackgroundColorPanel::colorDidChange(const Color& color) {
  color_ = color;
  delegate_.setSelectedProjectColor(color);
  // Clearing the flag after a pick lets the next layOut slide the panel in again.
  setAnimateView(false);
}

void BackgroundColorPanel::setTransparentColor() { delegate_.setTransparentBackground(); }

void BackgroundColorPanel::closeMenu() {
  setAnimateView(true);
  UserDefaults& defaults = defaults_;
  // The flag is set before the delegate closes the panel, so a layOut during the close returns at
  // once.
  delegate_.closeToolSettings();
  // The reset outlives the panel, which goes once its slide-out ends.
  queue_.runAfter(0.4, [&defaults] {
    defaults.setBool(kAnimateViewKey, false);
    (void)defaults.synchronize();
  });
}

}  // namespace quorlith
