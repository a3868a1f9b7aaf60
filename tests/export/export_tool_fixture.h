#pragma once
// A screen for the export tool to work for: an editor or a gallery on a chosen device, whose
// design is a picture the test sets, with recording presenters that answer the sheet, the
// document menu, the print panel and the album.
//
//   ExportToolFixture f(ExportScreenKind::Editor, "iphone6", Image::filled(1500, 2100, red, 2));
//   f.tool.pngShareDrawingTapped();  f.sheetPicture().pixelWidth();   // 1500

#include <memory>
#include <string>

#include "core/export_tools.h"
#include "export/export_tool.h"
#include "platform/ui/presenters.h"

namespace quorlith::testing {

class ExportToolHost final : public ExportHost {
 public:
  ExportToolHost(ExportScreenKind kind, const char* device, Image source)
      : kind(kind), screenProfile(*Screen::profile(device)), recording(queue),
        view(std::make_shared<View>(screenProfile.boundsRect())), source(std::move(source)) {
    // The editor shows its canvas at zoom 1 (pixels ÷ scale points); the gallery's flat picture
    // is at scale 1, so its frame is its pixel size.
    const double scale = kind == ExportScreenKind::Editor ? screenProfile.scale : 1;
    if (!this->source.isNull())
      frame = Rect::make(0, 0, this->source.pixelWidth() / scale, this->source.pixelHeight() / scale);
  }

  ExportScreenKind exportScreenKind() const override { return kind; }
  MainQueue& mainQueue() override { return queue; }
  const Screen& screen() const override { return screenProfile; }
  Presenters presenters() override { return recording.presenters(); }
  const std::shared_ptr<View>& hostView() const override { return view; }
  Result<Image> exportSourceImage() override {
    if (source.isNull()) return Error{"the project has no flat picture"};
    return source;
  }
  Rect displayedSourceFrame() const override { return frame; }
  Point shareMenuCentre() const override { return {screenProfile.bounds.width / 2, 400}; }
  PopoverAnchor activitySheetAnchor() const override { return {Rect::make(10, 20, 1, 1), ArrowDirection::Up}; }
  PopoverAnchor documentMenuAnchor() const override { return {Rect::make(30, 40, 1, 1)}; }
  void hideResizeBorder() override { ++borderHidden; }
  std::optional<PrintableCanvas> printableCanvas() override { return printable; }

  ExportScreenKind kind;
  MainQueue queue;
  Screen screenProfile;
  RecordingPresenters recording;
  std::shared_ptr<View> view;
  Image source;
  Rect frame;
  int borderHidden = 0;
  std::optional<PrintableCanvas> printable;  // none: the print-quality PDF is not offered
};

struct ExportToolFixture {
  ExportToolFixture(ExportScreenKind kind, const char* device, Image source)
      : host(kind, device, std::move(source)), tool(host) {}

  RecordingPresenters& shown() { return host.recording; }
  // The one picture of the share sheet showing now (the null image when none shows).
  Image sheetPicture() const {
    const ActivityRequest* sheet = host.recording.activitySheet.visible();
    if (!sheet || sheet->items.size() != 1) return {};
    const Image* picture = std::get_if<Image>(&sheet->items[0]);
    return picture ? *picture : Image();
  }

  ExportToolHost host;
  ExportTool tool;
};

}  // namespace quorlith::testing
