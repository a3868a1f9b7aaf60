#pragma once
// The first-run guides as the editor sees them, and the editor as the guides see it. The guides
// themselves (the three-page tutorial screen, the hint label and the interactive "Editing Layers"
// guide with its hand) live in the app shell, which the editor does not link: the editor holds a
// FirstRunGuides made by the FirstRunGuidesFactory the app hands it and implements
// FirstRunGuidesHost for the guides to cover its view and give its touches back.
//
// The editor keeps the counters and flags ("Tutorial", "ShowAnimatedInfoOnce", the pending guide)
// and decides when each guide is due; what is on screen, and how it moves, is the guides'.
//
//   std::unique_ptr<FirstRunGuides> guides = factory->makeFirstRunGuides(editor);
//   guides->showHint();  guides->startGuide();  guides->onScreen();   // "editing layers step 1"

#include <memory>
#include <string>

#include "platform/device/screen.h"
#include "platform/geometry/geometry.h"
#include "platform/runloop/main_queue.h"
#include "platform/view/view.h"

namespace quorlith {

// What the guides ask of the editor they cover.
class FirstRunGuidesHost {
 public:
  virtual ~FirstRunGuidesHost() = default;
  virtual MainQueue& mainQueue() = 0;
  virtual const Screen& screen() const = 0;
  // The editor's full-screen view; the guides lie in front of everything on it.
  virtual const std::shared_ptr<View>& guidesView() const = 0;
  // The bottom toolbar's frame in that view; the hint label sits above it.
  virtual Rect bottomToolbarFrame() const = 0;
  // The guide panel is in place: the editor's view takes touches again (they reach the guide).
  virtual void guidePanelInPlace() = 0;
  // The guide has gone: the layers take gestures again.
  virtual void guideDidEnd() = 0;
};

// The guides as the editor drives them.
class FirstRunGuides {
 public:
  // The hint label's tag; a placement that finds a view with it on screen postpones the guide.
  static constexpr int kHintTag = 94;

  virtual ~FirstRunGuides() = default;
  // The three-page tutorial screen over the editor, on its first page.
  virtual void presentTutorial() = 0;
  // The hint label: fades in, stays 6 s, fades out and goes. Nothing while one is up already.
  virtual void showHint() = 0;
  virtual bool isHintShowing() const = 0;
  // The interactive guide: its panel slides in from above and the first step starts; each tap
  // then advances it until it slides away and calls guideDidEnd().
  virtual void startGuide() = 0;
  // What the user sees of the guides, frontmost first: "tutorial page 2", "editing layers step 1",
  // "hint", or "" for nothing.
  virtual std::string onScreen() const = 0;
  // The editor's view changed size: the tutorial is laid out again on the page it shows, the hint
  // goes back above the toolbar, the guide's panel fills the view with its content centred.
  virtual void relayOut() = 0;
};

class FirstRunGuidesFactory {
 public:
  virtual ~FirstRunGuidesFactory() = default;
  virtual std::unique_ptr<FirstRunGuides> makeFirstRunGuides(FirstRunGuidesHost& host) = 0;
};

}  // namespace quorlith
