#pragma once
// AppRoot: the window's root navigation stack. It holds the gallery as the root screen, presents
// the editor full screen over it and takes it away again, and keeps the drawn dialogs, the
// progress indicator and a top layer (the size preview) in front of everything. Between the
// screens and the dialogs lies the layer of the gallery's swipe hint, which dims the screens but
// never a dialog. It owns the app delegate, which it starts with launch(); the window and
// `quorlith play` both run on one.
//
// Before launch() there is no gallery: openNewProject/openProject then present the editor on the
// bare root, with the root itself hearing how it ended ("Project saved" shows on a save), as the
// editor's own scripts expect. After launch() they go through the gallery, which is then the
// editor's delegate. An editor's object is released once it has torn itself down and its screen
// has gone; the gallery then comes into view again and lists the projects anew.
//
// Failures of file writes can be injected (failWrites), so that a failing save can be tried by
// hand and in session scripts.
//
//   AppRoot root({queue, screen, defaults, picker, mail, urls, AppConfiguration::standard()});
//   root.launch();   router.setRoot(root.root());

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/app_configuration.h"
#include "app/app_delegate.h"
#include "app/app_screens.h"
#include "app/drawings_view_controller.h"
#include "content/camera_image_picker.h"
#include "core/project_file_system.h"
#include "editor/drawing_view_controller.h"
#include "editor/overlay_presenters.h"
#include "platform/defaults/user_defaults.h"
#include "platform/ui/desktop_activity_sheet.h"
#include "platform/ui/camera.h"
#include "platform/ui/desktop_document_menu.h"
#include "platform/ui/presenters.h"

namespace quorlith {

// Forwards to the real file system, or fails every file write with a given reason.
class InjectableFileSystem final : public ProjectFileSystem {
 public:
  void failWrites(std::optional<std::string> reason) { failure_ = std::move(reason); }
  Result<void> writeFile(const std::filesystem::path& file, std::span<const uint8_t> bytes) override;

 private:
  std::optional<std::string> failure_;
};

enum class EditorOutcome { Saved, Cancelled, Deleted };

struct AppRootServices {
  MainQueue& queue;
  Screen screen;
  UserDefaults& defaults;
  ImagePicker& picker;
  MailComposer& mail;
  UrlOpener& urls;
  AppConfiguration configuration{};
  std::filesystem::path resources{};  // empty: Paths::resources()
  // Where the share sheet and the PDF menu send things: with sinks, the root shows the desktop's
  // sheet and menu in its drawn dialogs; without (tests), recording ones stand in.
  std::optional<DesktopSinks> desktopSinks{};
  PrintPanelPresenter* printPanel = nullptr;  // null: a recording one
  // The device's camera: with one, the picker's camera source shows the root's capture screen
  // while the camera has a video input; null, as in tests, there is no camera.
  Camera* camera = nullptr;
};

class AppRoot final : public AppScreens, public GalleryNavigator, public MVDrawingViewControllerDelegate {
 public:
  static constexpr double kDismissDuration = 0.3;

  explicit AppRoot(AppRootServices services);
  ~AppRoot() override;
  AppRoot(const AppRoot&) = delete;
  AppRoot& operator=(const AppRoot&) = delete;

  const std::shared_ptr<View>& root() const { return root_; }
  const Screen& screen() const { return services_.screen; }
  OverlayAlertPresenter& alerts() { return alerts_; }
  OverlayProgressHud& hud() { return hud_; }
  InjectableFileSystem& files() { return files_; }
  UserDefaults& defaults() { return services_.defaults; }
  Presenters presenters();
  MVAppDelegate& appDelegate() { return *appDelegate_; }
  // The share sheet and the PDF menu when the root was given desktop sinks, else null.
  DesktopActivitySheet* desktopSheet() const { return desktopSheet_.get(); }
  DesktopDocumentMenu* desktopMenu() const { return desktopMenu_.get(); }
  // The stand-ins for the system screens the root was not given.
  RecordingPresenters& recordings() { return others_; }
  // The picker with the camera as its camera source, when the root was given a camera.
  CameraImagePicker* cameraPicker() const { return cameraPicker_.get(); }

