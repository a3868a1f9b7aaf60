#include "platform/render/renderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/image/qt_bridge.h"
#include "platform/render/motion_hints.h"
#include "platform/render/picture_cache.h"
#include "platform/render/tilted_pictures.h"
#include "platform/render/view_content.h"
#include "platform/view/change_stamp.h"
#include "platform/view/image_view.h"

namespace quorlith {

namespace {

// The values a view is drawn with: its model, or what its animation shows at the render's time.
struct Shown {
  Rect bounds;
  Point center;
  AffineTransform transform;
  double alpha = 1;
  std::optional<Color> background;
};

Shown shownOf(const View& view, const RenderOptions& options) {
  if (options.time) {
    ViewPresentation p = view.presentation(*options.time);
    return {p.bounds, p.center, p.transform, p.alpha, p.backgroundColor};
  }
  return {view.bounds(), view.center(), view.transform(), view.alpha(), view.backgroundColor()};
}

// From a view's bounds coordinates to its superview's: the transform turns about the centre.
AffineTransform toSuperview(const Shown& s) {
  Point mid = s.bounds.center();
  return AffineTransform::translation(-mid.x, -mid.y)
      .concatenating(s.transform)
      .concatenating(AffineTransform::translation(s.center.x, s.center.y));
}

// The same with the view's 3-D layer transform, seen flat.
ProjectiveTransform projectionToSuperview(const View& view, const Shown& s) {
  Point mid = s.bounds.center();
  return ProjectiveTransform::fromAffine(AffineTransform::translation(-mid.x, -mid.y).concatenating(s.transform))
      .concatenating(view.layerTransform().flattened())
      .concatenating(ProjectiveTransform::fromAffine(AffineTransform::translation(s.center.x, s.center.y)));
}

// The most a projection stretches any side of `r` (at least the affine length scale's share).
double largestStretch(const ProjectiveTransform& t, const Rect& r) {
  const Point corners[4] = {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};
  double stretch = 0;
  for (int i = 0; i < 4; ++i) {
    Point a = corners[i], b = corners[(i + 1) % 4];
    double before = std::hypot(b.x - a.x, b.y - a.y);
    if (before <= 0) continue;
    Point ta = t.apply(a), tb = t.apply(b);
    stretch = std::max(stretch, std::hypot(tb.x - ta.x, tb.y - ta.y) / before);
  }
  return std::isfinite(stretch) ? stretch : 1;
}

bool casts(const LayerShadow& shadow) { return shadow.opacity > 0 && shadow.color.alpha > 0; }

// How far the layer shadow reaches past the bounds, in the view's coordinates (three standard
// deviations of the blur, whose deviation is the radius).
double shadowReach(const LayerShadow& shadow) {
  if (!casts(shadow)) return 0;
  return std::max(std::fabs(shadow.offset.width), std::fabs(shadow.offset.height)) + 3 * std::max(0.0, shadow.radius);
}

// The uniform scale a transform applies to lengths (the mean of its two axes' scales).
double lengthScale(const AffineTransform& t) { return std::sqrt(std::fabs(t.a * t.d - t.b * t.c)); }

// The smallest box on whole surface pixels around `r` (in page points).
Rect onWholePixels(const Rect& r, double scale) {
  Rect px = Rect::make(r.minX() * scale, r.minY() * scale, r.width() * scale, r.height() * scale).integral();
  return Rect::make(px.origin.x / scale, px.origin.y / scale, px.size.width / scale, px.size.height / scale);
}

// Only the shadow a picture would cast with the context's shadow, without the picture.
void castShadowOf(BitmapContext& ctx, const Image& picture, const Rect& destination) {
  const QImage& pixels = qimageOf(picture);
  const QRectF target(destination.origin.x, destination.origin.y, destination.size.width, destination.size.height);
  castContextShadow(ctx, destination,
                    [&](QPainter& p) { p.drawImage(target, pixels, QRectF(pixels.rect())); });
}

}  // namespace

// The siblings behind or in front of the views being dragged, drawn once as one picture and
// drawn again only when something in them changes. It covers `region` (in the root's points).
struct KeptSiblings {
  std::vector<std::uint64_t> look;     // what the picture was drawn from
  std::vector<std::uint64_t> lastSeen; // what the siblings looked like at the last frame
  Image picture;
  Rect region;
};

// The two pictures of one container whose subviews are being dragged.
struct KeptAround {
  std::weak_ptr<const View> container;
  KeptSiblings behind, inFront;
};

struct Renderer::State {
  PictureCache cache;
  ContentPainter painter = drawViewText;
  bool ownPainter = true;  // drawViewText: a plain view draws nothing of its own
  RenderStats stats;
  std::unordered_map<const View*, KeptAround> kept;
  TiltedPictures tilted;
};

namespace {

// The root's own points on the context it is drawn into: what a kept picture needs to land on
// whole pixels there.
struct RootPlacement {
  const BitmapContext* context = nullptr;
  AffineTransform toContext;
  Rect bounds;  // the root's bounds
};

// Pictures drawn in the root's points can be laid down unchanged only on a context whose grid
// they share: a shift by whole pixels.
bool onWholePixelShift(const AffineTransform& t, double scale) {
  auto whole = [](double v) { return std::fabs(v - std::round(v)) < 1e-9; };
  return t.a == 1 && t.d == 1 && t.b == 0 && t.c == 0 && whole(t.tx * scale) && whole(t.ty * scale);
}

void appendNumber(std::vector<std::uint64_t>& look, double v) { look.push_back(std::bit_cast<std::uint64_t>(v)); }

// To a millionth: the same placement reached through another area's shift may differ in its
// last bits, and must still count as the same.
void appendTransform(std::vector<std::uint64_t>& look, const AffineTransform& t) {
  for (double v : {t.a, t.b, t.c, t.d, t.tx, t.ty}) look.push_back(static_cast<std::uint64_t>(std::llround(v * 1e6)));
}

}  // namespace

// One render: walks the tree, carrying the part still to draw down through each transform.
class RenderPass {
 public:
  RenderPass(PictureCache& cache, const ContentPainter& painter, bool ownPainter, RenderStats& stats,
             std::unordered_map<const View*, KeptAround>& kept, TiltedPictures& tilted, const RenderOptions& options,
             RootPlacement root)
      : cache_(cache), painter_(painter), stats_(stats), options_(options), kept_(kept), tilted_(tilted),
        ownPainter_(ownPainter), root_(root), hinted_(options.time && anyMotionHints()) {}

  // `ctx` is in the view's bounds coordinates; `area` is the part to draw in those coordinates.
  void drawSubtree(const View& view, const Shown& s, BitmapContext& ctx, std::optional<Rect> area, double alpha) {
    if (view.isHidden() || !(s.alpha > 0)) return;
    // A zoom under way stretches the pictures below instead of resampling them each frame.
    const PictureFit outerFit = fit_;
    if (hinted_ && scaleMotionOf(view) == ScaleMotion::Ongoing) fit_ = PictureFit::Stretched;
    drawShownSubtree(view, s, ctx, area, alpha);
    fit_ = outerFit;
  }

 private:
  void drawShownSubtree(const View& view, const Shown& s, BitmapContext& ctx, std::optional<Rect> area,
                        double alpha) {
    const double reach = shadowReach(view.shadow());
    if (view.clipsToBounds() && area && !s.bounds.insetBy(-reach, -reach).intersects(*area)) return;
    ctx.save();
    if (view.clipsToBounds()) clipToBounds(view, s, ctx);
    bool group = casts(view.shadow()) || (s.alpha < 1 && partsAtLeast(view, s, 2) >= 2);
    if (group && ctx.drawsVectors()) {
      drawVectorGroup(view, s, ctx, area, alpha);
    } else if (group) {
      drawGroup(view, s, ctx, area, alpha);
    } else {
      drawContents(view, s, ctx, area, alpha * s.alpha);
    }
    ctx.restore();
  }

  void clipToBounds(const View& view, const Shown& s, BitmapContext& ctx) {
    if (view.cornerRadius() > 0) {
      Path rounded;
      rounded.addRoundedRect(s.bounds, view.cornerRadius());
      ctx.clipToPath(rounded);
    } else {
      ctx.clipToRect(s.bounds);
    }
  }

  // The view's own drawing, its subviews, then its border, all at `alpha`.
  void drawContents(const View& view, const Shown& s, BitmapContext& ctx, std::optional<Rect> area, double alpha) {
    ctx.setAlpha(alpha);
    bool ownVisible = !area || s.bounds.intersects(*area);
    if (ownVisible) {
      ++stats_.viewsDrawn;
      drawBackground(view, s.bounds, s.background, ctx);
      drawPicture(view, s.bounds, ctx, cache_, fit_);
      if (painter_) painter_(view, s.bounds, ctx);
    }
    const auto& children = view.subviews();
    std::size_t first = 0, last = 0;  // the dragged subviews lie in [first, last)
    if (hinted_ && alpha >= 1 && movingRange(view, first, last) && keepsAround(ctx)) {
      KeptAround& around = keptFor(view);
      drawSiblings(view, s, 0, first, around.behind, ctx, area);
      for (std::size_t i = first; i < last; ++i) drawChild(*children[i], ctx, area, alpha);
      drawSiblings(view, s, last, children.size(), around.inFront, ctx, area);
    } else {
      for (const auto& child : children) drawChild(*child, ctx, area, alpha);
    }
    ctx.setAlpha(alpha);
    if (ownVisible) drawBorder(view, s.bounds, ctx);
  }

  void drawChild(const View& child, BitmapContext& ctx, std::optional<Rect> area, double alpha) {
    Shown cs = shownOf(child, options_);
    if (child.hasLayerTransform()) return drawProjected(child, cs, ctx, area, alpha);
    AffineTransform placement = toSuperview(cs);
    auto back = placement.inverted();
    if (!back) return;  // scaled to nothing
    std::optional<Rect> childArea;
    if (area) childArea = area->applying(*back);
    ctx.save();
    ctx.concatenate(placement);
    drawSubtree(child, cs, ctx, childArea, alpha);
    ctx.restore();
  }

  // --- The siblings of dragged views, kept as pictures ---

  // Where the dragged subviews lie among the view's subviews: [first, last).
  bool movingRange(const View& view, std::size_t& first, std::size_t& last) {
    const auto moving = movingSubviewsOf(view);
    if (moving.empty()) return false;
    const auto& children = view.subviews();
    first = children.size();
    last = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
      for (const auto& m : moving) {
        if (m.get() != children[i].get()) continue;
        first = std::min(first, i);
        last = i + 1;
      }
    }
    return first < last;
  }

  // Kept pictures are drawn in the root's points, so only straight onto the root's context.
  bool keepsAround(const BitmapContext& ctx) const {
    return &ctx == root_.context && !ctx.drawsVectors() && onWholePixelShift(root_.toContext, ctx.scale());
  }

  KeptAround& keptFor(const View& view) {
    KeptAround& around = kept_[&view];
    if (around.container.lock().get() != &view) around = KeptAround{view.weak_from_this(), {}, {}};
    return around;
  }

  // Draws subviews [from, to) of `view`: from their kept picture while they look as they did when
  // it was drawn; drawn again into a new one once they have looked the same for two frames (a
  // sibling that keeps changing is simply drawn each frame, never kept).
  void drawSiblings(const View& view, const Shown& s, std::size_t from, std::size_t to, KeptSiblings& kept,
                    BitmapContext& ctx, std::optional<Rect> area) {
    if (from >= to) return;
    const auto& children = view.subviews();
    const AffineTransform toRoot = ctx.currentTransform().concatenating(*root_.toContext.inverted());
    std::vector<std::uint64_t> look;
    if (!lookOf(view, from, to, toRoot, ctx.scale(), look)) {
      kept = KeptSiblings{};
      for (std::size_t i = from; i < to; ++i) drawChild(*children[i], ctx, area, 1);
      return;
    }
    if (look != kept.look || kept.picture.isNull()) {
      if (look != kept.lastSeen) {
        kept.lastSeen = std::move(look);
        for (std::size_t i = from; i < to; ++i) drawChild(*children[i], ctx, area, 1);
        return;
      }
      kept.region = keptRegion(view, s, toRoot, ctx.scale());
      kept.picture = drawKept(view, from, to, toRoot, kept.region, ctx.scale());
      kept.look = kept.lastSeen;
      ++stats_.keptPicturesMade;
    }
    if (kept.picture.isNull()) return;
    ctx.save();
    ctx.concatenate(*ctx.currentTransform().inverted());
    ctx.concatenate(root_.toContext);
    ctx.setAlpha(1);
    ctx.drawImage(kept.picture, kept.region);
    ctx.restore();
    ++stats_.keptPicturesDrawn;
  }

  // What decides the look of subviews [from, to): each view's identity, change mark and number of
  // subviews, in order, and where the container lands on the root at what scale. False while one
  // of them is animating (its look changes without a mark).
  bool lookOf(const View& view, std::size_t from, std::size_t to, const AffineTransform& toRoot, double scale,
              std::vector<std::uint64_t>& look) {
    appendTransform(look, toRoot);
    appendNumber(look, scale);
    for (double v : {root_.bounds.minX(), root_.bounds.minY(), root_.bounds.width(), root_.bounds.height()}) {
      appendNumber(look, v);
    }
    look.push_back(static_cast<std::uint64_t>(fit_));
    for (std::size_t i = from; i < to; ++i) {
      if (!noteLook(*view.subviews()[i], look)) return false;
    }
    return true;
  }

  bool noteLook(const View& view, std::vector<std::uint64_t>& look) {
    if (options_.time && view.isAnimating(*options_.time)) return false;
    look.push_back(reinterpret_cast<std::uintptr_t>(&view));
    look.push_back(changeStampOf(view));
    look.push_back(view.subviews().size());
    cache_.keep(view);  // its copy is still wanted while only the kept picture shows it
    for (const auto& child : view.subviews()) {
      if (!noteLook(*child, look)) return false;
    }
    return true;
  }

  // The part of the root the container can show, on whole pixels of the root.
  Rect keptRegion(const View& view, const Shown& s, const AffineTransform& toRoot, double scale) {
    Rect reach = extentOf(view, s, toRoot).intersection(root_.bounds.standardized());
    return reach.isEmpty() ? Rect{} : onWholePixels(reach, scale);
  }

  Image drawKept(const View& view, std::size_t from, std::size_t to, const AffineTransform& toRoot, const Rect& region,
                 double scale) {
    if (region.isEmpty()) return {};
    auto back = toRoot.inverted();
    if (!back) return {};
    BitmapContext layer(region.size, scale, Opacity::Transparent);
    layer.concatenate(AffineTransform::translation(-region.origin.x, -region.origin.y));
    layer.concatenate(toRoot);
    const Rect inView = region.applying(*back);
    for (std::size_t i = from; i < to; ++i) drawChild(*view.subviews()[i], layer, inView, 1);
    ++stats_.offscreenLayers;
    return layer.takeImage();
  }

