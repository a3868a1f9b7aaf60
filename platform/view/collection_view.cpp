/*
 * Builds one cell per index from the factory and places the cells in a row, centred vertically.
 * The content size covers the row so the scroll view can reach its end. The selection lives in
 * selected_ and is mirrored onto cells that are controls.
 */
#include "platform/view/collection_view.h"

#include <algorithm>
#include <cmath>

#include "platform/view/control.h"

namespace quorlith {

void CollectionView::setItemCount(std::size_t count) {
  itemCount_ = count;
  reloadData();
}

void CollectionView::setItemSize(Size size) {
  itemSize_ = size;
  layoutCells();
}

void CollectionView::setSpacing(double spacing) {
  spacing_ = spacing;
  layoutCells();
}

void CollectionView::setEdgeInset(double inset) {
  edgeInset_ = inset;
  layoutCells();
}

void CollectionView::setCellFactory(CellFactory factory) {
  factory_ = std::move(factory);
  reloadData();
}

void CollectionView::reloadData() {
  for (const auto& cell : cells_) cell->removeFromSuperview();
  cells_.clear();
  cells_.reserve(itemCount_);
  for (std::size_t i = 0; i < itemCount_; ++i) {
    // A missing factory or a null result gets a plain view, so cells_ holds one entry per item.
    std::shared_ptr<View> cell = factory_ ? factory_(i) : nullptr;
    if (!cell) cell = std::make_shared<View>();
    addSubview(cell);
    cells_.push_back(std::move(cell));
  }
  // A selection past the new end is dropped; any remaining selection is applied again so the new
  // cells show it.
  if (selected_ && *selected_ >= itemCount_) selected_.reset();
  setSelectedIndex(selected_);
  layoutCells();
}

Rect CollectionView::cellFrame(std::size_t index) const {
  // Clamped at 0 so a cell taller than the strip starts at the top. E.g. height 80 and item height
  // 60 give y 10; index 2 with width 60, spacing 10 and inset 0 gives x 140.
  double y = std::max(0.0, (bounds().height() - itemSize_.height) / 2);
  return {{edgeInset_ + static_cast<double>(index) * (itemSize_.width + spacing_), y}, itemSize_};
}

void CollectionView::layoutCells() {
  for (std::size_t i = 0; i < cells_.size(); ++i) cells_[i]->setFrame(cellFrame(i));
  double width = 2 * edgeInset_;
  // E.g. 3 items 60 wide, spacing 10, inset 5: 10 + 180 + 20 = 210. The height matches the bounds,
  // so the strip never scrolls vertically.
  if (itemCount_ > 0) width += static_cast<double>(itemCount_) * itemSize_.width + static_cast<double>(itemCount_ - 1) * spacing_;
  setContentSize({width, bounds().height()});
}

std::shared_ptr<View> CollectionView::cellAt(std::size_t index) const {
  return index < cells_.size() ? cells_[index] : nullptr;
}

std::optional<std::size_t> CollectionView::indexAt(Point point) const {
  double pitch = itemSize_.width + spacing_;
  // A pitch of 0 or less would make the division meaningless, and points left of the first cell
  // have no index.
  if (pitch <= 0 || point.x < edgeInset_) return std::nullopt;
  auto index = static_cast<std::size_t>(std::floor((point.x - edgeInset_) / pitch));
  // Points in a gap, or above or below a cell, miss. With width 60 and pitch 70, x 65 floors to
  // index 0, but cell 0 ends at 60.
  if (index >= itemCount_ || !cellFrame(index).contains(point)) return std::nullopt;
  return index;
}

std::optional<std::size_t> CollectionView::indexOfCellContaining(const View& view) const {
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    if (view.isDescendantOf(*cells_[i])) return i;
  }
  return std::nullopt;
}

void CollectionView::setSelectedIndex(std::optional<std::size_t> index) {
  if (index && *index >= itemCount_) index.reset();
  selected_ = index;
  // Cells that are controls show the selection themselves.
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    // selected_ == i is false when nothing is selected.
    if (auto* control = dynamic_cast<Control*>(cells_[i].get())) control->setSelected(selected_ == i);
  }
  setNeedsDisplay();
}

void CollectionView::selectItem(std::size_t index) {
  if (index >= itemCount_) return;
  setSelectedIndex(index);
  if (onSelect) onSelect(index);
}

void CollectionView::scrollToItem(std::size_t index) {
  if (index >= itemCount_) return;
  Rect cell = cellFrame(index);
  Point offset = contentOffset();
  double visible = bounds().width();
  // E.g. visible width 200 at offset 0 and a cell spanning 210–270: the offset becomes 70.
  // setContentOffset still clamps the result.
  if (cell.minX() < offset.x) {
    offset.x = cell.minX();
  } else if (cell.maxX() > offset.x + visible) {
    offset.x = cell.maxX() - visible;
  }
  setContentOffset(offset);
}

}  // namespace quorlith
