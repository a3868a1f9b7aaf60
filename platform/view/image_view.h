#pragma once
// ImageView: shows one picture inside its bounds, placed by the view's content mode (stretched
// to fill by default). Like the phone's picture views it takes no touches until enabled.
//
//   auto picture = std::make_shared<ImageView>(*Image::decodeFile(path));
//   picture->setContentMode(ContentMode::ScaleAspectFit);

#include <optional>

#include "platform/image/image.h"
#include "platform/view/view.h"

namespace quorlith {

class ImageView : public View {
 public:
  ImageView();
  explicit ImageView(const Rect& frame);
  // Sized to the picture's size in points, at the origin.
  explicit ImageView(Image image);

  // A null Image means no picture.
  const Image& image() const { return image_; }
  bool hasImage() const { return !image_.isNull(); }
  void setImage(Image image);

  // Where the picture lands inside the bounds for the content mode (may reach outside them).
  Rect imageRect() const;

 private:
  Image image_;
};

}  // namespace quorlith
