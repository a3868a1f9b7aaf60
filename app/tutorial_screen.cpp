/*
 * Builds the tutorial from three pieces. A root view holds a horizontal strip of three screen-wide
 * pages, plus a fixed white bottom strip with the start button and, above it, the page dots. Each
 * page has an upper art area (background, centred wireframe and icon) and, below it, a title and
 * wrapped text from tutorialPages(). Turning a page clamps the number, stores it in page_,
 * animates the strip so that page sits at x 0, and recolours the dots. The swipe callback and the
 * button closure capture this, so the TutorialScreen must outlive its view.
 */
#include "app/tutorial_screen.h"

#include <algorithm>
#include <string>

#include "app/guide_pictures.h"
#include "platform/gestures/swipe_gesture_recognizer.h"
#include "platform/text/attributed_string.h"
#include "platform/text/text_layout.h"

namespace quorlith {
namespace {

// Layout in points; kDotSpacing runs from left edge to left edge, so 7-point dots leave 8-point
// gaps.
constexpr double kTextInset = 24;
constexpr double kTitleTop = 20;
constexpr double kTitleHeight = 26;
constexpr double kTitleTextGap = 3;
constexpr double kDotSide = 7;
constexpr double kDotSpacing = 15;
constexpr double kStripPadding = 14;  // around the button on its shadowed strip
constexpr double kDotsAboveStrip = 18;
constexpr double kIconSide = 64;

const Color kDotSelected = Color::black();
const Color kDotOther = Color::white(0.478, 0.24);
const Color kTextColor = Color::white(0.204, 0.54);
const Color kButtonColor = Color::white(0.231);

// When guidePicture finds nothing for the name, the view stays empty but keeps its frame and name.
std::shared_ptr<ImageView> pictureView(const std::string& name, const Rect& frame, ContentMode mode) {
  auto view = std::make_shared<ImageView>(frame);
  view->setName(name);
  view->setContentMode(mode);
  if (auto picture = guidePicture(name)) view->setImage(*picture);
  return view;
}

}  // namespace

// A function-local static built on the first call; the string_views point at literals, so they
// stay valid for the whole run.
const std::array<TutorialPage, 3>& tutorialPages() {
  static const std::array<TutorialPage, 3> pages{{
      {"CREATE", "\nChoose from available libraries to create your perfect design. Also, you can\nsketch vectors and "
                 "add effects."},
      {"TOOLS", "\nSketch or add vectors depending on your design. Control transparency\nand size with sliders!"},
      {"EXPORT", "\nTap on EXPORT button to share & save your creation. Tap on SAVE button\nto edit later!"},
  }};
  return pages;
}

// The opening page is clamped, so 0 opens page 1 and 7 opens page 3.
TutorialScreen::TutorialScreen(MainQueue& queue, Size screen, std::function<void()> close, int page)
    : queue_(queue), screen_(screen), close_(std::move(close)), page_(std::clamp(page, 1, kPageCount)) {
  view_ = std::make_shared<View>(Rect{{0, 0}, screen_});
  view_->setName("tutorial");
  view_->setBackgroundColor(Color::white(1));
  view_->setClipsToBounds(true);
  buildPages();
  buildLowerPart();
  // Swipes turn the pages; a swipe left brings in the next one.
  auto swipe = std::make_shared<SwipeGestureRecognizer>(SwipeDirection::Left | SwipeDirection::Right,
                                                        [this](GestureRecognizer& recognizer) {
                                                          // The cast holds because this callback belongs only
                                                          // to the swipe recognizer made here. Only left and
                                                          // right are recognized, so anything not Left is a
                                                          // right swipe. At either end, showPage's clamp turns
                                                          // the extra swipe into nothing.
                                                          auto& s = static_cast<SwipeGestureRecognizer&>(recognizer);
                                                          if (s.recognizedDirection() == SwipeDirection::Left)
                                                            nextPage();
                                                          else
                                                            previousPage();
                                                        });
  view_->addGestureRecognizer(swipe);
  // Runs after buildLowerPart has filled dots_, marking the opening page.
  updateDots();
}

TutorialScreen::~TutorialScreen() = default;

void TutorialScreen::buildPages() {
  // Three screen widths wide, with page n at x = width·(n−1).
  strip_ = std::make_shared<View>(Rect::make(0, 0, screen_.width * kPageCount, screen_.height));
  strip_->setName("tutorialPages");
  for (int number = 1; number <= kPageCount; ++number) strip_->addSubview(makePage(number));
  // Shifts the strip so page_ fills the screen. For width 320 and page 2, centre x = 960/2 − 320 =
  // 160, so the strip spans −320…640 and page 2 lands at 0.
  strip_->setCenter({strip_->bounds().width() / 2 - screen_.width * (page_ - 1), screen_.height / 2});
  view_->addSubview(strip_);
}

std::shared_ptr<View> TutorialScreen::makePage(int number) {
  const double width = screen_.width;
  // The art takes the top 60.4 %; for a height of 568 that is about 343 points, and the title
  // starts 20 points below it.
  const double upper = screen_.height * (1 - kLowerPartShare);
  auto page = std::make_shared<View>(Rect::make(width * (number - 1), 0, width, screen_.height));
  page->setName("tutorialPage" + std::to_string(number));
  const std::string n = std::to_string(number);

  auto art = std::make_shared<View>(Rect::make(0, 0, width, upper));
  art->setClipsToBounds(true);
  art->addSubview(pictureView("tutorialBackground" + n, art->bounds(), ContentMode::ScaleAspectFill));
  // The wireframe is a phone screen standing in the middle; the icon sits on its right edge, clear
  // of the toolbar the page may point at.
  const double frameHeight = upper * 0.8;
  // A 9:16 outline at 80 % of the art's height, with its bottom kept 6 % of that height above the
  // art's bottom edge. At 343 points it is about 274.5 high and 154.4 wide.
  const double frameWidth = frameHeight * 0.5625;
  const Rect wireframe = Rect::make((width - frameWidth) / 2, upper - frameHeight - upper * 0.06, frameWidth,
                                    frameHeight);
  art->addSubview(pictureView("tutorialWireframe" + n, wireframe, ContentMode::ScaleAspectFit));
  // 0.55 of the icon's 64-point side (35.2 points) overlaps the wireframe and the rest hangs past
  // its right edge; its top is 30 % down the wireframe.
  art->addSubview(pictureView("tutorialicon" + n,
                              Rect::make(wireframe.maxX() - kIconSide * 0.55, wireframe.minY() + wireframe.height() * 0.3,
                                         kIconSide, kIconSide),
                              ContentMode::ScaleAspectFit));
  page->addSubview(art);

  // number runs from 1 to kPageCount, so the index stays within the three pages.
  const TutorialPage& content = tutorialPages()[static_cast<std::size_t>(number - 1)];
  const double textWidth = width - 2 * kTextInset;
  auto title = std::make_shared<Label>(Rect::make(kTextInset, upper + kTitleTop, textWidth, kTitleHeight),
                                       std::string(content.title));
  title->setName("tutorialTitle");
  title->setFont(Font{std::string(kTitleFace), 20});
  title->setTextColor(Color::black());
  title->setAlignment(LabelAlignment::Center);
  page->addSubview(title);

  const Font textFont{std::string(kTextFace), 15};
  TextAttributes attributes;
  attributes.font = textFont;
  // Measured with the font and width the label uses, so the frame height follows the wrapped text,
  // including its leading line break.
  const Size measured = measureText(AttributedString(content.text, attributes), textWidth);
  auto text = std::make_shared<Label>(
      Rect::make(kTextInset, title->frame().maxY() + kTitleTextGap, textWidth, std::ceil(measured.height) + 2),
      std::string(content.text));
  text->setName("tutorialText");
  text->setFont(textFont);
  text->setTextColor(kTextColor);
  text->setAlignment(LabelAlignment::Center);
  text->setNumberOfLines(0);
  page->addSubview(text);
  return page;
}

void TutorialScreen::buildLowerPart() {
  // Button size as shares of the screen. On 320×568 it is about 214×40, which makes the strip 68
  // high, starting at y 500.
  const Size button{screen_.width * 0.66875, screen_.height * 0.0704};
  const double stripHeight = button.height + 2 * kStripPadding;
  auto strip = std::make_shared<View>(Rect::make(0, screen_.height - stripHeight, screen_.width, stripHeight));
  strip->setName("tutorialButtonStrip");
  strip->setBackgroundColor(Color::white(1));
  strip->setShadow(LayerShadow{Color::black(), {0, -2}, 0.12, 6});
  view_->addSubview(strip);

  startButton_ = std::make_shared<Button>(
      Rect::make((screen_.width - button.width) / 2, kStripPadding, button.width, button.height));
  startButton_->setName("letsStart");
  startButton_->setTitle("LET'S START");
  startButton_->setTitleFont(Font{std::string(kButtonFace), 14});
  startButton_->setTitleColor(Color::white(1));
  startButton_->setBackgroundColor(kButtonColor);
  startButton_->setCornerRadius(7.5);
  // An empty close_ makes the tap do nothing.
  startButton_->setAction("closeTutorial", [this] {
    if (close_) close_();
  });
  strip->addSubview(startButton_);

  // The dots row is 15·2 + 7 = 37 wide. On a 320-wide screen the dots start at x 141.5, 156.5 and
  // 171.5, with their top at 500 − 18 − 7 = 475.
  const double dotsWidth = kDotSpacing * (kPageCount - 1) + kDotSide;
  const double dotsTop = strip->frame().minY() - kDotsAboveStrip - kDotSide;
  for (int i = 0; i < kPageCount; ++i) {
    auto dot = std::make_shared<View>(
        Rect::make((screen_.width - dotsWidth) / 2 + kDotSpacing * i, dotsTop, kDotSide, kDotSide));
    dot->setName("tutorialDot" + std::to_string(i + 1));
    dot->setCornerRadius(kDotSide / 2);
    // The dots go on view_, not strip_, so they stay in place while the pages slide.
    view_->addSubview(dot);
    dots_.push_back(dot);
  }
}

void TutorialScreen::showPage(int page) {
  page = std::clamp(page, 1, kPageCount);
  // If the clamped page is unchanged, there is no animation and no dot change, so a swipe past
  // either end does nothing.
  if (page == page_) return;
  page_ = page;
  // page_ is set before animate so the closure moves the strip to the new page; only x changes,
  // and the centre's y is kept.
  strip_->animate(queue_, AnimationTiming{kPageTurn, 0},
                  [this] { strip_->setCenter({strip_->bounds().width() / 2 - screen_.width * (page_ - 1),
                                              strip_->center().y}); });
  updateDots();
}

void TutorialScreen::updateDots() {
  for (std::size_t i = 0; i < dots_.size(); ++i)
    dots_[i]->setBackgroundColor(static_cast<int>(i) + 1 == page_ ? kDotSelected : kDotOther);
}

}  // namespace quorlith
