/*
 * Keeps the flat pictures of tilted views between renders in two places: a map keyed by view
 * address, whose weak owner tells a reused address apart, and one shared list keyed by look alone.
 * Each find hit and each keep stamps a rising use count, so a full list evicts its least recently
 * used picture. find and keep also mark the entry with the current render number, which endRender
 * checks before advancing it.
 */
#include "platform/render/tilted_pictures.h"

#include <algorithm>

namespace quorlith {

TiltedPictures::Entry* TiltedPictures::entryOf(const View& view) {
  auto found = entries_.find(&view);
  if (found == entries_.end()) return nullptr;
  // Another view may have been made at the address of one that is gone.
  if (found->second.owner.lock().get() != &view) {
    entries_.erase(found);
    return nullptr;
  }
  return &found->second;
}

const Image* TiltedPictures::find(const View& view, const Look& look) {
  Entry* entry = entryOf(view);
  if (!entry) return nullptr;
  // Marked even when no look matches, so the entry of a view that was drawn survives a whole
  // render's sweep.
  entry->lastRender = render_;
  for (Kept& kept : entry->pictures) {
    if (kept.look != look) continue;
    kept.lastUse = ++uses_;
    return &kept.picture;
  }
  return nullptr;
}

bool TiltedPictures::worthKeeping(const Image& picture) {
  // At four bytes per pixel, 2048 × 2048 comes to exactly 16 MiB and is kept; 2049 × 2048 is not.
  return !picture.isNull() &&
         std::size_t(picture.pixelWidth()) * std::size_t(picture.pixelHeight()) * 4 <= kLargestKeptBytes;
}

void TiltedPictures::keep(const View& view, Look look, Image picture) {
  if (!worthKeeping(picture)) return;
  std::weak_ptr<const View> owner = view.weak_from_this();
  if (owner.expired()) return;  // a view not held by a shared_ptr could not be told apart later
  Entry* entry = entryOf(view);
  if (!entry) entry = &(entries_[&view] = Entry{std::move(owner), {}, 0});
  entry->lastRender = render_;
  // Evicting before the push holds each view to at most three pictures.
  if (entry->pictures.size() >= kPicturesPerView) {
    auto oldest = std::min_element(entry->pictures.begin(), entry->pictures.end(),
                                   [](const Kept& a, const Kept& b) { return a.lastUse < b.lastUse; });
    entry->pictures.erase(oldest);
  }
  entry->pictures.push_back({std::move(look), std::move(picture), ++uses_});
}

const Image* TiltedPictures::findShared(const Look& look) {
  for (Kept& kept : shared_) {
    if (kept.look != look) continue;
    kept.lastUse = ++uses_;
    return &kept.picture;
  }
  return nullptr;
}

void TiltedPictures::keepShared(Look look, Image picture) {
  if (!worthKeeping(picture)) return;
  if (shared_.size() >= kSharedPictures) {
    auto oldest = std::min_element(shared_.begin(), shared_.end(),
                                   [](const Kept& a, const Kept& b) { return a.lastUse < b.lastUse; });
    shared_.erase(oldest);
  }
  shared_.push_back({std::move(look), std::move(picture), ++uses_});
}

void TiltedPictures::endRender(RenderScope scope) {
  std::erase_if(entries_, [&](const auto& item) {
    const Entry& e = item.second;
    // A render that is not Whole drops only entries whose view is gone.
    return e.owner.expired() || (scope == RenderScope::Whole && e.lastRender != render_);
  });
  ++render_;
}

std::size_t TiltedPictures::size() const {
  std::size_t count = 0;
  for (const auto& [view, entry] : entries_) count += entry.pictures.size();
  return count + shared_.size();
}

}  // namespace quorlith
