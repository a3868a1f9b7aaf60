#pragma once
// PaletteStrip: a sideways-scrolling row of round colour cells, the material palette unless a
// data source gives other colours. Picking a cell, by a tap or by `selectCellAtIndex`, rings it
// and tells the delegate; the text tool relies on a programmatic pick reaching it as a tap does.
// Selecting −1 clears the ring and tells nobody. The order of the colours never changes.
//
//   auto strip = PaletteStrip::make(Rect::make(0, 0, 375, 60), queue);
//   strip->setDelegate(&editor);   strip->selectCellAtIndex(9);   // editor hears #212121

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/color/color.h"
#include "platform/runloop/main_queue.h"
#include "platform/view/collection_view.h"

namespace quorlith {

class PaletteStrip;

class PaletteStripDataSource {
 public:
  virtual ~PaletteStripDataSource() = default;
  virtual std::vector<Color> colors(PaletteStrip& strip) = 0;
};

class PaletteStripDelegate {
 public:
  virtual ~PaletteStripDelegate() = default;
  virtual void didSelectColorAtIndex(PaletteStrip& strip, std::size_t index, const Color& color) = 0;
  // Nothing means the strip's own size: its height wide and one point less high. The cells of a
  // strip are all one size, so the first cell's answer serves every cell.
  virtual std::optional<Size> sizeForCellAtIndex(PaletteStrip&, std::size_t) { return std::nullopt; }
};

// One colour: its corner radius is half its width, so a square cell is a circle.
class PaletteStripCell : public View {
 public:
  PaletteStripCell(const Rect& frame, Color color);
  Color color() const { return color_; }

 private:
  Color color_;
};

class PaletteStrip : public View {
 public:
  static constexpr double kSectionInset = 10;
  static constexpr double kSelectionAnimation = 0.15;
  static constexpr double kScrollAnimation = 0.3;

  // Views join their superview only once they are shared, so the strip is made here.
  static std::shared_ptr<PaletteStrip> make(const Rect& frame, MainQueue& queue);
  PaletteStrip(const Rect& frame, MainQueue& queue);

  // The material palette until a data source says otherwise; made on first use.
  const std::vector<Color>& colors();
  void setColors(std::vector<Color> colors);
  // Neither is owned; each must outlive the strip or be cleared first.
  PaletteStripDataSource* dataSource() const { return dataSource_; }
  void setDataSource(PaletteStripDataSource* source);  // takes its colours, also when set again
  PaletteStripDelegate* delegate() const { return delegate_; }
  void setDelegate(PaletteStripDelegate* delegate);

  bool shuffleColors() const { return shuffleColors_; }
  void setShuffleColors(bool on) { shuffleColors_ = on; }  // kept only: the order stays
  Color selectionColor() const { return selectionColor_; }
  void setSelectionColor(Color color);
  double selectedBorderWidth() const { return selectedBorderWidth_; }
  void setSelectedBorderWidth(double width);
  double cellSpacing() const { return cellSpacing_; }
  void setCellSpacing(double spacing);

  const std::optional<std::size_t>& selectedIndex() const { return selectedIndex_; }
  // −1 clears the selection quietly; an index past the end (or below −1) changes nothing.
  void selectCellAtIndex(long index);
  // What a tap on a cell does.
  void cellTapped(std::size_t index);

  const std::shared_ptr<CollectionView>& collectionView();
  std::shared_ptr<PaletteStripCell> cellAt(std::size_t index);
  // Sizes the cells for the current bounds; call after the strip is resized.
  void layOut();

 private:
  void reload();
  void ringSelectedCell();
  void scrollToCentre(std::size_t index);
  Size cellSize();

  MainQueue& queue_;
  std::optional<std::vector<Color>> colors_;
  PaletteStripDataSource* dataSource_ = nullptr;
  PaletteStripDelegate* delegate_ = nullptr;
  bool shuffleColors_ = false;
  Color selectionColor_ = Color::black();
  double selectedBorderWidth_ = 2;
  double cellSpacing_ = 2;
  std::optional<std::size_t> selectedIndex_;
  std::shared_ptr<CollectionView> collectionView_;
};

}  // namespace quorlith
