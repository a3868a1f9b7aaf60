/*
 * Builds one strip cell's views inside its frame: a square image view centred at the top, a title
 * label under it and a hidden two-point selection line along the bottom. build reads the frame, so
 * cells are created through make(), which runs it after construction. setTitle shrinks the font in
 * proportion to a title's length when the title would not fit.
 */
#include "effects/screen/filter_cell.h"

#include <algorithm>

namespace quorlith {
namespace {

constexpr double kTitleSize = 10;
// About how many characters of 10-point Helvetica fit across the cell.
constexpr double kCharactersAtTitleSize = 15;

}  // namespace

// Construction alone leaves the cell without subviews; build must run before any setter uses them.
std::shared_ptr<FilterCell> FilterCell::make(const Rect& frame) {
  auto cell = std::make_shared<FilterCell>(frame);
  cell->build();
  return cell;
}

void FilterCell::build() {
  const Rect frame = this->frame();
  setName("FilterCell");
  // For an 80 × 110 cell: min(80, 110 − 26) = 80, so the square spans the full width.
  const double side = std::min(frame.width(), frame.height() - kTitleHeight);
  imageView_ = std::make_shared<ImageView>(Rect::make((frame.width() - side) / 2, 0, side, side));
  imageView_->setBackgroundColor(Color::white(1));
  imageView_->setCornerRadius(5);
  imageView_->setClipsToBounds(true);
  imageView_->setContentMode(ContentMode::ScaleAspectFit);
  addSubview(imageView_);
  // The label fills from the square down to 2 points above the bottom: y 80, height 28 in an 80 ×
  // 110 cell.
  titleLabel_ = std::make_shared<Label>(Rect::make(0, side, frame.width(), frame.height() - side - 2));
  titleLabel_->setTextColor(Color::white(1));
  titleLabel_->setAlignment(LabelAlignment::Center);
  titleLabel_->setFont(Font{"Helvetica", kTitleSize});
  addSubview(titleLabel_);
  // The line the platform strokes 2 points high along the bottom edge, at width 2.
  selectionMark_ = std::make_shared<View>(Rect::make(0, frame.height() - 2, frame.width(), 2));
  selectionMark_->setBackgroundColor(Color::white(0.33));
  selectionMark_->setBorderColor(Color::white(0.33));
  selectionMark_->setHidden(true);
  addSubview(selectionMark_);
}

void FilterCell::setTitle(const std::string& title) {
  // The 15-character estimate scales with the cell's width relative to 80; a 20-character title in
  // an 80-wide cell gets 10 × 15 / 20 = 7.5 points, never below 6.
  const double fits = kCharactersAtTitleSize * bounds().width() / kSize.width;
  const double size = title.size() > fits ? std::max(6.0, kTitleSize * fits / title.size()) : kTitleSize;
  titleLabel_->setFont(Font{"Helvetica", size});
  titleLabel_->setText(title);
}

void FilterCell::setThumbnail(const Image& picture) { imageView_->setImage(picture); }

void FilterCell::setSelectedFilter(bool selected) {
  selected_ = selected;
  selectionMark_->setHidden(!selected);
}

}  // namespace quorlith
