#pragma once
// TutorialScreen: the three-page introduction shown over the editor on its first openings. The
// upper part shows each page's background, a wireframe of the editor and an icon, and moves with
// the pages; the lower part (39.6 % of the height, white) keeps the page dots and "LET'S START"
// in place, which closes the screen on any page. A sideways swipe turns the page.
//
//   TutorialScreen tutorial(queue, editorView->bounds().size, [&] { tutorial.view()->removeFromSuperview(); });
//   editorView->addSubview(tutorial.view());  tutorial.showPage(2);

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/runloop/main_queue.h"
#include "platform/view/button.h"
#include "platform/view/image_view.h"
#include "platform/view/label.h"
#include "platform/view/view.h"

namespace quorlith {

struct TutorialPage {
  std::string_view title;
  std::string_view text;  // begins with a line break and breaks once more inside
};

// The pages, first to last.
const std::array<TutorialPage, 3>& tutorialPages();

class TutorialScreen {
 public:
  static constexpr int kPageCount = 3;
  static constexpr double kLowerPartShare = 0.396;
  static constexpr double kPageTurn = 0.35;
  // The fonts: the closest free geometric sans faces in black, bold and regular weights.
  static constexpr std::string_view kTitleFace = "Lato-Black";
  static constexpr std::string_view kTextFace = "Lato-Regular";
  static constexpr std::string_view kButtonFace = "Lato-Bold";

  // `close` runs when "LET'S START" is tapped; the owner takes the view away. It opens on `page`.
  TutorialScreen(MainQueue& queue, Size screen, std::function<void()> close, int page = 1);
  ~TutorialScreen();
  TutorialScreen(const TutorialScreen&) = delete;
  TutorialScreen& operator=(const TutorialScreen&) = delete;

  const std::shared_ptr<View>& view() const { return view_; }
  // 1 to 3.
  int page() const { return page_; }
  // Turns to that page (clamped), sliding the pictures and texts.
  void showPage(int page);
  void nextPage() { showPage(page_ + 1); }
  void previousPage() { showPage(page_ - 1); }
  const std::shared_ptr<Button>& startButton() const { return startButton_; }
  const std::vector<std::shared_ptr<View>>& pageDots() const { return dots_; }

 private:
  void buildPages();
  void buildLowerPart();
  std::shared_ptr<View> makePage(int number);
  void updateDots();

  MainQueue& queue_;
  Size screen_;
  std::function<void()> close_;
  std::shared_ptr<View> view_;
  std::shared_ptr<View> strip_;  // the pages side by side
  std::shared_ptr<Button> startButton_;
  std::vector<std::shared_ptr<View>> dots_;
  int page_ = 1;
};

}  // namespace quorlith
