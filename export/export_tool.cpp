/*
 * Carries out one screen's exports: each takes the host's design, may resample it to the custom
 * size, and passes it through a PNG or JPEG round trip before handing it to one of the host's
 * presenters (share sheet, photo album), with results reported in the HUD. The custom size in
 * customWidth_/customHeight_ is shared by every export and is cleared right after a share sheet is
 * presented, so it must be set before the export that should use it. Deferred work and presenter
 * callbacks hold only a weak pointer to alive_, so none of them runs on a destroyed tool.
 * actions() exposes the same operations by name for scripts.
 */
#include "export/export_tool.h"

#include "core/device_check.h"
#include "platform/log/log.h"
#include "platform/paths/paths.h"

namespace quorlith {

ExportTool::ExportTool(ExportHost& host) : host_(host) {}

// Queued callbacks see either an expired weak pointer or false here, and skip their work in both
// cases.
ExportTool::~ExportTool() { *alive_ = false; }

void ExportTool::later(double delay, std::function<void()> work) {
  // The weak pointer keeps the queue from extending the flag's life; work runs only while the tool
  // exists.
  host_.mainQueue().runAfter(delay, [alive = std::weak_ptr<bool>(alive_), work = std::move(work)] {
    if (auto held = alive.lock(); held && *held) work();
  });
}

bool ExportTool::isTablet() const { return CurrentDeviceCheck(host_.screen()).isTablet(); }

std::filesystem::path ExportTool::pdfPath() { return Paths::documents() / kExportedPdfName; }

void ExportTool::setCustomSize(unsigned width, unsigned height) {
  customWidth_ = width;
  customHeight_ = height;
}

void ExportTool::prepareShareChoice() {
  // The editor keeps whatever custom size is already set.
  if (isEditor()) return;
  // The gallery's plain exports come out at the project's size in points.
  const Size pixels = host_.sourcePixelSize();
  // A non-positive screen scale falls back to 1 to avoid dividing by zero; for example, 1200 × 900
  // pixels at scale 2 gives a custom size of 600 × 450.
  const double scale = host_.screen().scale > 0 ? host_.screen().scale : 1;
  setCustomSize(static_cast<unsigned>(pixels.width / scale), static_cast<unsigned>(pixels.height / scale));
}

// --- Sources ---

Result<Image> ExportTool::imagForBubbleShare() { return host_.exportSourceImage(); }

Result<Image> ExportTool::jpegImagForBubbleShare() {
  Result<Image> source = host_.exportSourceImage();
  // The host's error is passed on unchanged.
  if (!source) return source.error();
  return jpegRoundTrip(*source);
}

std::optional<Image> ExportTool::sourceOrReport(Result<Image> source) {
  if (source) return *source;
  reportFailure(source.error());
  return std::nullopt;
}

void ExportTool::reportFailure(const Error& error) {
  diagnostic("export: " + error.message);
  host_.presenters().hud.show(HudMessage::error("Nothing exported:\n" + error.message));
}

Image ExportTool::atCustomSize(const Image& picture) const {
  // A width of 0 means no custom size; if resampling fails, the picture goes out at its own size
  // instead.
  if (customWidth_ == 0) return picture;
  auto scaled = imageWithImageScaledToSize(picture, {double(customWidth_), double(customHeight_)}, AspectRatio::Keep);
  return scaled ? *scaled : picture;
}

// --- PNG and JPEG to the share sheet ---

void ExportTool::pngShareDrawingTapped() {
  auto source = sourceOrReport(host_.exportSourceImage());
  if (!source) return;
  Result<Image> png = pngRoundTrip(atCustomSize(*source));
  // A failed PNG round trip is reported in the same way as a missing source.
  if (!sourceOrReport(png)) return;
  shareDrawingWithActivityView(*png);
}

void ExportTool::shareJPGDrawingTapped() {
  auto jpeg = sourceOrReport(jpegImagForBubbleShare());
  if (!jpeg) return;
  // Without a custom size, the JPEG from jpegImagForBubbleShare is shared as it is, with no second
  // encoding.
  if (customWidth_ == 0) return shareDrawingWithActivityView(*jpeg);
  // Resampled, it is encoded once more, so that what the sheet saves is still a JPEG.
  Result<Image> resized = jpegRoundTrip(atCustomSize(*jpeg));
  if (!sourceOrReport(resized)) return;
  shareDrawingWithActivityView(*resized);
}

void ExportTool::shareDrawingWithActivityView(const Image& picture) {
  Presenters shown = host_.presenters();
  ActivityRequest request{.items = {picture}};
  // On a tablet, an open sheet is dismissed and the new one is anchored where the host asks.
  if (isTablet()) {
    shown.activitySheet.dismiss();  // one pop-over at a time
    request.anchor = host_.activitySheetAnchor();
  }
  // The success HUD appears only when the user completed the sheet and the tool still exists.
  request.completion = [this, alive = std::weak_ptr<bool>(alive_)](ActivityOutcome outcome) {
    auto held = alive.lock();
    if (!held || !*held || !outcome.completed) return;
    showHudResult(HudMessage::success("Image Exported"));
  };
  shown.activitySheet.present(std::move(request));
  // The size is cleared as soon as the sheet is presented, without waiting for its completion, so
  // the next export is at the design's own size.
  setCustomSize(0, 0);
}

// --- Results in the HUD ---

void ExportTool::placeGalleryHud() {
  ProgressHud& hud = host_.presenters().hud;
  HudAppearance look = hud.appearance();
  const double centre = host_.hostView()->bounds().height() / 2;
  // For example, a host view 800 high has centre 400; with the share menu's centre at y 300 the
  // offset is -2 × 100 = -200.
  look.verticalOffset = -2 * (centre - host_.shareMenuCentre().y);
  hud.setAppearance(look);
}

void ExportTool::showHudResult(HudMessage message) {
  ProgressHud& hud = host_.presenters().hud;
  // The gallery moves the HUD and leaves it there. The editor shows the message and, after
  // kHudLookRestoreDelay, puts back the look it had before.
  if (!isEditor()) {
    placeGalleryHud();
    hud.show(std::move(message));
    return;
  }
  const HudAppearance standard = hud.appearance();
  hud.show(std::move(message));
  // Because this goes through later, the restore is skipped if the tool is destroyed before the
  // delay ends.
  later(kHudLookRestoreDelay, [this, standard] { host_.presenters().hud.setAppearance(standard); });
}

// --- The photo album ---

void ExportTool::saveToPhotoAlbum(const Image& picture) {
  // The album's answer may arrive after the tool is gone, so the alive flag is checked first.
  host_.presenters().album.write(picture, [this, alive = std::weak_ptr<bool>(alive_)](Result<std::filesystem::path> saved) {
    auto held = alive.lock();
    if (!held || !*held) return;
    if (!saved) {
      diagnostic("export: the album refused the picture: " + saved.error().message);
      showHudResult(HudMessage::error("Image Cannot be saved. \n Go to Settings and allow Quorlith to access Photos"));
      return;
    }
    showHudResult(HudMessage::success("Image saved to Camera Roll"));
  });
}

// --- By name, for scripts ---

std::vector<ExportToolAction> ExportTool::actions() {
  // Wraps an action that takes no arguments: any arguments given are ignored and the result is
  // always success.
  auto plain = [](std::string name, std::function<void()> run) {
    return ExportToolAction{std::move(name), "", [run = std::move(run)](const std::vector<std::string>&) -> Result<void> {
                              run();
                              return {};
                            }};
  };
  std::vector<ExportToolAction> list = {
      plain("pngShareDrawingTapped", [this] { pngShareDrawingTapped(); }),
      plain("shareJPGDrawingTapped", [this] { shareJPGDrawingTapped(); }),
      plain("PdfSave", [this] { PdfSave(); }),
      plain("customSizeAction", [this] { customSizeAction(); }),
      plain("exportWithNewSize", [this] { exportWithNewSize(); }),
      plain("saveMenuActionAirprint", [this] { saveMenuActionAirprint(); }),
      plain("saveToPhotoAlbum", [this] {
        if (auto source = sourceOrReport(host_.exportSourceImage())) saveToPhotoAlbum(*source);
      }),
  };
  list.push_back({"setCustomSize:", "WIDTH HEIGHT", [this](const std::vector<std::string>& args) -> Result<void> {
                    // Each argument must be 1 to 6 decimal digits, so std::stoul cannot throw or
                    // overflow unsigned. "1200" is accepted and "12.5" is refused; "0 0" is
                    // accepted and clears the custom size.
                    if (args.size() != 2) return Error{"setCustomSize: takes a width and a height in pixels"};
                    for (const auto& arg : args)
                      if (arg.empty() || arg.find_first_not_of("0123456789") != std::string::npos || arg.size() > 6)
                        return Error{"setCustomSize: takes whole numbers of pixels, not \"" + arg + "\""};
                    setCustomSize(static_cast<unsigned>(std::stoul(args[0])), static_cast<unsigned>(std::stoul(args[1])));
                    return {};
                  }});
  return list;
}

}  // namespace quorlith
