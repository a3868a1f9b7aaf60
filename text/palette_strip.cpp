/*
 * Builds a colour strip as a view wrapping a collection view whose cells are made on demand from
 * the colour list. The strip holds the colours, the cell size and the selection, and pushes them
 * into the collection view through reload and ringSelectedCell. A pick, by tap or by index,
 * records the index, resets the cell's transform, tells the delegate and re-rings the cells.
 */
#include "text/palette_strip.h"

#include <string>
#include <utility>

#include "platform/log/log.h"
#include "text/palette_colors.h"

namespace quorlith {

PaletteStripCell::PaletteStripCell(const Rect& frame, Color color) : View(frame), color_(color) {
  setBackgroundColor(color);
  setCornerRadius(frame.width() / 2);
  setClipsToBounds(true);
}

PaletteStrip::PaletteStrip(const Rect& frame, MainQueue& queue) : View(frame), queue_(queue) {}

std::shared_ptr<PaletteStrip> PaletteStrip::make(const Rect& frame, MainQueue& queue) {
  auto strip = std::make_shared<PaletteStrip>(frame, queue);
  strip->setBackgroundColor(std::nullopt);
  // reload creates the collection view on its first call and fills it, so a freshly made strip
  // shows the material palette before any data source is set.
  strip->reload();
  return strip;
}

const std::vector<Color>& PaletteStrip::colors() {
  // Made lazily: whichever caller comes first, the cell factory included, builds the 256 material
  // colours.
  if (!colors_) colors_ = materialPalette();
  return *colors_;
}

void PaletteStrip::setColors(std::vector<Color> colors) {
  colors_ = std::move(colors);
  // A selection past the end of the new list is dropped so the ring never indexes past it; one
  // inside the list is kept, even though it may now name another colour.
  if (selectedIndex_ && *selectedIndex_ >= colors_->size()) selectedIndex_.reset();
  reload();
}

void PaletteStrip::setDataSource(PaletteStripDataSource* source) {
  dataSource_ = source;
  if (source) setColors(source->colors(*this));
}

void PaletteStrip::setDelegate(PaletteStripDelegate* delegate) {
  delegate_ = delegate;
  layOut();  // the delegate may size the cells
}

void PaletteStrip::setSelectionColor(Color color) {
  selectionColor_ = color;
  ringSelectedCell();
}

void PaletteStrip::setSelectedBorderWidth(double width) {
  selectedBorderWidth_ = width;
  ringSelectedCell();
}

void PaletteStrip::setCellSpacing(double spacing) {
  cellSpacing_ = spacing;
  collectionView()->setSpacing(spacing);
}

const std::shared_ptr<CollectionView>& PaletteStrip::collectionView() {
  // Built once; every other method reaches the collection view through here, so none of them
  // checks for null.
  if (collectionView_) return collectionView_;
  collectionView_ = std::make_shared<CollectionView>(Rect{{0, 0}, bounds().size});
  collectionView_->setName("Cell strip");
  collectionView_->setBackgroundColor(std::nullopt);
  collectionView_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  collectionView_->setEdgeInset(kSectionInset);
  collectionView_->setSpacing(cellSpacing_);
  collectionView_->setCellFactory([this](std::size_t i) -> std::shared_ptr<View> {
    // The factory reads the colour at the requested index and sizes the cell to the current item
    // size, so a cell made after a size change is round at the new size.
    return std::make_shared<PaletteStripCell>(Rect{{0, 0}, collectionView_->itemSize()}, colors()[i]);
  });
  collectionView_->onSelect = [this](std::size_t i) { cellTapped(i); };
  addSubview(collectionView_);
  return collectionView_;
}

std::shared_ptr<PaletteStripCell> PaletteStrip::cellAt(std::size_t index) {
  return std::dynamic_pointer_cast<PaletteStripCell>(collectionView()->cellAt(index));
}

Size PaletteStrip::cellSize() {
  if (delegate_ && !colors().empty()) {
    // Only index 0 is asked. With no answer, no delegate or no colours, the size comes from the
    // height: a 60-high strip gives cells 60 wide and 59 high.
    if (auto size = delegate_->sizeForCellAtIndex(*this, 0)) return *size;
  }
  const double height = bounds().height();
  return {height, height - 1};
}

void PaletteStrip::layOut() {
  const auto& strip = collectionView();
  strip->setFrame(Rect{{0, 0}, bounds().size});
  // An unchanged size returns here and skips the reload.
  if (strip->itemSize() == cellSize()) return;
  strip->setItemSize(cellSize());
  reload();  // cells are round for their own width
}

void PaletteStrip::reload() {
  const auto& strip = collectionView();
  strip->setItemSize(cellSize());
  strip->setItemCount(colors().size());
  ringSelectedCell();
}

void PaletteStrip::ringSelectedCell() {
  const auto& strip = collectionView();
  for (std::size_t i = 0; i < strip->itemCount(); ++i) {
    const bool ringed = selectedIndex_ == i;
    auto cell = strip->cellAt(i);
    cell->setBorderWidth(ringed ? selectedBorderWidth_ : 0);
    cell->setBorderColor(selectionColor_);
  }
}

void PaletteStrip::scrollToCentre(std::size_t index) {
  const auto& strip = collectionView();
  // The offset puts the cell's centre at the middle of the strip: a cell centred at 300 in a
  // 375-wide strip gives 300 − 187.5 = 112.5.
  const double x = strip->cellFrame(index).midX() - strip->bounds().width() / 2;
  strip->animate(queue_, AnimationTiming{kScrollAnimation}, [&] { strip->setContentOffset({x, 0}); });
}

void PaletteStrip::selectCellAtIndex(long index) {
  const std::size_t count = colors().size();
  // The valid range is −1 to count − 1: with 256 colours, both 256 and −2 are logged and ignored.
  if (index < -1 || (index >= 0 && static_cast<std::size_t>(index) >= count)) {
    diagnostic("colour strip: no cell " + std::to_string(index) + " among " + std::to_string(count));
    return;
  }
  if (index == -1) {
    selectedIndex_.reset();
    if (count > 0) scrollToCentre(0);
    // The old ring goes at once, so the strip never rings a colour that is not picked.
    ringSelectedCell();
    return;
  }
  const auto i = static_cast<std::size_t>(index);
  selectedIndex_ = i;
  scrollToCentre(i);
  // Here the colour comes from the list, while a tap reads it from the cell.
  if (delegate_) delegate_->didSelectColorAtIndex(*this, i, colors()[i]);
  auto cell = collectionView()->cellAt(i);
  cell->animate(queue_, AnimationTiming{kSelectionAnimation}, [&] { cell->setTransform(AffineTransform{}); });
  ringSelectedCell();
}

void PaletteStrip::cellTapped(std::size_t index) {
  auto cell = cellAt(index);
  // A tap on an index with no strip cell changes nothing; unlike a programmatic pick, a tap does
  // not scroll.
  if (!cell) return;
  selectedIndex_ = index;
  cell->animate(queue_, AnimationTiming{kSelectionAnimation}, [&] { cell->setTransform(AffineTransform{}); });
  if (delegate_) delegate_->didSelectColorAtIndex(*this, index, cell->color());
  ringSelectedCell();
}

}  // namespace quorlith
