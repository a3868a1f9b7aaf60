/*
 * Builds and runs the design picker panel. The constructor lays out an optional tablet title bar,
 * a title label and a horizontal collection of square cells, then schedules the first preview load
 * and, for wallpapers only, the title timer. Cells are made on demand by makeCell. Previews are
 * decoded lazily by loadVisiblePreviews, which is coalesced to one run per queue turn. The decoded
 * images are cached in previews_, so re-created cells reuse them. Picking goes through selectItem,
 * which either hands an action item to the delegate or stores the picture's resource name and then
 * asks the delegate to place it.
 */
#include "content/picker_panel.h"

#include <algorithm>

#include "platform/image/bitmap_context.h"
#include "platform/log/log.h"
#include "platform/view/image_view.h"

namespace quorlith {
namespace {

const Color kPanelColor = Color::fromRGB(0x2B2B2B);
const Color kCellColor = Color::fromRGB(0x3C3C3C);

// The action items' pictures: four colour swatches, and a camera.
Image itemPicture(DesignItem item, double side, double scale) {
  BitmapContext ctx({side, side}, scale, Opacity::Transparent);
  // The icons are drawn on a 24-unit grid, so they scale with the cell. For example, a 45-point
  // icon has u = 1.875.
  const double u = side / 24;
  if (item == DesignItem::BackgroundColor) {
    const Color swatches[] = {Color::fromRGB(0xE53935), Color::fromRGB(0xFDD835), Color::fromRGB(0x43A047),
                              Color::fromRGB(0x1E88E5)};
    // This is a 2×2 grid: i % 2 picks the column and i / 2 the row. Each swatch is 9 units, so
    // together they cover units 3 to 21 on both axes.
    for (int i = 0; i < 4; ++i) ctx.fillRect(Rect::make((3 + (i % 2) * 9) * u, (3 + (i / 2) * 9) * u, 9 * u, 9 * u), swatches[i]);
  } else {
    Path body;
    body.moveTo({3 * u, 7 * u});
    // These points trace the camera body's outline, with the raised viewfinder between x 8 and 16,
    // before the path is closed back to (3, 7).
    for (Point p : {Point{8, 7}, Point{10, 4}, Point{14, 4}, Point{16, 7}, Point{21, 7}, Point{21, 19}, Point{3, 19}})
      body.lineTo({p.x * u, p.y * u});
    body.close();
    ctx.strokePath(body, Color::white(1), 1.8 * u);
    Path lens;
    lens.addEllipse(Rect::make(8.5 * u, 9.5 * u, 7 * u, 7 * u));
    ctx.strokePath(lens, Color::white(1), 1.8 * u);
  }
  return ctx.takeImage();
}

// The dot is included because it is appended directly to the preview name.
constexpr const char* kPreviewType = ".jpg";

}  // namespace

MVBrushSettingsViewController::MVBrushSettingsViewController(std::string tabName, double heightValue,
                                                             PickerPanelDelegate& delegate, const Screen& screen,
                                                             PickerPanelServices services)
    : tabName_(std::move(tabName)),
      library_(designLibraryNamed(tabName_).value_or(DesignLibrary::BrandDesigns)),
      heightValue_(heightValue),
      delegate_(delegate),
      services_(std::move(services)),
      scale_(screen.scale) {
  const std::size_t count = designItemCount(library_);
  // previews_ and tried_ are sized to the item count once, so every in-range index is valid in
  // both.
  previews_.resize(count);
  tried_.resize(count, false);
  const double width = screen.bounds.width;
  view_ = std::make_shared<View>(Rect::make(0, 0, width, heightValue_));
  view_->setTag(kViewTag);
  view_->setName("picker panel " + tabName_);
  view_->setBackgroundColor(kPanelColor);

  // A tablet's title bar shows the navigation bar's picture, stretched across it.
  if (screen.idiom == Idiom::Pad) {
    titleBar_ = std::make_shared<ImageView>(Rect::make(0, 0, width, kNavigationBarHeight));
    titleBar_->setName("tab.png");
    // If tab.png fails to decode, the bar stays empty.
    if (Result<Image> bar = Image::decodeFile(services_.resources / "tab.png", scale_); bar) titleBar_->setImage(*bar);
    view_->addSubview(titleBar_);
  }
  titleLabel_ = std::make_shared<Label>(Rect::make(0, 0, width, kNavigationBarHeight), title());
  titleLabel_->setFont(Font{"Helvetica-Bold", 18});
  titleLabel_->setTextColor(Color::white(1));
  titleLabel_->setAlignment(LabelAlignment::Center);
  view_->addSubview(titleLabel_);

  collection_ = std::make_shared<CollectionView>(listFrame(width));
  // The cell side is the list's own height, giving square cells.
  const double side = collection_->bounds().size.height;
  collection_->setItemSize({side, side});
  collection_->setSpacing(10);
  collection_->setEdgeInset(10);
  collection_->setCellFactory([this](std::size_t index) { return makeCell(index); });
  collection_->setItemCount(count);
  collection_->onSelect = [this](std::size_t index) { selectItem(index); };
  // Every scroll asks for a load, but loadVisiblePreviewsLater folds these into one per turn.
  collection_->onDidScroll = [this](ScrollView&) { loadVisiblePreviewsLater(); };
  view_->addSubview(collection_);

  auto swipe = std::make_shared<SwipeGestureRecognizer>(SwipeDirection::Down,
                                                        [this](GestureRecognizer&) { swipeDownMenuCloseCall(); });
  swipe->setName("swipeDownMenuCloseCall");
  view_->addGestureRecognizer(swipe);

  // The first previews are decoded on the next turn, not inside the constructor.
  loadVisiblePreviewsLater();
  // Only wallpapers cross-fade their title, since the brand-design title is "Choose Icon".
  if (library_ == DesignLibrary::Wallpapers)
    titleTimer_ = services_.queue.scheduleTimer(kTitleInterval, Repeat::Yes, [this] { crossFadeTitle(); });
}

MVBrushSettingsViewController::~MVBrushSettingsViewController() { *alive_ = false; }

// Square cells: the panel's height less its title bar and a margin.
Rect MVBrushSettingsViewController::listFrame(double width) const {
  // The list sits 20 points below the title bar and leaves 20 points below it. For example, a
  // height of 270 gives y 64 and a height of 186, so cells are 186×186.
  return Rect::make(0, kNavigationBarHeight + 20, width, heightValue_ - kNavigationBarHeight - 40);
}

void MVBrushSettingsViewController::layOut(double width, double heightValue) {
  heightValue_ = heightValue;
  view_->setBounds(Rect::make(0, 0, width, heightValue_));
  titleLabel_->setFrame(Rect::make(0, 0, width, kNavigationBarHeight));
  if (titleBar_) titleBar_->setFrame(Rect::make(0, 0, width, kNavigationBarHeight));
  // The scroll offset is saved before the frame change and restored after it. The list is reloaded
  // only when the cell side actually changed.
  const Point scrolled = collection_->contentOffset();
  collection_->setFrame(listFrame(width));
  const double side = collection_->bounds().size.height;
  if (collection_->itemSize() != Size{side, side}) {
    collection_->setItemSize({side, side});
    collection_->reloadData();  // the cells are drawn for their size
  }
  collection_->setContentOffset(scrolled);
  loadVisiblePreviewsLater();
}

std::string MVBrushSettingsViewController::title() const {
  return library_ == DesignLibrary::Wallpapers ? "Ad Templates" : "Choose Icon";
}

// Half the fade takes the old title out, the other half brings the new one in.
void MVBrushSettingsViewController::crossFadeTitle() {
  // The completion holds the label weakly, so a fade ending after the panel is gone does nothing.
  std::weak_ptr<Label> label = titleLabel_;
  MainQueue& queue = services_.queue;
  titleLabel_->animate(queue, AnimationTiming{kTitleFade / 2}, [&] { titleLabel_->setAlpha(0); },
                       [label, &queue](Finished) {
                         auto shown = label.lock();
                         if (!shown) return;
                         // The text toggles between "Ad Templates" and "Tap to edit"; any other
                         // text becomes "Ad Templates". Each half lasts kTitleFade / 2, so 1 s.
                         shown->setText(shown->text() == "Ad Templates" ? "Tap to edit" : "Ad Templates");
                         shown->animate(queue, AnimationTiming{kTitleFade / 2}, [&] { shown->setAlpha(1); });
                       });
}

std::shared_ptr<View> MVBrushSettingsViewController::makeCell(std::size_t index) {
  const Size size = collection_->itemSize();
  auto cell = std::make_shared<View>(Rect{{0, 0}, size});
  cell->setBackgroundColor(kCellColor);
  cell->setCornerRadius(5);
  cell->setClipsToBounds(true);
  cell->setBorderColor(Color::fromRGB(0x6AACE2));
  // The border colour is set with zero width, so this cell is created with no visible border.
  cell->setBorderWidth(0);
  const DesignItem item = designItemKind(library_, index);
  if (item != DesignItem::Picture) {  // drawn under its icon, in case the icon is missing
    auto picture = std::make_shared<ImageView>(itemPicture(item, size.width * 0.45, scale_));
    picture->setCenter({size.width / 2, size.height * 0.42});
    cell->addSubview(picture);
    auto caption = std::make_shared<Label>(Rect::make(4, size.height * 0.72, size.width - 8, 22),
                                           item == DesignItem::BackgroundColor ? "Background" : "Photo");
    caption->setFont(Font{"Helvetica", 14});
    caption->setTextColor(Color::white(0.9));
    caption->setAlignment(LabelAlignment::Center);
    cell->addSubview(caption);
  }
  // The preview must stay the last subview: showsPreview and loadVisiblePreviews both look it up
  // there.
  auto preview = std::make_shared<ImageView>(Rect{{0, 0}, size});
  preview->setContentMode(ContentMode::ScaleAspectFill);
  preview->setName("preview");
  // A cell made again after scrolling takes its already decoded preview from the cache.
  if (index < previews_.size() && previews_[index]) preview->setImage(*previews_[index]);
  cell->addSubview(preview);
  return cell;
}

bool MVBrushSettingsViewController::showsPreview(std::size_t index) const {
  auto cell = collection_->cellAt(index);
  if (!cell || cell->subviews().empty()) return false;
  auto preview = std::dynamic_pointer_cast<ImageView>(cell->subviews().back());
  return preview && preview->hasImage();
}

// Once per turn however often the list scrolls in it.
void MVBrushSettingsViewController::loadVisiblePreviewsLater() {
  // If a load is already queued, this returns. The flag is cleared inside the queued closure, just
  // before loading, so scrolls during the load queue a new one.
  if (loadPending_) return;
  loadPending_ = true;
  services_.queue.runNextTurn([this, alive = std::weak_ptr<bool>(alive_)] {
    auto flag = alive.lock();
    if (!flag || !*flag) return;
    loadPending_ = false;
    loadVisiblePreviews();
  });
}

// The cells in view and one list-width ahead; a preview is small (cell size), so the few in view
// decode in a moment.
void MVBrushSettingsViewController::loadVisiblePreviews() {
  const Rect shown = collection_->bounds();
  const double step = collection_->itemSize().width + collection_->spacing();
  if (!(step > 0)) return;
  // Cell indexes are counted from the bounds' x, less the edge inset, in steps of cell width plus
  // spacing. The range reaches one list-width past the right edge. For example, with a step of
  // 196, an inset of 10 and bounds (0, width 375), to is 3.78, so indexes 0 to 3 are loaded.
  const double from = std::max(0.0, (shown.minX() - collection_->edgeInset()) / step);
  const double to = (shown.maxX() + shown.width() - collection_->edgeInset()) / step;
  const std::size_t last = std::min(previews_.size(), static_cast<std::size_t>(std::max(0.0, to)) + 1);
  for (auto index = static_cast<std::size_t>(from); index < last; ++index) {
    if (tried_[index]) continue;
    // The index is marked before decoding, so a missing or undecodable preview is never tried
    // again.
    tried_[index] = true;
    const std::string name = designPreviewName(library_, index) + kPreviewType;
    Result<Image> preview = Image::decodeFile(services_.resources / name, scale_);
    if (!preview) continue;  // a plain cell stays
    previews_[index] = *preview;
    // A cell already on screen gets the new preview right away; later cells take it from the cache
    // in makeCell.
    if (auto cell = collection_->cellAt(index); cell && !cell->subviews().empty())
      if (auto view = std::dynamic_pointer_cast<ImageView>(cell->subviews().back())) view->setImage(*preview);
  }
}

void MVBrushSettingsViewController::selectItem(std::size_t index) {
  // An index beyond the list is logged and ignored, and the selection stays as it was.
  if (index >= previews_.size()) {
    diagnostic("picker item " + std::to_string(index) + " is not in the list");
    return;
  }
  // The old and the new cell show the change of selection.
  selected_ = index;
  collection_->setSelectedIndex(index);
  switch (designItemKind(library_, index)) {
    case DesignItem::BackgroundColor:
      delegate_.setBackgroundColor();
      break;
    case DesignItem::PhotoImport:
      delegate_.importPhotos();
      break;
    case DesignItem::Picture:
      // The name is stored before the delegate is told, because the delegate reads it from the
      // preferences. For example, wallpaper index 2 stores "wp_3".
      services_.defaults.setString(kDesignPatternImageName, designResourceName(library_, index));
      delegate_.viewControllerWasDismissed1(true);
      break;
  }
}

// The panel does not remove itself; the delegate decides how to close it.
void MVBrushSettingsViewController::swipeDownMenuCloseCall() { delegate_.closePickers(); }

}  // namespace quorlith
