#pragma once
// TiltedPictures: the flat pictures of views drawn in perspective, kept between renders. A tilted
// view (a carousel tile) is drawn flat into a picture with its subviews and their shadows, then
// laid down through its projection; while it only turns and moves, that picture stays the same,
// so it is kept under a look (what it was drawn from, not where it stands) and laid down again
// instead of being drawn and blurred anew each frame. A view keeps a few pictures, one per
// resolution its tilt asked for lately. Entries of views that are gone, or that a whole render
// did not draw, are dropped. A look told by values alone (no view's identity in it: a carousel's
// placeholder tiles, a picture shown again in another tile) is shared by every view that has it,
// the most recently used few kept.
//
//   if (const Image* kept = pictures.find(view, look)) draw(*kept); else pictures.keep(view, look, drawn);
//   pictures.endRender(RenderScope::Whole);

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/image/image.h"
#include "platform/render/picture_cache.h"
#include "platform/view/view.h"

namespace quorlith {

class TiltedPictures {
 public:
  using Look = std::vector<std::uint64_t>;

  // The picture kept for `view` under `look`, now the most recently used; null when there is none.
  const Image* find(const View& view, const Look& look);
  // Keeps `picture` for `view` under `look`, in place of its least recently used one when full.
  void keep(const View& view, Look look, Image picture);
  // The same for looks told by values alone, whichever view has them.
  const Image* findShared(const Look& look);
  void keepShared(Look look, Image picture);
  void endRender(RenderScope scope);
  void clear() {
    entries_.clear();
    shared_.clear();
  }
  std::size_t size() const;

  static constexpr std::size_t kPicturesPerView = 3;
  static constexpr std::size_t kSharedPictures = 12;
  // A larger picture (a view tilted across a whole poster) is drawn each time rather than kept.
  static constexpr std::size_t kLargestKeptBytes = std::size_t{16} << 20;
  static bool worthKeeping(const Image& picture);

 private:
  struct Kept {
    Look look;
    Image picture;
    std::uint64_t lastUse = 0;
  };
  struct Entry {
    std::weak_ptr<const View> owner;
    std::vector<Kept> pictures;
    std::uint64_t lastRender = 0;
  };
  Entry* entryOf(const View& view);

  std::unordered_map<const View*, Entry> entries_;
  std::vector<Kept> shared_;
  std::uint64_t render_ = 1;
  std::uint64_t uses_ = 0;
};

}  // namespace quorlith
