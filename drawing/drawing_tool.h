#pragma once
// MVDrawingTool and MVBrushTool: the tools that paint a stroke into a layer's picture view.
//
// A stroke is drawn into a stroke view lying over the target picture view and merged into the
// target when the finger lifts (the tools are double-buffered). The brush stamps its stamp
// picture, tinted with the brush colour and prepared once per stroke at twice the brush size, at
// every reported finger position (one stamp each, nothing in between, so fast moves leave gaps),
// each stamp drawn opaque into the stroke at the brush size. The stroke view shows the stroke at
// the stroke opacity, and the merge draws it into the target at that opacity, so overlapping
// stamps of one stroke never build up opacity.
//
// A stamp touches only the pixels under it and the merge only the stroke's drawn box: a stroke
// costs the same on a small canvas and a large one. A target without a picture (every stroke the
// editor starts) gets just that box as its picture, its frame shrunk to it; a target that already
// shows a picture gets the stroke drawn over the whole of it.
//
//   MVBrushTool brush("Brush", screen.scale, {defaults, Paths::resources()}, [] {});
//   brush.touchBegan(touch, layerView, settings);  brush.touchMoved(next);  brush.touchEnded(last);

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "drawing/stroke_picture.h"
#include "drawing/tool_settings.h"
#include "platform/defaults/user_defaults.h"
#include "platform/gestures/touch.h"
#include "platform/image/image.h"
#include "platform/view/image_view.h"

namespace quorlith {

class MVDrawingTool {
 public:
  // `screenScale`: pixels a point of the strokes it draws.
  MVDrawingTool(std::string toolName, double screenScale, std::function<void()> completion);
  virtual ~MVDrawingTool();
  MVDrawingTool(const MVDrawingTool&) = delete;
  MVDrawingTool& operator=(const MVDrawingTool&) = delete;

  // Strokes go into a stroke view first and are merged into the target at the end.
  bool doubleBufferDrawing() const { return true; }

  // Touch locations are in the window's (root view's) coordinates.
  virtual void touchBegan(const Touch& touch, const std::shared_ptr<ImageView>& target, MVToolSettings& settings);
  virtual void touchMoved(const Touch& touch);
  virtual void touchEnded(const Touch& touch);

  // A stroke is under way: begun and not yet ended.
  bool isStroking() const { return drawingImageView_ != nullptr; }

  std::shared_ptr<ImageView> targetImageView() const { return targetImageView_.lock(); }
  const std::shared_ptr<StrokeView>& drawingImageView() const { return drawingImageView_; }
  Point firstPoint() const { return firstPoint_; }
  const std::string& toolName() const { return toolName_; }
  const std::string& imageName() const { return imageName_; }
  double screenScale() const { return screenScale_; }
  // The stroke drawn so far as one picture at the stroke view's scale; null outside a stroke.
  Image drawingSnapshot() const;

 protected:
  // The stroke view's surface for the next drawing: its picture, at the screen scale.
  StrokeView* setupImageContextForDrawing();
  // Merges the stroke view into the target and takes the stroke view away.
  void compositeDrawingImageView();
  Point locationInStrokeView(const Touch& touch) const;
  MVToolSettings* settings() const { return settings_; }
  // The part every tool shares at the end of a stroke: merge, then the completion.
  void finishStroke();

 private:
  double screenScale_;
  std::weak_ptr<ImageView> targetImageView_;
  std::shared_ptr<StrokeView> drawingImageView_;
  MVToolSettings* settings_ = nullptr;  // the editor's, for the stroke under way
  Point firstPoint_;
  std::string imageName_;
  std::string toolName_;
  std::function<void()> completion_;
};

// Where the brush finds its stamps and the name of the one chosen.
struct BrushServices {
  const UserDefaults& defaults;
  std::filesystem::path resources;
};

class MVBrushTool final : public MVDrawingTool {
 public:
  static constexpr std::string_view kDefaultStamp = "vectorDesign12.png";

  MVBrushTool(std::string toolName, double screenScale, BrushServices services, std::function<void()> completion);

  void touchBegan(const Touch& touch, const std::shared_ptr<ImageView>& target, MVToolSettings& settings) override;
  void touchMoved(const Touch& touch) override;
  void touchEnded(const Touch& touch) override;

  // One stamp centred on `point` (stroke view points), lineWidth × lineWidth.
  void drawTemplateAtPoint(Point point);
  // The stamp prepared for the stroke under way (tinted, 2w × 2w points); null when the stamp
  // named in the preferences cannot be read.
  const Image& strokeTemplate() const { return template_; }
  // The stamp the next stroke starts with.
  std::string stampName() const;

 private:
  void prepareTemplate(const MVToolSettings& settings, double scale);

  BrushServices services_;
  Image template_;
};

// The picture of a stamp tinted with `color`: the colour wherever the stamp is opaque, with its
// alpha times the stamp's; then stretched to `side` × `side` pixels. Null for a null stamp or side.
Image tintedStamp(const Image& stamp, const Color& color, int side);

// Reads a stamp picture from `folder`: a plain name, with ".png" added when it has no extension.
Result<Image> loadStampPicture(const std::filesystem::path& folder, const std::string& name);

}  // namespace quorlith
