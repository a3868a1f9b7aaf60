#pragma once
// The effects screen as the editor sees it, and the editor as the screen sees it. The screen (the
// question, the strip of effects, the sliders and the preview) lives in the effects subsystem,
// which the editor does not link: the editor writes the two hand-over pictures and the project
// size in points, asks the EffectsScreenFactory the app hands it for a screen, shows its view over
// everything, and hears the outcome through EffectsScreenHost: a whole-project picture, a
// current-layer picture, or nothing (Cancel). Either way the screen then asks to be closed.
//
//   std::unique_ptr<EffectsScreen> screen = factory->makeEffectsScreen(editor);
//   editor.view()->addSubview(screen->view());  screen->viewDidLoad();

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/defaults/user_defaults.h"
#include "platform/device/screen.h"
#include "platform/image/image.h"
#include "platform/result/result.h"
#include "platform/runloop/main_queue.h"
#include "platform/view/view.h"

namespace quorlith {

// The hand-over between the editor and the effects screen: two pictures in the documents folder
// and the canvas size in points as two integer preferences.
namespace EffectsHandOver {
inline constexpr std::string_view kProjectPreview = "projectPreview.png";
inline constexpr std::string_view kLayerPreview = "layerPreview.png";
inline constexpr std::string_view kProjectSizeWidth = "projectSizeWidth";
inline constexpr std::string_view kProjectSizeHeight = "projectSizeHeight";
}  // namespace EffectsHandOver

// What the effects screen asks of the editor that opened it.
class EffectsScreenHost {
 public:
  virtual ~EffectsScreenHost() = default;
  virtual MainQueue& mainQueue() = 0;
  virtual const Screen& screen() const = 0;
  virtual UserDefaults& userDefaults() = 0;
  // Done after All layers: the filtered (or untouched) flattened project.
  virtual void viewControllerWithProjectImageDismissed(const Image& picture) = 0;
  // Done after Current layer: the filtered picture of the active layer on the canvas.
  virtual void viewControllerWithActiveImageDismissed(const Image& picture) = 0;
  // Done or Cancel has closed the screen (after its animation): the host takes its view away and
  // lets go of it. Called last; the screen must not be touched afterwards.
  virtual void effectsScreenDidClose() = 0;
};

// An operation of the screen that scripts and tests can call by name.
struct EffectsScreenAction {
  std::string name;
  std::string usage;  // empty for an action without arguments
  std::function<Result<void>(const std::vector<std::string>&)> run;
};

// What the screen shows, for dumps and tests.
struct EffectsScreenState {
  enum class Phase { Asking, Editing, Closed };
  Phase phase = Phase::Asking;
  bool editWholeProject = false;
  std::string imageName;
  std::optional<std::string> selectedFilter;  // the entry's name
  std::vector<std::pair<std::string, float>> sliders;  // the selected entry's, by name
  std::size_t entries = 0;
  std::size_t thumbnailsMade = 0;
};

class EffectsScreen {
 public:
  virtual ~EffectsScreen() = default;
  // The full-screen view; the host adds it in front of everything before viewDidLoad.
  virtual const std::shared_ptr<View>& view() const = 0;
  // Reads "layerPreview.png", shows the question.
  virtual void viewDidLoad() = 0;
  // The host's screen() changed size (a desktop window resized): the views take their places for
  // it, keeping the answer, the effect, its sliders and the preview.
  virtual void relayOut() = 0;
  virtual EffectsScreenState state() const = 0;
  virtual std::vector<EffectsScreenAction> actions() = 0;
};

class EffectsScreenFactory {
 public:
  virtual ~EffectsScreenFactory() = default;
  virtual std::unique_ptr<EffectsScreen> makeEffectsScreen(EffectsScreenHost& host) = 0;
};

}  // namespace quorlith
