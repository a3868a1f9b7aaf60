#pragma once
// Renderer: draws a view tree the way the screen shows it, for the window and for exported
// pictures alike. Views are drawn back to front, each placed by its centre, bounds and transform
// (about its centre), skipped when hidden. A view's alpha fades it and its subviews as one
// picture; clipsToBounds cuts the view's content and subviews at its (turned) bounds; the layer
// shadow is cast by everything the view shows, in the view's own coordinates, so it turns and
// scales with it. For each view: its shadow, background colour, background pattern, picture
// (image views) or text, subviews, then its border. A view with a 3-D layer transform is drawn
// flat into a picture of its own and laid down through its perspective, smoothly sampled.
//
// A Renderer keeps, per view, the resampled copy of a picture it last drew, so drawing the same
// tree again does not touch the pictures' pixels unless a picture or its size on screen changed,
// and the flat picture of each tilted view, shadows blurred in, while the view only turns and
// moves (tilted_pictures.h; tiles that look alike share one).
// Frames for the screen (given a time) follow the motion hints (motion_hints.h): during a zoom
// pictures are stretched from the copies at hand, and while views are dragged their siblings
// behind and in front are laid down as two kept pictures.
//
//   Renderer renderer;
//   Image flat = renderer.renderImage(*canvas, screen.scale());   // canvas size × scale pixels

#include <functional>
#include <memory>
#include <optional>

#include "platform/geometry/geometry.h"
#include "platform/image/bitmap_context.h"
#include "platform/image/image.h"
#include "platform/view/view.h"

namespace quorlith {

struct RenderOptions {
  // The main queue's clock: views draw as their animations show them at that moment. Without
  // it, views draw their model values (what an export wants).
  std::optional<double> time;
  // Only this part of the root (in the root's bounds coordinates, widened to whole points) is
  // cleared and drawn; subtrees that cannot reach it are skipped.
  std::optional<Rect> area;
};

// What the last render did, for tests and benchmarks.
struct RenderStats {
  int viewsDrawn = 0;        // views whose own content was drawn
  int picturesResampled = 0; // pictures copied at a new size (or tint) this time
  int offscreenLayers = 0;   // views composited through a layer of their own
  int keptPicturesMade = 0;  // pictures of dragged views' siblings drawn anew
  int keptPicturesDrawn = 0; // such pictures laid down instead of the siblings themselves
};

// Draws the content a view has besides its background and picture: the text of labels, text
// views and button titles, or a custom view's own drawing. The context is in the view's bounds
// coordinates; `bounds` are the bounds shown now.
using ContentPainter = std::function<void(const View& view, const Rect& bounds, BitmapContext& context)>;

// What the renderer uses when nobody sets a painter: the text of Label, TextView and Button.
void drawViewText(const View& view, const Rect& bounds, BitmapContext& context);

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // A picture of the root's bounds at `scale`: bounds size × scale pixels. The root's own centre
  // and transform are ignored (they place it in a superview); its alpha and hidden flag count.
  Image renderImage(const View& root, double scale, Opacity opacity = Opacity::Transparent,
                    const RenderOptions& options = {});
  // Draws the root into a context, the root's bounds origin at the context's current origin.
  void render(const View& root, BitmapContext& context, const RenderOptions& options = {});

  void setContentPainter(ContentPainter painter);
  const RenderStats& lastStats() const;
  // Forgets every kept copy (views that are gone are forgotten on their own).
  void dropCache();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A one-off picture of a view tree, as flattening and exports need.
Image renderView(const View& root, double scale, Opacity opacity = Opacity::Transparent);

}  // namespace quorlith
