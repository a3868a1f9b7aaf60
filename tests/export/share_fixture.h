/*
 * Fakes of an export host and its export tools, wired to ShareTargets so the share ring can be
 * tested without an editor or a gallery. FakeExportHost answers with fixed geometry, a source
 * picture the test can replace, and RecordingPresenters running on its own MainQueue.
 * FakeExportTools stores the custom size and appends each operation's name to calls, in order.
 * ShareFixture builds the host and tools before the ShareTargets that take them, then routes
 * touches to the host's view.
 */
#pragma once
// Stand-ins for a screen and its export tools, so the share ring can be driven without an editor
// or a gallery: the host records what it was asked, the tools record which operations ran.

#include <memory>
#include <string>
#include <vector>

#include "core/export_tools.h"
#include "export/share_targets.h"
#include "platform/gestures/gesture_router.h"
#include "platform/gestures/touch_injector.h"
#include "platform/ui/presenters.h"

namespace quorlith::testing {

class FakeExportHost final : public ExportHost {
 public:
  // Members are initialised in declaration order. The queue must precede recording, and
  // screenProfile must precede view; reordering the fields would hand them uninitialised members.
  FakeExportHost(ExportScreenKind kind, const char* device)
      : kind(kind), screenProfile(*Screen::profile(device)), recording(queue),
        view(std::make_shared<View>(screenProfile.boundsRect())) {}

  ExportScreenKind exportScreenKind() const override { return kind; }
  MainQueue& mainQueue() override { return queue; }
  const Screen& screen() const override { return screenProfile; }
  Presenters presenters() override { return recording.presenters(); }
  const std::shared_ptr<View>& hostView() const override { return view; }
  Result<Image> exportSourceImage() override {
    // Setting source to the null image makes every export take the "no flat picture" error path.
    if (source.isNull()) return Error{"no flat picture"};
    return source;
  }
  // The frame is fixed whatever the source picture is.
  Rect displayedSourceFrame() const override { return Rect::make(0, 0, 300, 300); }
  Point shareMenuCentre() const override { return centre; }
  PopoverAnchor activitySheetAnchor() const override { return {}; }
  PopoverAnchor documentMenuAnchor() const override { return {}; }
  void hideResizeBorder() override { ++borderHidden; }

  ExportScreenKind kind;
  MainQueue queue;
  Screen screenProfile;
  RecordingPresenters recording;
  std::shared_ptr<View> view;
  // The default source is 600 × 400 pixels at scale 2.
  Image source = Image::filled(600, 400, Color::fromRGB(0x336699), 2);
  Point centre{187.5, 333.5};
  int borderHidden = 0;
};

class FakeExportTools final : public ExportTools {
 public:
  unsigned customWidth() const override { return width; }
  unsigned customHeight() const override { return height; }
  // The comma expression assigns both sides in one statement.
  void setCustomSize(unsigned w, unsigned h) override { width = w, height = h; }
  void prepareShareChoice() override { calls.push_back("prepareShareChoice"); }
  void pngShareDrawingTapped() override { calls.push_back("pngShareDrawingTapped"); }
  void shareJPGDrawingTapped() override { calls.push_back("shareJPGDrawingTapped"); }
  void PdfSave() override { calls.push_back("PdfSave"); }
  void customSizeAction() override { calls.push_back("customSizeAction"); }
  void exportWithNewSize() override { calls.push_back("exportWithNewSize"); }
  void saveMenuActionAirprint() override { calls.push_back("saveMenuActionAirprint"); }
  // Keeps the picture it was handed so tests can inspect what the ring saved.
  void saveToPhotoAlbum(const Image& picture) override {
    calls.push_back("saveToPhotoAlbum");
    saved = picture;
  }
  // Returns no actions.
  std::vector<ExportToolAction> actions() override { return {}; }

  unsigned width = 0, height = 0;
  std::vector<std::string> calls;
  Image saved;
};

// A screen with its share ring, and fingers on the screen's view.
struct ShareFixture {
  // host and exports are declared before share, so they exist when ShareTargets is built from
  // them. The router is built over the host's queue and view.
  explicit ShareFixture(ExportScreenKind kind = ExportScreenKind::Editor, const char* device = "iphone6")
      : host(kind, device), share(host, exports), router(host.queue, host.view), fingers(router) {}

  // The subviews of the host's view with that name.
  std::size_t countNamed(const std::string& name) const {
    std::size_t n = 0;
    // Only direct subviews are counted, not deeper descendants.
    for (const auto& v : host.view->subviews()) n += v->name() == name ? 1 : 0;
    return n;
  }

  FakeExportHost host;
  FakeExportTools exports;
  ShareTargets share;
  GestureRouter router;
  TouchInjector fingers;
};

}  // namespace quorlith::testing
