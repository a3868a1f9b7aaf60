#pragma once
// CollectionView: a horizontal strip of equal cells that scrolls sideways. A factory makes the
// cell view for each index; reloadData rebuilds them all (the strips hold tens of items, so no
// reuse). A tap on a cell (routed by the gesture router) selects it and reports the index.
//
//   strip->setItemSize({60, 60});  strip->setCellFactory([&](std::size_t i) { return swatch(i); });
//   strip->setItemCount(256);       strip->onSelect = [&](std::size_t i) { pick(i); };

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "platform/view/scroll_view.h"

namespace quorlith {

class CollectionView : public ScrollView {
 public:
  using ScrollView::ScrollView;
  using CellFactory = std::function<std::shared_ptr<View>(std::size_t index)>;

  std::size_t itemCount() const { return itemCount_; }
  void setItemCount(std::size_t count);  // reloads
  Size itemSize() const { return itemSize_; }
  void setItemSize(Size size);  // relays out
  double spacing() const { return spacing_; }
  void setSpacing(double spacing);  // between cells; relays out
  double edgeInset() const { return edgeInset_; }
  void setEdgeInset(double inset);  // before the first and after the last cell; relays out
  void setCellFactory(CellFactory factory);  // reloads

  // Makes every cell again from the factory and lays them out left to right.
  void reloadData();
  // The cell of an index, or null when the index is past the end.
  std::shared_ptr<View> cellAt(std::size_t index) const;
  // The index of the cell under a point in the strip's bounds coordinates.
  std::optional<std::size_t> indexAt(Point point) const;
  // Where the cell of an index sits, in bounds coordinates.
  Rect cellFrame(std::size_t index) const;
  // The index of the cell that holds `view` (the cell itself or one of its subviews).
  std::optional<std::size_t> indexOfCellContaining(const View& view) const;

  const std::optional<std::size_t>& selectedIndex() const { return selected_; }
  // Selects without reporting; nothing or an index past the end clears the selection.
  void setSelectedIndex(std::optional<std::size_t> index);
  // Selects as a tap does: marks the cell and reports through onSelect.
  void selectItem(std::size_t index);
  // Scrolls as little as possible to bring the cell fully into view.
  void scrollToItem(std::size_t index);

  std::function<void(std::size_t)> onSelect;

 private:
  void layoutCells();
  std::size_t itemCount_ = 0;
  Size itemSize_{50, 50};
  double spacing_ = 10;
  double edgeInset_ = 0;
  CellFactory factory_;
  std::vector<std::shared_ptr<View>> cells_;
  std::optional<std::size_t> selected_;
};

}  // namespace quorlith
