#pragma once
// AppStage: what the app shows until the gallery exists — a root view the size of the screen that
// holds the open editor, with the dialog and progress-indicator layers in front of it. It plays the
// gallery's part for the editor: it gives the project's size, hears how the editor ended ("Project
// saved" shows on a save) and takes the editor screen away when it closes. The window and
// `quorlith play` both run on one.
//
// Failures of file writes can be injected (failWrites), so that a failing save can be tried by
// hand and in session scripts.
//
//   AppStage stage(queue, screen, picker, defaults);
//   stage.openNewProject({1080, 1080});   router.setRoot(stage.root());

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/project_file_system.h"
#include "editor/drawing_view_controller.h"
#include "editor/overlay_presenters.h"
#include "platform/defaults/user_defaults.h"
#include "platform/ui/presenters.h"

namespace quorlith::cli {

// Forwards to the real file system, or fails every file write with a given reason.
class InjectableFileSystem final : public ProjectFileSystem {
 public:
  void failWrites(std::optional<std::string> reason) { failure_ = std::move(reason); }
  Result<void> writeFile(const std::filesystem::path& file, std::span<const uint8_t> bytes) override;

 private:
  std::optional<std::string> failure_;
};

enum class EditorOutcome { Saved, Cancelled, Deleted };

class AppStage final : public MVDrawingViewControllerDelegate {
 public:
  AppStage(MainQueue& queue, const Screen& screen, ImagePicker& picker, UserDefaults& defaults);
  ~AppStage() override;
  AppStage(const AppStage&) = delete;
  AppStage& operator=(const AppStage&) = delete;

  const std::shared_ptr<View>& root() const { return root_; }
  const Screen& screen() const { return screen_; }
  OverlayAlertPresenter& alerts() { return alerts_; }
  OverlayProgressHud& hud() { return hud_; }
  InjectableFileSystem& files() { return files_; }
  UserDefaults& defaults() { return defaults_; }

  // The open editor, or null. One that has torn itself down stays until its screen has gone.
  MVDrawingViewController* editor() const { return editor_.get(); }
  Result<void> openNewProject(Size pixels);
  // A stored project; its size is the size of its flattened picture.
  Result<void> openProject(const std::string& drawingID);

  // What the editor told the gallery, oldest first (the calls' names).
  const std::vector<std::string>& galleryCalls() const { return galleryCalls_; }
  // Called once an editor's screen has gone, with how it ended and its project.
  std::function<void(EditorOutcome, const std::string& drawingID)> onEditorClosed;

  // MVDrawingViewControllerDelegate
  Size projectSize() const override { return projectSize_; }
  void viewControllerDidSaveDrawing(MVDrawingViewController& editor) override;
  void viewControllerDidCancelDrawing(MVDrawingViewController& editor) override;
  void viewControllerDidDeleteDrawing(MVDrawingViewController& editor) override;
  void dismissDrawingViewController(MVDrawingViewController& editor, Animated animated) override;

 private:
  Result<void> present(std::optional<std::string> drawingID, Size pixels);
  // Drops the editor whose screen has gone (nothing when another one is open by then).
  void release(const MVDrawingViewController* which);

  MainQueue& queue_;
  Screen screen_;
  UserDefaults& defaults_;
  std::shared_ptr<View> root_;
  std::shared_ptr<View> content_;
  OverlayAlertPresenter alerts_;
  OverlayProgressHud hud_;
  RecordingPresenters others_;
  ImagePicker& picker_;
  InjectableFileSystem files_;
  std::shared_ptr<MVDrawingViewController> editor_;
  Size projectSize_;
  bool dismissing_ = false;
  bool slidOut_ = false;
  EditorOutcome outcome_ = EditorOutcome::Cancelled;
  std::string closingID_;
  std::vector<std::string> galleryCalls_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The size of a stored project: its flattened picture's, or nothing when that cannot be read.
std::optional<Size> storedProjectSize(const std::string& drawingID);

}  // namespace quorlith::cli
