#include "platform/render/picture_cache.h"

#include <algorithm>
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

PictureCache::Key PictureCache::keyOf(const Image& picture, Size pixels, std::optional<Color> tint) {
  return Key{picture.cacheKey(), static_cast<int>(std::ceil(pixels.width - 1e-6)),
             static_cast<int>(std::ceil(pixels.height - 1e-6)),
             tint ? std::optional<uint32_t>(tint->premultipliedArgb()) : std::nullopt};
}

PictureCache::Entry* PictureCache::entryOf(const View& view) {
  auto found = entries_.find(&view);
  if (found == entries_.end()) return nullptr;
  Entry& entry = found->second;
  // A new view at the address of a dead one is a different view: the owner tells them apart.
  bool sameView = entry.owned ? entry.owner.lock().get() == &view : !view.weak_from_this().lock();
  return sameView ? &entry : nullptr;
}

Image PictureCache::prepare(const View& view, const Image& picture, Size pixels, std::optional<Color> tint) {
  if (picture.isNull()) return picture;
  Key key = keyOf(picture, pixels, tint);
  if (Entry* kept = entryOf(view); kept && kept->key == key) {
    kept->lastRender = render_;
    return kept->copy;
  }
  Image copy = BitmapContext::shrunkForDrawing(picture, pixels);
  if (tint) copy = tinted(copy, *tint);
  if (copy.cacheKey() != picture.cacheKey()) ++copiesMade_;
  std::weak_ptr<const View> owner = view.weak_from_this();
  entries_[&view] = Entry{owner, !owner.expired(), key, copy, render_};
  return copy;
}

Image PictureCache::nearest(const View& view, const Image& picture, Size pixels, std::optional<Color> tint) {
  if (picture.isNull()) return picture;
  const Key key = keyOf(picture, pixels, tint);
  Entry* kept = entryOf(view);
  if (!kept || kept->key.picture != key.picture || kept->key.tint != key.tint) return prepare(view, picture, pixels, tint);
  kept->lastRender = render_;
  if (tint) return kept->copy;  // the tinted copy is the only one in that colour
  // Nearest by ratio: a copy half the size is as far off as the picture twice the size.
  auto offBy = [&](const Image& candidate) {
    return std::fabs(std::log(std::max(1, candidate.pixelWidth()) / std::max(1.0, pixels.width)));
  };
  return offBy(kept->copy) <= offBy(picture) ? kept->copy : picture;
}

void PictureCache::keep(const View& view) {
  if (Entry* kept = entryOf(view)) kept->lastRender = render_;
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
