#pragma once
// Photo import: asks where a picture should come from (camera, photo library or map), runs the
// image picker, fits the photo to the canvas and makes it a picture layer by the same layer rules
// as every other source. The editor owns one and gives it a PhotoImportHost: its layer stack,
// presenters and viewport.
//
// The photo is fitted into the canvas's pixels keeping its proportions, trimmed of the empty
// bands, and shown as high as the canvas's shorter side, centred on the canvas. The placement is
// undoable (undo parks the layer) and, when the canvas is zoomed in, lands in the visible part.
// A dropped picture is centred where it was dropped instead. A picture more than 20 : 1 would
// make a layer dozens of canvases long; it is shrunk so that no side of its layer exceeds four
// canvas lengths (widths for its width, heights for its height).
//
//   PhotoImport import(editor);
//   import.showImportPrompt();   // "Photo Library" → picker → imagePickerDidFinishPicking(photo)

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "core/layer_stack.h"
#include "platform/geometry/geometry.h"
#include "platform/image/image.h"
#include "platform/runloop/main_queue.h"
#include "platform/ui/alert.h"
#include "platform/ui/image_picker.h"

namespace quorlith {

// What the import needs of the editor.
class PhotoImportHost {
 public:
  virtual ~PhotoImportHost() = default;
  virtual LayerStack& layerStack() = 0;
  virtual AlertPresenter& alertPresenter() = 0;
  virtual ImagePicker& imagePicker() = 0;
  virtual MainQueue& mainQueue() = 0;
  virtual bool isTablet() const = 0;
  // The middle of the canvas, where new pictures are centred.
  virtual Point centreForNewPictures() const = 0;
  // Whether the canvas is zoomed in beyond the zoom it opened with, and which part of it (in
  // canvas points) the screen shows.
  virtual bool isZoomedInBeyondOpening() const = 0;
  virtual Rect visibleCanvasRect() const = 0;
  // Layer manipulation on: the new layer can be moved, scaled and turned at once.
  virtual void setUpGestures() = 0;
  // The map snapshot import.
  virtual void showMapImport() = 0;
  // After a placement: starts the pending first-run guide unless its hint is on screen, and says
  // whether it did (the guide then takes the touches, so the gestures are left as they are).
  virtual bool startFirstRunGuideAfterPhoto() { return false; }
};

// Fits the picture into a transparent `target` bitmap (pixels, scale 1), centred and keeping its
// proportions. Nothing when either size is empty.
std::optional<Image> imageByScalingProportionallyToSize(const Image& picture, Size target);

// The layer size of a trimmed picture cw × ch on a canvas: as high as the canvas's shorter side,
// its width in proportion; a picture more than 20 : 1 shrunk to four canvas lengths at most.
Size layerSizeForPicture(Size trimmed, Size canvas);

// Where a new layer centred at `centre` goes when the canvas is zoomed in: the middle of the
// visible part, moving only y when that part starts at x 0 but not at y 0, and only x when it
// starts at y 0.
Point centreInVisiblePart(Point centre, const Rect& visible);

class PhotoImport {
 public:
  explicit PhotoImport(PhotoImportHost& host);
  ~PhotoImport();
  PhotoImport(const PhotoImport&) = delete;
  PhotoImport& operator=(const PhotoImport&) = delete;

  // Logs the request and shows the source prompt.
  void importAction();
  void showImportPrompt();
  void showCameraPrompt();
  void showPhotoPrompt();
  void imagePickerDidFinishPicking(const Image& photo);
  // Places a picture as a picked photo is placed; centred on `centre` (canvas points) when given.
  void placePicture(const Image& photo, std::optional<Point> centre);
  void imagePickerDidCancel();
  // Where a file chosen in a picker that hands over files goes, instead of being decoded by the
  // picker on the main thread: the editor's PictureFileImport, as a dropped file does.
  void setPickedFileImport(std::function<void(const std::filesystem::path&)> import);

 private:
  PickerRequest request(PickerSource source);
  void later(std::function<void()> work);

  PhotoImportHost& host_;
  std::function<void(const std::filesystem::path&)> pickedFileImport_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorlith
