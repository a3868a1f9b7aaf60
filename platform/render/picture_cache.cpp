#include "platform/render/picture_cache.h"

#include <cmath>

#include "platform/image/bitmap_context.h"

namespace quorlith {

namespace {

// The picture's opaque parts in one colour, as a tinted button icon shows.
Image tinted(const Image& picture, Color tint) {
  BitmapContext ctx(picture.size(), picture.scale(), Opacity::Transparent);
  Rect all{{0, 0}, picture.size()};
  ctx.drawImage(picture, all);
  ctx.setBlendMode(BlendMode::SourceIn);
  ctx.fillRect(all, tint);
  return ctx.makeImage();
}

}  // namespace

Image PictureCache::prepare(const View& view, const Image& picture, Size pixels, std::optional<Color> tint) {
  if (picture.isNull()) return picture;
  Key key{picture.cacheKey(), static_cast<int>(std::ceil(pixels.width - 1e-6)),
          static_cast<int>(std::ceil(pixels.height - 1e-6)),
          tint ? std::optional<uint32_t>(tint->premultipliedArgb()) : std::nullopt};
  auto [it, added] = entries_.try_emplace(&view);
  Entry& entry = it->second;
  // A new view at the address of a dead one is a different view: the owner tells them apart.
  bool sameView = !added && (entry.owned ? entry.owner.lock().get() == &view : !view.weak_from_this().lock());
  if (sameView && entry.key == key) {
    entry.lastRender = render_;
    return entry.copy;
  }
  Image copy = BitmapContext::shrunkForDrawing(picture, pixels);
  if (tint) copy = tinted(copy, *tint);
  if (copy.cacheKey() != picture.cacheKey()) ++copiesMade_;
  std::weak_ptr<const View> owner = view.weak_from_this();
  entry = Entry{owner, !owner.expired(), key, copy, render_};
  return copy;
}

void PictureCache::endRender(RenderScope scope) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    const Entry& e = it->second;
    bool ownerGone = e.owned && e.owner.expired();
    bool unused = scope == RenderScope::Whole && e.lastRender != render_;
    it = (ownerGone || unused) ? entries_.erase(it) : std::next(it);
  }
  ++render_;
  copiesMade_ = 0;
}

}  // namespace quorlith
