#pragma once
// The app's first-run guides over an editor: the tutorial screen, the hint label and the
// interactive guide, each made when it is due and dropped when it has gone. The factory is what
// the app hands every editor it opens.
//
//   EditorServices services{…, &firstRunGuidesFactory()};
//   // the editor: guides_ = services.firstRunGuidesFactory->makeFirstRunGuides(*this);

#include <memory>

#include "app/first_run_guide.h"
#include "app/tutorial_screen.h"
#include "core/first_run_guides.h"

namespace quorlith {

class AppFirstRunGuides final : public FirstRunGuides {
 public:
  static constexpr Size kHintSize{250, 60};
  static constexpr double kHintFade = 0.3;
  static constexpr double kHintStay = 6.0;
  static constexpr double kHintAboveToolbar = 50;

  explicit AppFirstRunGuides(FirstRunGuidesHost& host);
  ~AppFirstRunGuides() override;

  void presentTutorial() override;
  void showHint() override;
  bool isHintShowing() const override;
  void startGuide() override;
  std::string onScreen() const override;
  void relayOut() override;

  // The tutorial or the guide lies over the whole editor (the hint does not).
  bool coversEditor() const { return tutorial_ || guide_; }
  // "LET'S START": the tutorial goes. Nothing when it is not up.
  void closeTutorial();
  TutorialScreen* tutorial() const { return tutorial_.get(); }
  FirstRunGuide* guide() const { return guide_.get(); }
  const std::shared_ptr<View>& hint() const { return hint_; }

 private:
  Rect hintFrame() const;
  void addUnderTutorial(const std::shared_ptr<View>& view);
  void dropLater(std::unique_ptr<TutorialScreen> tutorial);

  FirstRunGuidesHost& host_;
  std::unique_ptr<TutorialScreen> tutorial_;
  std::unique_ptr<FirstRunGuide> guide_;
  std::shared_ptr<View> hint_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The factory every editor the app opens is given.
FirstRunGuidesFactory& firstRunGuidesFactory();

}  // namespace quorlith
