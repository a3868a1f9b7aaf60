#pragma once
// Filter: the catalogue entry around one effect (a single filter or a group). Its name and
// sliders are the effect's — the very slider objects, so moving one changes the effect. Applying
// it times the work, and when the effect yields no picture it logs "filteredImage is nil !!!"
// (and, for a single filter, that filter's inputs) and hands back the picture it was given: a
// failing effect simply leaves the picture as it was.
//
//   Filter sepia(makeEffect("CISepiaTone", size));
//   Image out = sepia.processImage(picture);

#include <memory>
#include <optional>
#include <string>

#include "effects/photo_processable.h"
#include "effects/wrapper/effect.h"

namespace quorlith {

class Filter final : public PhotoProcessable {
 public:
  explicit Filter(std::shared_ptr<Effect> effect);

  const std::string& name() const override { return name_; }
  const Sliders& sliders() const override { return sliders_; }
  const std::optional<Image>& thumbnailImage() const override { return thumbnail_; }
  void setThumbnailImage(std::optional<Image> thumbnail) override { thumbnail_ = std::move(thumbnail); }
  Image processImage(const Image& picture) override;
  void resetSliders() override;

  const std::shared_ptr<Effect>& internalFilter() const { return internalFilter_; }

 private:
  std::string name_;
  Sliders sliders_;
  std::shared_ptr<Effect> internalFilter_;
  std::optional<Image> thumbnail_;
};

}  // namespace quorlith
