#include "content/picker_panel.h"

#include "platform/image/bitmap_context.h"
#include "platform/log/log.h"
#include "platform/view/image_view.h"

namespace quorlith {
namespace {

const Color kPanelColor = Color::fromRGB(0x2B2B2B);
const Color kCellColor = Color::fromRGB(0x3C3C3C);

// The action items' pictures: four colour swatches, and a camera.
Image itemPicture(MVBrushSettingsViewController::Item item, double side, double scale) {
  BitmapContext ctx({side, side}, scale, Opacity::Transparent);
  const double u = side / 24;
  if (item == MVBrushSettingsViewController::Item::BackgroundColor) {
    const Color swatches[] = {Color::fromRGB(0xE53935), Color::fromRGB(0xFDD835), Color::fromRGB(0x43A047),
                              Color::fromRGB(0x1E88E5)};
    for (int i = 0; i < 4; ++i) ctx.fillRect(Rect::make((3 + (i % 2) * 9) * u, (3 + (i / 2) * 9) * u, 9 * u, 9 * u), swatches[i]);
  } else {
    Path body;
    body.moveTo({3 * u, 7 * u});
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

}  // namespace

MVBrushSettingsViewController::MVBrushSettingsViewController(std::string tabName, double heightValue,
                                                             PickerPanelDelegate& delegate, const Screen& screen)
    : tabName_(std::move(tabName)), heightValue_(heightValue), delegate_(delegate), scale_(screen.scale) {
  items_ = tabName_ == "brandWallpaper" ? std::vector<Item>{Item::BackgroundColor, Item::PhotoImport}
                                        : std::vector<Item>{Item::PhotoImport};
  const double width = screen.bounds.width;
  view_ = std::make_shared<View>(Rect::make(0, 0, width, heightValue_));
  view_->setTag(kViewTag);
  view_->setName("picker panel " + tabName_);
  view_->setBackgroundColor(kPanelColor);

  titleLabel_ = std::make_shared<Label>(Rect::make(0, 0, width, kNavigationBarHeight), title());
  titleLabel_->setFont(Font{"Helvetica-Bold", 18});
  titleLabel_->setTextColor(Color::white(1));
  titleLabel_->setAlignment(LabelAlignment::Center);
  view_->addSubview(titleLabel_);

  collection_ = std::make_shared<CollectionView>(listFrame(width));
  const double side = collection_->bounds().size.height;
  collection_->setItemSize({side, side});
  collection_->setSpacing(10);
  collection_->setEdgeInset(10);
  collection_->setCellFactory([this](std::size_t index) { return makeCell(index); });
  collection_->setItemCount(items_.size());
  collection_->onSelect = [this](std::size_t index) { selectItem(index); };
  view_->addSubview(collection_);

  auto swipe = std::make_shared<SwipeGestureRecognizer>(SwipeDirection::Down,
                                                        [this](GestureRecognizer&) { swipeDownMenuCloseCall(); });
  swipe->setName("swipeDownMenuCloseCall");
  view_->addGestureRecognizer(swipe);
}

// Square cells: the panel's height less its title bar and a margin.
Rect MVBrushSettingsViewController::listFrame(double width) const {
  return Rect::make(0, kNavigationBarHeight + 20, width, heightValue_ - kNavigationBarHeight - 40);
}

void MVBrushSettingsViewController::layOut(double width, double heightValue) {
  heightValue_ = heightValue;
  view_->setBounds(Rect::make(0, 0, width, heightValue_));
  titleLabel_->setFrame(Rect::make(0, 0, width, kNavigationBarHeight));
  const Point scrolled = collection_->contentOffset();
  collection_->setFrame(listFrame(width));
  const double side = collection_->bounds().size.height;
  if (collection_->itemSize() != Size{side, side}) {
    collection_->setItemSize({side, side});
    collection_->reloadData();  // the cells are drawn for their size
  }
  collection_->setContentOffset(scrolled);
}

std::string MVBrushSettingsViewController::title() const {
  return tabName_ == "brandWallpaper" ? "Ad Templates" : "Choose Icon";
}

std::shared_ptr<View> MVBrushSettingsViewController::makeCell(std::size_t index) const {
  const Size size = collection_->itemSize();
  auto cell = std::make_shared<View>(Rect{{0, 0}, size});
  cell->setBackgroundColor(kCellColor);
  cell->setCornerRadius(5);
  cell->setBorderColor(Color::fromRGB(0x6AACE2));
  cell->setBorderWidth(0);
  const Item item = items_[index];
  auto picture = std::make_shared<ImageView>(itemPicture(item, size.width * 0.45, scale_));
  picture->setCenter({size.width / 2, size.height * 0.42});
  cell->addSubview(picture);
  auto caption = std::make_shared<Label>(Rect::make(4, size.height * 0.72, size.width - 8, 22),
                                         item == Item::BackgroundColor ? "Background" : "Photo");
  caption->setFont(Font{"Helvetica", 14});
  caption->setTextColor(Color::white(0.9));
  caption->setAlignment(LabelAlignment::Center);
  cell->addSubview(caption);
  return cell;
}

void MVBrushSettingsViewController::selectItem(std::size_t index) {
  if (index >= items_.size()) {
    diagnostic("picker item " + std::to_string(index) + " is not in the list");
    return;
  }
  collection_->setSelectedIndex(index);
  if (items_[index] == Item::BackgroundColor)
    delegate_.setBackgroundColor();
  else
    delegate_.importPhotos();
}

void MVBrushSettingsViewController::swipeDownMenuCloseCall() { delegate_.closePickers(); }

}  // namespace quorlith