  // The window changed size: the root, the dialogs, the HUD, the gallery and an open editor take
  // the new screen and lay themselves out again; the editor keeps its project, selection and
  // undo (app/app_root_relayout.cpp).
  void setScreen(const Screen& screen);

  // Runs the app delegate's launch: seeding, the layout (the gallery), the review counter.
  void launch();
  bool isLaunched() const { return gallery_ != nullptr; }
  MVDrawingsViewController* gallery() const { return gallery_.get(); }
  // The editor on screen, or null. One that has torn itself down stays until its screen has gone.
  MVDrawingViewController* editor() const { return editor_.get(); }

  // A new project of that many pixels, or a stored one at its flattened picture's size.
  Result<void> openNewProject(Size pixels);
  Result<void> openProject(const std::string& drawingID);

  // The window is about to close. With an editor whose project has unsaved changes, the user is
  // asked first ("Save", "Don't Save", "Cancel") and `closeWindow` runs once the window may go:
  // after a successful save, or at once for "Don't Save"; never for "Cancel" or a failed save.
  // Without anything unsaved it runs at once.
  void askBeforeClosingWindow(std::function<void()> closeWindow);

  // What the editors told the gallery (or the bare root) so far, oldest first.
  const std::vector<std::string>& galleryCalls() const;
  // Called once an editor's screen has gone, with how it ended and its project.
  std::function<void(EditorOutcome, const std::string& drawingID)> onEditorClosed;

  // --- AppScreens ---
  GalleryScreen* visibleGallery() override;
  MVDrawingViewController* visibleEditor() override;
  void showRootScreen(const std::string& layoutName) override;
  void makeKeyAndVisible() override;
  const std::string& layoutName() const { return layoutName_; }
  bool isKeyAndVisible() const { return keyAndVisible_; }

  // --- GalleryNavigator ---
  void presentEditor(std::shared_ptr<MVDrawingViewController> editor) override;
  void dismissEditor(MVDrawingViewController& editor, Animated animated) override;
  View& windowTopLayer() override { return *topLayer_; }
  View* hintLayer() override { return hints_.get(); }

  // --- The bare root as the editor's delegate (before launch) ---
  Size projectSize() const override { return projectSize_; }
  void viewControllerDidSaveDrawing(MVDrawingViewController& editor) override;
  void viewControllerDidCancelDrawing(MVDrawingViewController& editor) override;
  void viewControllerDidDeleteDrawing(MVDrawingViewController& editor) override;
  void dismissDrawingViewController(MVDrawingViewController& editor, Animated animated) override;

 private:
  Result<void> presentBare(std::optional<std::string> drawingID, Size pixels);
  // Drops the editor whose screen has gone (nothing when another one is open by then).
  void release(const MVDrawingViewController* which);
  bool editorIsOpen() const { return editor_ && !editor_->isTornDown(); }

  AppRootServices services_;
  std::shared_ptr<View> root_;
  std::shared_ptr<View> content_;
  std::shared_ptr<View> hints_;  // the gallery's swipe hint: over the screens, under the dialogs
  std::shared_ptr<View> topLayer_;
  OverlayAlertPresenter alerts_;
  OverlayProgressHud hud_;
  RecordingPresenters others_;
  std::unique_ptr<DesktopActivitySheet> desktopSheet_;
  std::unique_ptr<DesktopDocumentMenu> desktopMenu_;
  std::unique_ptr<CameraImagePicker> cameraPicker_;  // its layer: over the screens, under the HUD
  InjectableFileSystem files_;
  std::unique_ptr<MVAppDelegate> appDelegate_;
  std::unique_ptr<MVDrawingsViewController> gallery_;
  std::string layoutName_;
  bool keyAndVisible_ = false;

  std::shared_ptr<MVDrawingViewController> editor_;
  Size projectSize_;
  bool dismissing_ = false;
  bool slidOut_ = false;
  std::vector<std::string> bareCalls_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorlith
