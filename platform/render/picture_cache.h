#pragma once
// PictureCache: for each view, the copy of its picture that was last drawn, ready for the size it
// covers on the surface (shrunk by area when it would shrink a lot, tinted when asked). Drawing
// the same picture at the same size again reuses the copy; anything else makes a new one.
// Entries of views that are gone, or that a whole render neither drew nor kept, are dropped.
// While a view's size keeps changing (a zoom), `nearest` hands back what is at hand instead.
//
//   Image drawn = cache.prepare(view, picture, context.pixelSizeOf(rect), std::nullopt);
//   cache.endRender(RenderScope::Whole);

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/color/color.h"
#include "platform/geometry/geometry.h"
#include "platform/image/image.h"
#include "platform/view/view.h"

namespace quorlith {

enum class RenderScope { Whole, Area };

class PictureCache {
 public:
  // The picture to draw for `view`. `pixels` is the size it covers on the surface.
  Image prepare(const View& view, const Image& picture, Size pixels, std::optional<Color> tint);
  // Without resampling: the copy kept for `view` or the picture itself, whichever is nearer in
  // size to `pixels`, to be stretched on the fly. Like prepare when nothing is kept for it.
  Image nearest(const View& view, const Image& picture, Size pixels, std::optional<Color> tint);
  // The view's copy is still wanted though this render did not draw it (it lies in a kept
  // picture of its own and its siblings).
  void keep(const View& view);
  // Copies made since the last endRender.
  int copiesMade() const { return copiesMade_; }
  // After a whole render, views it did not draw lose their copies.
  void endRender(RenderScope scope);
  void clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Key {
    int64_t picture = 0;
    int width = 0, height = 0;
    std::optional<uint32_t> tint;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct Entry {
    std::weak_ptr<const View> owner;
    bool owned = false;  // false for views not held by a shared_ptr
    Key key;
    Image copy;
    uint64_t lastRender = 0;
  };
  static Key keyOf(const Image& picture, Size pixels, std::optional<Color> tint);
  // The view's entry when it is the view's own (not a dead view's at the same address).
  Entry* entryOf(const View& view);

  std::unordered_map<const View*, Entry> entries_;
  uint64_t render_ = 1;
  int copiesMade_ = 0;
};

}  // namespace quorlith
