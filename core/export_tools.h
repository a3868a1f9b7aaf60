#pragma once
// The export and share tools as a screen sees them, and the screen as the tools see them. The
// tools (flattening, PNG/JPEG/PDF, the custom size, printing, the photo album, the share ring,
// mail and the social targets) live in the export subsystem, which the editor does not link: a
// screen (the editor, or the gallery for a stored project) implements ExportHost and holds the
// ExportTools and ShareTools made by the ExportToolsFactory the app hands it.
//
// ExportTools carries the export state of its screen (the custom size, 0 × 0 when none is set)
// and the export operations; ShareTools opens the share ring, runs the tapped bubble (through
// the ExportTools it was made with) and mails the design.
//
//   std::unique_ptr<ExportTools> exports = factory->makeExportTools(editor);
//   std::unique_ptr<ShareTools> share = factory->makeShareTools(editor, *exports);
//   share->shareDrawingTapped();

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/color/color.h"
#include "platform/device/screen.h"
#include "platform/geometry/geometry.h"
#include "platform/image/image.h"
#include "platform/result/result.h"
#include "platform/runloop/main_queue.h"
#include "platform/ui/popover_anchor.h"
#include "platform/ui/presenters.h"
#include "platform/view/view.h"

namespace quorlith {

// Which screen exports: the editor (the open project, live from its canvas) or the gallery (a
// stored project, from its saved flat picture). Texts, caps and anchors differ between the two.
enum class ExportScreenKind { Editor, Gallery };

// The design as views, for the print-quality PDF that draws it as vectors.
struct PrintableCanvas {
  View* canvas = nullptr;           // the layers' container, drawn from its bounds
  std::optional<Color> background;  // the project's background colour (none: transparent)
  double pixelsPerPoint = 1;        // the project's pixels per canvas point
};

// What the tools ask of the screen they work for.
class ExportHost {
 public:
  virtual ~ExportHost() = default;
  virtual ExportScreenKind exportScreenKind() const = 0;
  virtual MainQueue& mainQueue() = 0;
  virtual const Screen& screen() const = 0;
  virtual Presenters presenters() = 0;
  // The screen's own view: the share ring, the editor's dimming overlay and the full-screen
  // preview are added to it, in front of everything.
  virtual const std::shared_ptr<View>& hostView() const = 0;
  // The design as one picture. Editor: the canvas flattened at the screen scale (its pixel size
  // is the project's). Gallery: the stored flat picture of the project being shared, at scale 1;
  // an error with the reason when it has none or it cannot be read.
  virtual Result<Image> exportSourceImage() = 0;
  // In points. Editor: the canvas view's frame as displayed now; gallery: the flat picture's
  // frame. The reference of the custom-size fields and of the PDF's picture resolution.
  virtual Rect displayedSourceFrame() const = 0;
  // Where the share ring opens, in hostView() coordinates (editor: the touch area's centre;
  // gallery: the carousel's centre across and its content line down).
  virtual Point shareMenuCentre() const = 0;
  // The tablet pop-over anchors of the activity sheet and of the PDF's document menu.
  virtual PopoverAnchor activitySheetAnchor() const = 0;
  virtual PopoverAnchor documentMenuAnchor() const = 0;
  // Editor: hides the selected layer's resize border. Gallery: nothing.
  virtual void hideResizeBorder() = 0;
  // Editor: its live canvas. Gallery: none (it has only the stored picture), so the print-quality
  // PDF is not offered there.
  virtual std::optional<PrintableCanvas> printableCanvas() { return std::nullopt; }
  // The source's size in pixels (the custom-size fields' placeholders). Editor: the project's
  // size; gallery: the flat picture's, whose frame is in pixels already (scale 1).
  virtual Size sourcePixelSize() const {
    const Rect frame = displayedSourceFrame();
    const double scale = exportScreenKind() == ExportScreenKind::Editor ? screen().scale : 1;
    return {frame.width() * scale, frame.height() * scale};
  }
};

// An operation of a tool that scripts and tests can call by name.
struct ExportToolAction {
  std::string name;
  std::string usage;  // empty for an action without arguments
  std::function<Result<void>(const std::vector<std::string>&)> run;
};

// The export operations of one screen.
class ExportTools {
 public:
  virtual ~ExportTools() = default;
  // The requested output size in pixels; width 0 means none is set and the source is used at its
  // own size.
  virtual unsigned customWidth() const = 0;
  virtual unsigned customHeight() const = 0;
  virtual void setCustomSize(unsigned width, unsigned height) = 0;
  // The share ring calls this before it handles a tapped bubble. The gallery sets the custom size
  // to its flat picture's size in points (pixels ÷ screen scale, truncated), so its plain exports
  // come out at the project's size in points; the editor does nothing.
  virtual void prepareShareChoice() {}

  virtual void pngShareDrawingTapped() = 0;
  virtual void shareJPGDrawingTapped() = 0;
  virtual void PdfSave() = 0;
  virtual void customSizeAction() = 0;
  virtual void exportWithNewSize() = 0;
  virtual void saveMenuActionAirprint() = 0;
  // Writes a picture to the photo album and shows the result in the progress indicator.
  virtual void saveToPhotoAlbum(const Image& picture) = 0;
  virtual std::vector<ExportToolAction> actions() = 0;
};

// What the share ring shows, for dumps and tests: the ring while it is open (centre in the host
// view's coordinates, radii in points, bubble identifiers clockwise from the top) and whether the
// full-screen preview is up.
struct ShareRingState {
  bool showing = false;
  Point centre{};
  double ringRadius = 0;
  double bubbleRadius = 0;
  std::vector<int> bubbles{};
  bool fullscreen = false;
};

// The share ring and the hand-offs of one screen.
class ShareTools {
 public:
  virtual ~ShareTools() = default;
  // Opens the share ring (the editor's Share entry and the gallery's share of a carousel item).
  virtual void shareDrawingTapped() = 0;
  virtual void closeShareBubble() = 0;
  virtual bool isShareMenuShowing() const = 0;
  // The editor's Email entry.
  virtual void saveMenuActionEmail() = 0;
  virtual std::vector<ExportToolAction> actions() = 0;
  virtual ShareRingState shareRingState() const { return {}; }
};

class ExportToolsFactory {
 public:
  virtual ~ExportToolsFactory() = default;
  virtual std::unique_ptr<ExportTools> makeExportTools(ExportHost& host) = 0;
  virtual std::unique_ptr<ShareTools> makeShareTools(ExportHost& host, ExportTools& exports) = 0;
};

}  // namespace quorlith
