// The gallery's project tiles: each asks the thumbnail service for its project's flattened
// picture at the tile's pixel size and shows a placeholder until the picture arrives, so neither
// opening the gallery nor a flick through hundreds of projects waits for a full-size decode.

#include <cmath>
#include <cstdlib>
#include <unordered_set>

#include "app/drawings_view_controller.h"
#include "core/project_files.h"

namespace quorlith {
namespace {

// A faint square where the picture will be, over the gallery's dark background.
const Color kTilePlaceholder = Color::white(1, 0.14);
// A tile that stays this long while the carousel moves is worth making (a flick passes a tile in
// a frame or two).
constexpr double kHoldWhileMoving = 0.1;

}  // namespace

int MVDrawingsViewController::tilePixelSide() const {
  return static_cast<int>(std::lround((kItemSize - 2 * kItemInset) * services_.screen.scale));
}

void MVDrawingsViewController::fillProjectTile(const std::shared_ptr<ImageView>& picture, const View& item, int index) {
  picture->setImage(Image());
  if (index < 1 || index - 1 >= static_cast<int>(drawings.size())) {
    picture->setBackgroundColor(std::nullopt);
    return;
  }
  picture->setBackgroundColor(kTilePlaceholder);
  // The tile nearest the centred item is made first; one filled while the carousel moves waits a
  // little, as it may be gone again before any work on it would pay.
  ThumbnailPriority priority;
  if (carousel_) {
    priority.urgency = std::abs(index - carousel_->currentItemIndex());
    if (carousel_->isScrolling() || carousel_->isDecelerating() || carousel_->isDragging())
      priority.holdSeconds = kHoldWhileMoving;
  }
  auto show = [tile = std::weak_ptr<ImageView>(picture)](const Result<Image>& thumbnail) {
    auto shown = tile.lock();
    if (!shown) return;
    shown->setBackgroundColor(std::nullopt);
    // A project without a readable picture shows an empty tile.
    shown->setImage(thumbnail ? *thumbnail : Image());
  };
  ThumbnailTicket ticket =
      thumbnails_->request(drawings[index - 1] / std::string(ProjectFile::kFlat), tilePixelSide(), priority, show);
  if (ticket.isPending()) tileRequests_[&item] = std::move(ticket);
}

void MVDrawingsViewController::dropRequestsOfUnloadedTiles(const View& filling) {
  if (tileRequests_.empty() || !carousel_) return;
  std::unordered_set<const View*> loaded;
  for (const auto& itemView : carousel_->visibleItemViews()) loaded.insert(itemView.get());
  // Only pointers are compared: a view that has gone is never touched.
  std::erase_if(tileRequests_, [&](const auto& entry) { return entry.first != &filling && !loaded.contains(entry.first); });
}

void MVDrawingsViewController::prepareTileOfSavedProject(const std::string& drawingID) {
  if (drawingID.empty()) return;
  // Nobody waits for the answer: it lands in memory, where the tile finds it once the list is
  // rebuilt, or the tile's own request joins this one while it is being made.
  savedProjectRequest_ = thumbnails_->request(catalogue_.drawingsDirectory() / drawingID / std::string(ProjectFile::kFlat),
                                              tilePixelSide(), {}, [](const Result<Image>&) {});
}

const Image& MVDrawingsViewController::newProjectPicture() {
  // An app resource, read once per screen scale rather than at every fill of the tile.
  if (!newProjectPicture_ || newProjectPicture_->scale() != services_.screen.scale)
    newProjectPicture_ = resourcePicture("Blueprint0.png").value_or(Image());
  return *newProjectPicture_;
}

}  // namespace quorlith