  // A view with a 3-D layer transform is drawn flat into a picture of its own, at the resolution
  // its nearest part needs, and the picture is laid down through the projection, smoothly
  // resampled, as the toolkit flattens a transformed layer. The picture (with the shadows in it)
  // is kept while the view only turns and moves, and laid down again as it is.
  void drawProjected(const View& view, const Shown& s, BitmapContext& ctx, std::optional<Rect> area, double alpha) {
    if (view.isHidden() || !(s.alpha > 0)) return;
    const ProjectiveTransform placement = projectionToSuperview(view, s);
    const double reach = shadowReach(view.shadow());
    Rect local = extentOf(view, s, AffineTransform::identity());
    if (reach > 0) local = local.unionWith(s.bounds.insetBy(-reach, -reach));
    local = local.integral();
    if (local.isEmpty()) return;
    auto shown = placement.mapRect(local);
    if (!shown) return;  // part of it at or behind the eye: nothing sensible to show
    if (area && !shown->intersects(*area)) return;

    const AffineTransform toPage = ctx.currentTransform();
    // In quarter steps, so that pictures inside keep their resampled copies while the tilt changes.
    double stretch = std::ceil(std::clamp(largestStretch(placement, local), 0.25, 4.0) * 4) / 4;
    double pixelsPerPoint = ctx.scale() * lengthScale(toPage) * stretch;
    // Keep the picture within a sensible size.
    constexpr double kLargestSide = 4096;
    double side = std::max(local.width(), local.height()) * pixelsPerPoint;
    if (side > kLargestSide) pixelsPerPoint *= kLargestSide / side;
    if (!(pixelsPerPoint > 0)) return;

    TiltedPictures::Look look;
    const FlatLook told = flatLookOf(view, s, local, pixelsPerPoint, look);
    const bool keepable = told != FlatLook::Unknown;
    const bool shared = told == FlatLook::ByValues;
    Rect part = local;
    Image picture;
    const Image* kept = !keepable ? nullptr : shared ? tilted_.findShared(look) : tilted_.find(view, look);
    if (kept) {
      picture = *kept;
    } else if (keepable) {
      // Drawn whole, so that any later area finds its part in it.
      picture = drawFlat(view, s, local, std::nullopt, pixelsPerPoint);
      if (shared) {
        tilted_.keepShared(std::move(look), picture);
      } else {
        tilted_.keep(view, std::move(look), picture);
      }
    } else {
      std::optional<Rect> partArea;
      if (area) {
        partArea = partReaching(placement, *area, local, pixelsPerPoint);
        if (!partArea) return;
        part = *partArea;
      }
      picture = drawFlat(view, s, part, partArea, pixelsPerPoint);
    }

    ctx.save();
    QPainter& painter = painterOf(ctx);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setWorldTransform(QTransform(placement.m11, placement.m12, placement.m13, placement.m21, placement.m22,
                                         placement.m23, placement.m31, placement.m32, placement.m33),
                              true);
    painter.setOpacity(std::clamp(alpha, 0.0, 1.0));
    const QImage& pixels = qimageOf(picture);
    // Pixel sizes round up, so the drawing covers only the first size × scale pixels.
    painter.drawImage(QRectF(part.origin.x, part.origin.y, part.size.width, part.size.height), pixels,
                      QRectF(0, 0, part.size.width * pixelsPerPoint, part.size.height * pixelsPerPoint));
    ctx.restore();
  }

  // The view drawn flat: `part` of its bounds coordinates at `pixelsPerPoint`.
  Image drawFlat(const View& view, const Shown& s, const Rect& part, std::optional<Rect> partArea,
                 double pixelsPerPoint) {
    BitmapContext layer(part.size, pixelsPerPoint, Opacity::Transparent);
    layer.concatenate(AffineTransform::translation(-part.origin.x, -part.origin.y));
    drawSubtree(view, s, layer, partArea, 1);
    ++stats_.offscreenLayers;
    return layer.takeImage();
  }

  // The part of the flat picture that lands in `area`, on the whole picture's pixel grid, with two
  // pixels more for the smooth sampling at its edges; the whole of it when the area cannot be
  // taken back through the projection, nothing when it misses.
  std::optional<Rect> partReaching(const ProjectiveTransform& placement, const Rect& area, const Rect& local,
                                   double pixelsPerPoint) {
    auto back = placement.inverted();
    auto reached = back ? back->mapRect(area) : std::nullopt;
    if (!reached) return local;
    const double margin = 2 / pixelsPerPoint;
    Rect wanted = reached->insetBy(-margin, -margin).intersection(local);
    if (wanted.isEmpty()) return std::nullopt;
    auto grid = [&](double v, double from) { return from + v / pixelsPerPoint; };
    const double x0 = std::floor((wanted.minX() - local.minX()) * pixelsPerPoint);
    const double y0 = std::floor((wanted.minY() - local.minY()) * pixelsPerPoint);
    const double x1 = std::ceil((wanted.maxX() - local.minX()) * pixelsPerPoint);
    const double y1 = std::ceil((wanted.maxY() - local.minY()) * pixelsPerPoint);
    return Rect::make(grid(x0, local.minX()), grid(y0, local.minY()), (x1 - x0) / pixelsPerPoint,
                      (y1 - y0) / pixelsPerPoint);
  }

