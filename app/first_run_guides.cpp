/*
 * Owns one editor's first-run guides and makes each on request: the tutorial screen, the hint
 * label and the interactive guide. guidePicture loads pictures from the resources folder for them.
 * Each guide is added to the host's guides view, and the hint and the guide go under the tutorial
 * while it shows. A screen or guide that is still inside its own touch or completion is released
 * on the next turn of the main queue, not at once. A shared alive flag, cleared in the destructor,
 * makes the hint's pending fade completions do nothing once these guides are gone.
 */
#include "app/first_run_guides.h"

#include <filesystem>
#include <utility>
#include <system_error>

#include "app/guide_pictures.h"
#include "platform/log/log.h"
#include "platform/paths/paths.h"
#include "platform/view/label.h"

namespace quorlith {

std::optional<Image> guidePicture(std::string_view name) {
  std::filesystem::path file = Paths::resources() / std::string(name);
  // A name such as handIcon becomes handIcon.png; a name that already has an extension is used as
  // it is.
  if (!file.has_extension()) file += ".png";
  // The error_code form keeps is_regular_file from throwing: a missing or unreadable path simply
  // yields nullopt, with no diagnostic.
  std::error_code missing;
  if (!std::filesystem::is_regular_file(file, missing)) return std::nullopt;
  auto picture = Image::decodeFile(file);
  // A diagnostic is written only for a file that exists but fails to decode.
  if (!picture) {
    diagnostic("first-run guides: cannot read " + file.string() + ": " + picture.error().message);
    return std::nullopt;
  }
  return *picture;
}

AppFirstRunGuides::AppFirstRunGuides(FirstRunGuidesHost& host) : host_(host) {}

AppFirstRunGuides::~AppFirstRunGuides() {
  *alive_ = false;
  if (hint_) hint_->removeFromSuperview();
  if (tutorial_) tutorial_->view()->removeFromSuperview();
}

void AppFirstRunGuides::presentTutorial() {
  // A second request while the tutorial is up does nothing.
  if (tutorial_) return;
  const std::shared_ptr<View>& editor = host_.guidesView();
  tutorial_ = std::make_unique<TutorialScreen>(host_.mainQueue(), editor->bounds().size, [this] { closeTutorial(); });
  editor->addSubview(tutorial_->view());
  diagnostic("Tutorial offered");
}

void AppFirstRunGuides::closeTutorial() {
  if (!tutorial_) return;
  tutorial_->view()->removeFromSuperview();
  // The button that asked is still answering its touch: the screen goes on the next turn.
  dropLater(std::move(tutorial_));
}

void AppFirstRunGuides::dropLater(std::unique_ptr<TutorialScreen> tutorial) {
  // Moving the screen into a shared_ptr held by the queued lambda keeps it alive for as long as
  // the queue holds that task.
  host_.mainQueue().runNextTurn([held = std::shared_ptr<TutorialScreen>(std::move(tutorial))] {});
}

void AppFirstRunGuides::showHint() {
  // A hint that has left its superview by any path counts as not showing, so a new one can be
  // made.
  if (isHintShowing()) return;
  auto label = std::make_shared<Label>(hintFrame(), "Tap to activate different layers \n or tap and hold to draw");
  label->setName("infoBubble");
  label->setTag(kHintTag);
  label->setNumberOfLines(2);
  label->setAlignment(LabelAlignment::Center);
  label->setTextColor(Color::white(1));
  label->setFont(Font{"Helvetica", 15});
  label->setBackgroundColor(Color::black().withAlpha(0.55));
  label->setCornerRadius(5);
  label->setClipsToBounds(true);
  // The label starts transparent; the first animation below fades it in.
  label->setAlpha(0);
  addUnderTutorial(label);
  hint_ = label;
  // In over 0.3 s, 6 s on screen, out over 0.3 s, then gone.
  MainQueue& queue = host_.mainQueue();
  // Weak pointers let each completion tell whether these guides or the label have gone, and stop
  // if either has.
  std::weak_ptr<bool> alive = alive_;
  std::weak_ptr<View> shown = label;
  auto gone = [this, alive, shown](Finished) {
    auto flag = alive.lock();
    auto view = shown.lock();
    if (!flag || !*flag || !view) return;
    view->removeFromSuperview();
    // Only cleared if hint_ still names this label, so a newer hint is not forgotten.
    if (hint_ == view) hint_.reset();
  };
  auto fadeOut = [&queue, alive, shown, gone](Finished) {
    auto flag = alive.lock();
    auto view = shown.lock();
    if (!flag || !*flag || !view) return;
    // Both completions capture the queue by reference, so the host's main queue must outlive the
    // pending fades.
    view->animate(queue, AnimationTiming{kHintFade, kHintStay}, [&] { view->setAlpha(0); }, gone);
  };
  label->animate(queue, AnimationTiming{kHintFade, 0}, [&] { label->setAlpha(1); }, fadeOut);
}

// The tutorial is a screen of its own over the editor: what comes while it shows lies under it.
void AppFirstRunGuides::addUnderTutorial(const std::shared_ptr<View>& view) {
  const std::shared_ptr<View>& editor = host_.guidesView();
  // Inserting below the tutorial keeps the tutorial as the topmost of these views.
  if (tutorial_)
    editor->insertSubviewBelow(view, *tutorial_->view());
  else
    editor->addSubview(view);
}

// Centred across the editor, its bottom 50 points above the toolbar.
Rect AppFirstRunGuides::hintFrame() const {
  const Rect toolbar = host_.bottomToolbarFrame();
  // Example: an editor 768 wide with its toolbar at y 960 gives x = (768 − 250) / 2 = 259 and y =
  // 960 − 50 − 60 = 850.
  return Rect::make((host_.guidesView()->bounds().width() - kHintSize.width) / 2,
                    toolbar.minY() - kHintAboveToolbar - kHintSize.height, kHintSize.width, kHintSize.height);
}

bool AppFirstRunGuides::isHintShowing() const { return hint_ && hint_->superview(); }

void AppFirstRunGuides::startGuide() {
  // A guide still on screen is not restarted; one that reached Gone may be replaced.
  if (guide_ && guide_->step() != FirstRunGuide::Step::Gone) return;
  const std::shared_ptr<View>& editor = host_.guidesView();
  guide_ = std::make_unique<FirstRunGuide>(
      host_.mainQueue(), editor->bounds().size, [this] { host_.guidePanelInPlace(); },
      [this] {
        host_.guideDidEnd();
        // The guide is inside its own completion: it goes on the next turn.
        host_.mainQueue().runNextTurn(
            [held = std::shared_ptr<FirstRunGuide>(std::move(guide_))] {});
      });
  addUnderTutorial(guide_->view());
  guide_->start();
}

void AppFirstRunGuides::relayOut() {
  const std::shared_ptr<View>& editor = host_.guidesView();
  const Size size = editor->bounds().size;
  // A tutorial is only rebuilt when its size no longer matches; the new one keeps the current page
  // and is placed above the old one before the old one is removed.
  if (tutorial_ && tutorial_->view()->bounds().size != size) {
    auto relaid = std::make_unique<TutorialScreen>(host_.mainQueue(), size, [this] { closeTutorial(); },
                                                   tutorial_->page());
    editor->insertSubviewAbove(relaid->view(), *tutorial_->view());
    tutorial_->view()->removeFromSuperview();
    dropLater(std::exchange(tutorial_, std::move(relaid)));
  }
  // The hint is moved rather than rebuilt, so its running fades go on.
  if (isHintShowing()) hint_->setFrame(hintFrame());
  if (guide_) guide_->setScreen(size);
}

std::string AppFirstRunGuides::onScreen() const {
  // The tutorial takes precedence over the guide, and the guide over the hint; a guide in Gone
  // falls through to the hint check, and an empty string means nothing is showing.
  if (tutorial_) return "tutorial page " + std::to_string(tutorial_->page());
  if (guide_) {
    switch (guide_->step()) {
      case FirstRunGuide::Step::SlidingIn: return "editing layers sliding in";
      case FirstRunGuide::Step::TapToSelect: return "editing layers step 1";
      case FirstRunGuide::Step::MoveWithFingers: return "editing layers step 2";
      case FirstRunGuide::Step::SlidingOut: return "editing layers sliding out";
      case FirstRunGuide::Step::Gone: break;
    }
  }
  if (isHintShowing()) return "hint";
  return "";
}

namespace {

class AppFirstRunGuidesFactory final : public FirstRunGuidesFactory {
 public:
  std::unique_ptr<FirstRunGuides> makeFirstRunGuides(FirstRunGuidesHost& host) override {
    return std::make_unique<AppFirstRunGuides>(host);
  }
};

}  // namespace

FirstRunGuidesFactory& firstRunGuidesFactory() {
  // A function-local static: one factory, built on the first call and shared by every caller.
  static AppFirstRunGuidesFactory factory;
  return factory;
}

}  // namespace quorlith
