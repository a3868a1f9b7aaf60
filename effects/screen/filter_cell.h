#pragma once
// FilterCell: one effect in the effects screen's strip, 80 × 110 points: its thumbnail on white
// with rounded corners (a placeholder until the thumbnail arrives), its title underneath, and,
// while it is the selected effect, a dark grey line along its bottom edge.
//
//   auto cell = FilterCell::make(Rect::make(0, 0, 80, 110));
//   cell->setTitle("SepiaTone");  cell->setThumbnail(picture);  cell->setSelectedFilter(true);

#include <memory>
#include <string>

#include "platform/view/image_view.h"
#include "platform/view/label.h"

namespace quorlith {

class FilterCell final : public View {
 public:
  static constexpr Size kSize{80, 110};
  static constexpr double kTitleHeight = 26;

  static std::shared_ptr<FilterCell> make(const Rect& frame);
  explicit FilterCell(const Rect& frame) : View(frame) {}  // make() builds it

  ImageView& imageView() { return *imageView_; }
  Label& titleLabel() { return *titleLabel_; }
  // The title at 10 points, smaller when it would not fit the cell's width.
  void setTitle(const std::string& title);
  // Shown scaled to fit, keeping its proportions; a null picture shows the placeholder.
  void setThumbnail(const Image& picture);
  bool isSelectedFilter() const { return selected_; }
  void setSelectedFilter(bool selected);
  // The side of the thumbnail's square in points.
  static double thumbnailSide() { return kSize.width; }

 private:
  void build();
  std::shared_ptr<ImageView> imageView_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<View> selectionMark_;
  bool selected_ = false;
};

}  // namespace quorlith