  // What a tilted view's flat picture is drawn from: everything of the view but where it stands
  // (its centre, transform and layer transform change as it turns, the picture does not), the
  // looks of its subviews, and the part and resolution drawn. Told by values alone when every
  // subview is a plain view or picture view that can be (so views that look alike share one
  // picture), else with the subviews' identities and change marks; Unknown while something in
  // it animates.
  enum class FlatLook { Unknown, ByIdentity, ByValues };
  FlatLook flatLookOf(const View& view, const Shown& s, const Rect& local, double pixelsPerPoint,
                      TiltedPictures::Look& look) {
    for (double v : {s.bounds.minX(), s.bounds.minY(), s.bounds.width(), s.bounds.height(), s.alpha, local.minX(),
                     local.minY(), local.width(), local.height(), pixelsPerPoint}) {
      appendNumber(look, v);
    }
    look.push_back(s.background ? s.background->premultipliedArgb() : 0x1'0000'0000ull);
    look.push_back(static_cast<std::uint64_t>(fit_));
    bool byValues = typeid(view) == typeid(View) && ownPainter_;
    if (byValues) {
      appendAppearance(view, look);
    } else {
      // A view with content of its own: any change counts, its placement too.
      look.push_back(reinterpret_cast<std::uintptr_t>(&view));
      look.push_back(changeStampOf(view));
    }
    const std::size_t ownPart = look.size();
    for (const auto& child : view.subviews()) {
      if (!byValues) break;
      byValues = describeByValues(*child, look);
    }
    if (byValues) return FlatLook::ByValues;
    look.resize(ownPart);
    for (const auto& child : view.subviews()) {
      if (!noteLook(*child, look)) return FlatLook::Unknown;
    }
    return FlatLook::ByIdentity;
  }

  // What a plain view draws of its own besides its background colour.
  static void appendAppearance(const View& view, TiltedPictures::Look& look) {
    const LayerShadow& shadow = view.shadow();
    for (double v : {view.cornerRadius(), view.borderWidth(), shadow.offset.width, shadow.offset.height,
                     shadow.opacity, shadow.radius}) {
      appendNumber(look, v);
    }
    look.push_back(view.borderColor().premultipliedArgb());
    look.push_back(shadow.color.premultipliedArgb());
    look.push_back(view.clipsToBounds());
    look.push_back(static_cast<std::uint64_t>(view.backgroundPattern() ? view.backgroundPattern()->cacheKey() : 0));
  }

  // A plain view or picture view, and its subviews, told by everything that decides how they
  // draw; false for any other kind of view, a tilted one, or one that animates.
  bool describeByValues(const View& view, TiltedPictures::Look& look) {
    const bool picture = typeid(view) == typeid(ImageView);
    if ((!picture && typeid(view) != typeid(View)) || !ownPainter_ || view.hasLayerTransform()) return false;
    if (options_.time && view.isAnimating(*options_.time)) return false;
    cache_.keep(view);  // its copy is still wanted while only the kept picture shows it
    look.push_back(picture ? 2 : 1);
    const Rect& b = view.bounds();
    const AffineTransform& t = view.transform();
    for (double v : {b.minX(), b.minY(), b.width(), b.height(), view.center().x, view.center().y, t.a, t.b, t.c, t.d,
                     t.tx, t.ty, view.alpha()}) {
      appendNumber(look, v);
    }
    look.push_back(view.isHidden());
    look.push_back(view.backgroundColor() ? view.backgroundColor()->premultipliedArgb() : 0x1'0000'0000ull);
    appendAppearance(view, look);
    if (picture) {
      const Image& image = static_cast<const ImageView&>(view).image();
      look.push_back(static_cast<std::uint64_t>(image.cacheKey()));
      look.push_back(static_cast<std::uint64_t>(image.pixelWidth()) << 32 | static_cast<std::uint32_t>(image.pixelHeight()));
      appendNumber(look, image.scale());
      look.push_back(image.hasAlphaChannel());
      look.push_back(static_cast<std::uint64_t>(view.contentMode()));
    }
    look.push_back(view.subviews().size());
    for (const auto& child : view.subviews()) {
      if (!describeByValues(*child, look)) return false;
    }
    return true;
  }

