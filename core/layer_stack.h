#pragma once
// LayerStack: the layers of the open project and every operation that adds, removes, reorders or
// looks up layers. The editor owns one while a project is open and keeps these operations'
// names; the stack places picture views and labels in the two canvas views it is given and calls
// its host for the resize border, tap recognisers and undo.
//
// `layers` runs front to back: index 0 is the frontmost layer, and the canvas shows the picture
// views in reverse list order. `labels` holds the labels of text layers, newest first; a label
// belongs to the layer whose picture view has exactly its centre. A layer whose picture view sits
// at the parking point (4400, 4400) counts as deleted: deletion and undo park layers there
// instead of removing them; the first move after an undo takes parked picture views off the
// canvas, and a picture view that an undo or redo moves away from the parking point goes back on
// it (`returnToCanvas`), so the canvas always shows every layer that is not parked. Deferred steps
// run on the main queue given at construction and are cancelled when the stack goes away.
// Everything runs on the main thread.
//
//   LayerStack stack(canvas, container, screen.scale, queue, editor);
//   stack.activeTabName = "Wallpaper";  stack.reuseOrAddLayer();  stack.addPicture(picture, PictureSource::Catalogue);

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/drawing_layer.h"
#include "core/layer_stack_host.h"
#include "core/sticker_label.h"
#include "platform/image/image.h"
#include "platform/runloop/main_queue.h"
#include "platform/view/image_view.h"

namespace quorlith {

// Where a new picture comes from: it decides the margin around the trimmed picture and whether
// the picture stays where it was drawn or is fitted to the canvas.
enum class PictureSource { Catalogue, Photo, MapSnapshot, FreehandDrawing, EffectResult };

// Which kind of new layer the reuse-or-add rule adds when it cannot reuse the active one.
enum class NewLayerKind { Standard, Vector };

class LayerStack {
 public:
  static constexpr Point kParkingPoint{4400, 4400};

  LayerStack(std::shared_ptr<View> layerContainerViewMain, std::shared_ptr<View> layerContainerView,
             double screenScale, MainQueue& queue, LayerStackHost& host);
  ~LayerStack();
  LayerStack(const LayerStack&) = delete;
  LayerStack& operator=(const LayerStack&) = delete;

  // --- State (the editor reads and writes these directly) ---
  std::vector<std::shared_ptr<MVDrawingLayer>> layers;
  std::vector<std::shared_ptr<StickerLabelBase>> labels;
  long activeLayerIndex = 0;
  long insertionInteger = 0;
  bool areThereAnyWallpapers = false;
  Point deletedUndoLayerCenterPoint = kParkingPoint;
  bool setUpBackgroundColor = false;
  std::shared_ptr<StickerLabelBase> currentlyEditingLabel;
  std::string activeTabName;  // "", "Wallpaper", "Brand", "Vector", "Text" or "Save"
  bool didUserMakeChanges = false;
  bool isUserTriggeringUndo = false;
  // The canvas surface (its background is the project background colour) and the view in front
  // of it that holds the picture views and labels and clips to its bounds.
  std::shared_ptr<View> layerContainerViewMain;
  std::shared_ptr<View> layerContainerView;
  // The open project's folder: a new picture view takes its geometry from the layer-state record
  // found there, if any. Empty for a project that has no folder yet.
  std::filesystem::path projectFolder;
  // Makes the labels of text layers when a project opens; without one, labels are skipped.
  StickerLabelFactory* labelFactory = nullptr;

  double screenScale() const { return screenScale_; }
  MainQueue& queue() const { return queue_; }
  LayerStackHost& host() const { return host_; }

  // --- Operations ---
  void initializeLayers();
  // A new empty layer in front, active; a wallpaper then moves behind other content.
  void addNewLayer();
  // The same without the wallpaper rule and without showing the resize border.
  void addNewLayerVector();
  void initializeNewLayer(MVDrawingLayer& layer);
  // Problems with the layer's record, if any, are added to `notes`.
  void setupImageViewForLayer(MVDrawingLayer& layer, std::vector<std::string>* notes = nullptr);
  void setupLayerVisibility(MVDrawingLayer& layer);
  // The active layer and its picture view; null when there are no layers.
  std::shared_ptr<MVDrawingLayer> activeLayer() const;
  std::shared_ptr<ImageView> activeImageView() const;
  void removeActiveLayer();
  void checkIfAnyLayerPresent();
  void sendLayerFront();
  void sendLayerBack();
  void sendLayerBackOnIndex(long target);
  void deleteLayersOnDeleteLocation();
  // A layer's picture view that was taken off the canvas while parked goes back to its place in
  // the view order: behind the nearest layer in front of it that is on the canvas. Other views,
  // and views already on the canvas, are left alone.
  void returnToCanvas(const std::shared_ptr<View>& view);
  void updateLayerTapGestures();

  // The reuse-or-add rule: reuses the active layer when it is empty and not a text layer
  // (renaming it after the open tab), else adds a new one in front.
  void reuseOrAddLayer(NewLayerKind kind = NewLayerKind::Standard);
  // The add-picture procedure on the active layer: trims the picture (with the source's margin),
  // places it where it was drawn or fitted to the canvas, registers the placement for undo and
  // refreshes the border and tap recognisers.
  void addPicture(const Image& picture, PictureSource source);
  // Registers the active picture view's placement as undoable: undo parks it.
  void registerPlacementForUndo();
  // A text layer: a new "Text" layer in front and its label centred on the canvas, newest in
  // `labels`, in front of every canvas view and being edited.
  void addTextLayer(std::shared_ptr<StickerLabelBase> label);

  // Labels whose centre equals the view's centre exactly.
  std::vector<std::shared_ptr<StickerLabelBase>> labelsPairedWith(const View& pictureView) const;
  // The layer's index, or -1.
  long indexOfLayer(const MVDrawingLayer& layer) const;
  // When the editor closes: every picture view and label leaves the canvas, the lists empty.
  void tearDown();
  // Runs `work` after `delay` seconds unless the stack has gone away by then.
  void runLater(double delay, std::function<void()> work);

 private:
  bool activeIndexValid() const;
  long positionInCanvas(const View& view) const;
  void moveInCanvas(const View& view, long position);
  void moveEditedLabelsTo(const View& pictureView, long position);

  double screenScale_;
  MainQueue& queue_;
  LayerStackHost& host_;
  std::vector<Timer> timers_;
};

// The kind a new layer takes from the open tab ("Text" only when `textAllowed`).
std::string layerKindForTab(std::string_view activeTabName, bool textAllowed);

}  // namespace quorlith