  // Draws the view and its subviews into a layer of their own, then lays the layer down at the
  // view's alpha, casting the view's shadow from it.
  void drawGroup(const View& view, const Shown& s, BitmapContext& ctx, std::optional<Rect> area, double alpha) {
    const AffineTransform toPage = ctx.currentTransform();
    auto fromPage = toPage.inverted();
    if (!fromPage) return;
    const LayerShadow& shadow = view.shadow();
    const bool shadowed = casts(shadow);
    const double zoom = lengthScale(toPage);
    const Size offset = toPage.apply(shadow.offset);
    const double blur = 2 * std::max(0.0, shadow.radius) * zoom;

    Rect visible = Rect{{0, 0}, {ctx.pixelWidth() / ctx.scale(), ctx.pixelHeight() / ctx.scale()}};
    if (area) visible = visible.intersection(area->applying(toPage));
    if (visible.isEmpty()) return;
    // Content just outside what is visible may still cast its shadow into it.
    if (shadowed) {
      double pad = std::max(std::fabs(offset.width), std::fabs(offset.height)) + 1.5 * blur;
      visible = visible.insetBy(-pad, -pad);
    }
    Rect region = onWholePixels(extentOf(view, s, toPage).intersection(visible), ctx.scale());
    if (region.isEmpty()) return;

    BitmapContext layer(region.size, ctx.scale(), Opacity::Transparent);
    layer.concatenate(AffineTransform::translation(-region.origin.x, -region.origin.y));
    layer.concatenate(toPage);
    if (view.clipsToBounds()) clipToBounds(view, s, layer);
    drawContents(view, s, layer, area, 1);
    ++stats_.offscreenLayers;

    ctx.save();
    ctx.concatenate(*fromPage);
    ctx.setAlpha(alpha * s.alpha);
    if (shadowed) ctx.setShadow(offset, blur, shadow.color.withAlpha(shadow.color.alpha * shadow.opacity));
    ctx.drawImage(layer.takeImage(), region);
    ctx.restore();
  }

  // On a vector page the view's own drawing stays vectors: only its shadow is made as a picture
  // (cast from a layer of what it draws) and laid under it. A faded view fades part by part, so
  // where its parts overlap (an outline over its fill) the lower one shows through a little.
  void drawVectorGroup(const View& view, const Shown& s, BitmapContext& ctx, std::optional<Rect> area, double alpha) {
    const LayerShadow& shadow = view.shadow();
    if (casts(shadow)) {
      const AffineTransform toPage = ctx.currentTransform();
      auto fromPage = toPage.inverted();
      if (!fromPage) return;
      const double zoom = lengthScale(toPage);
      const Size offset = toPage.apply(shadow.offset);
      const double blur = 2 * std::max(0.0, shadow.radius) * zoom;
      Rect visible = Rect{{0, 0}, {ctx.pixelWidth() / ctx.scale(), ctx.pixelHeight() / ctx.scale()}};
      const double pad = std::max(std::fabs(offset.width), std::fabs(offset.height)) + 1.5 * blur;
      Rect region = onWholePixels(extentOf(view, s, toPage).intersection(visible.insetBy(-pad, -pad)), ctx.scale());
      if (!region.isEmpty()) {
        BitmapContext layer(region.size, ctx.scale(), Opacity::Transparent);
        layer.concatenate(AffineTransform::translation(-region.origin.x, -region.origin.y));
        layer.concatenate(toPage);
        if (view.clipsToBounds()) clipToBounds(view, s, layer);
        drawContents(view, s, layer, area, 1);
        ++stats_.offscreenLayers;
        const Image cast = layer.takeImage();
        ctx.save();
        ctx.concatenate(*fromPage);
        ctx.setAlpha(alpha * s.alpha);
        ctx.setShadow(offset, blur, shadow.color.withAlpha(shadow.color.alpha * shadow.opacity));
        castShadowOf(ctx, cast, region);
        ctx.restore();
      }
    }
    drawContents(view, s, ctx, area, alpha * s.alpha);
  }

  // The box (in page points) that the view's bounds and the subviews it does not clip cover,
  // with the subviews' shadows; the view's own shadow is left out.
  Rect extentOf(const View& view, const Shown& s, const AffineTransform& toPage) {
    Rect box = s.bounds.applying(toPage);
    if (view.clipsToBounds()) return box;
    for (const auto& child : view.subviews()) {
      Shown cs = shownOf(*child, options_);
      if (child->isHidden() || !(cs.alpha > 0)) continue;
      if (child->hasLayerTransform()) {
        if (auto shown = projectedExtentOf(*child, cs, toPage)) box = box.unionWith(*shown);
        continue;
      }
      AffineTransform childToPage = toSuperview(cs).concatenating(toPage);
      Rect childBox = extentOf(*child, cs, childToPage);
      double reach = shadowReach(child->shadow()) * lengthScale(childToPage);
      box = box.unionWith(reach > 0 ? childBox.unionWith(cs.bounds.applying(childToPage).insetBy(-reach, -reach))
                                    : childBox);
    }
    return box;
  }

  // The box (in page points) a view with a layer transform covers, its shadow included.
  std::optional<Rect> projectedExtentOf(const View& view, const Shown& s, const AffineTransform& toPage) {
    Rect local = extentOf(view, s, AffineTransform::identity());
    double reach = shadowReach(view.shadow());
    if (reach > 0) local = local.unionWith(s.bounds.insetBy(-reach, -reach));
    auto shown = projectionToSuperview(view, s).mapRect(local);
    if (!shown) return std::nullopt;
    return shown->applying(toPage);
  }

  // Counts what the subtree draws, stopping at `enough`: overlapping parts under one alpha need
  // a layer, a single part can simply be drawn faded.
  int partsAtLeast(const View& view, const Shown& s, int enough) {
    int parts = contentParts(view, s.background);
    for (const auto& child : view.subviews()) {
      if (parts >= enough) break;
      Shown cs = shownOf(*child, options_);
      if (child->isHidden() || !(cs.alpha > 0)) continue;
      parts += partsAtLeast(*child, cs, enough - parts);
    }
    return parts;
  }

  PictureCache& cache_;
  const ContentPainter& painter_;
  RenderStats& stats_;
  const RenderOptions& options_;
  std::unordered_map<const View*, KeptAround>& kept_;
  TiltedPictures& tilted_;
  const bool ownPainter_;
  RootPlacement root_;
  const bool hinted_;  // a screen frame while some view has a motion hint
  PictureFit fit_ = PictureFit::Resampled;
};

Renderer::Renderer() : state_(std::make_unique<State>()) {}
Renderer::~Renderer() = default;

void Renderer::setContentPainter(ContentPainter painter) {
  state_->painter = std::move(painter);
  state_->ownPainter = false;
}
const RenderStats& Renderer::lastStats() const { return state_->stats; }
void Renderer::dropCache() {
  state_->cache.clear();
  state_->kept.clear();
  state_->tilted.clear();
}

void Renderer::render(const View& root, BitmapContext& context, const RenderOptions& options) {
  state_->stats = {};
  RenderOptions pass = options;
  if (pass.area) pass.area = pass.area->standardized().integral();
  Shown s = shownOf(root, pass);
  context.save();
  context.concatenate(AffineTransform::translation(-s.bounds.origin.x, -s.bounds.origin.y));
  if (pass.area) {
    // What was there before is replaced, not drawn over.
    context.clipToRect(*pass.area);
    context.save();
    context.setBlendMode(BlendMode::Copy);
    context.fillRect(*pass.area, Color::clear());
    context.restore();
  }
  RootPlacement placement{&context, context.currentTransform(), s.bounds};
  RenderPass(state_->cache, state_->painter, state_->ownPainter, state_->stats, state_->kept, state_->tilted, pass,
             placement)
      .drawSubtree(root, s, context, pass.area, 1);
  context.restore();
  state_->stats.picturesResampled = state_->cache.copiesMade();
  state_->cache.endRender(pass.area ? RenderScope::Area : RenderScope::Whole);
  state_->tilted.endRender(pass.area ? RenderScope::Area : RenderScope::Whole);
  // Kept pictures last as long as the drag they serve.
  std::erase_if(state_->kept, [](const auto& item) {
    auto container = item.second.container.lock();
    return !container || movingSubviewsOf(*container).empty();
  });
}

Image Renderer::renderImage(const View& root, double scale, Opacity opacity, const RenderOptions& options) {
  Rect bounds = options.time ? root.presentation(*options.time).bounds : root.bounds();
  BitmapContext context(bounds.standardized().size, scale, opacity);
  render(root, context, options);
  return context.makeImage();
}

Image renderView(const View& root, double scale, Opacity opacity) {
  Renderer renderer;
  return renderer.renderImage(root, scale, opacity);
}

}  // namespace quorlith
