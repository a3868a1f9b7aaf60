#pragma once
// Effect: our own stand-in for the platform's filter wrappers. An effect knows its name, lists its
// adjustable numbers as sliders, and runs on a picture, giving back a picture of the same pixel
// size and scale — or nothing when it cannot make one (a colour cube whose data does not fit its
// dimension, an empty picture). EffectWrapper runs one filter; EffectGroup chains wrappers.
//
//   auto blur = makeEffect("CIGaussianBlur", {1080, 1080});
//   std::optional<Image> out = blur->apply(picture);

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "effects/filter_slider.h"
#include "effects/pixels/linear_picture.h"
#include "effects/wrapper/effect_input.h"
#include "platform/image/image.h"

namespace quorlith {

class Effect {
 public:
  virtual ~Effect() = default;
  virtual const std::string& name() const = 0;
  virtual const Sliders& sliders() const = 0;
  virtual std::optional<Image> apply(const Image& picture) const = 0;
  // For an effect backed by one filter: its inputs and their current values, one per line, for
  // the log when it yields no picture. Groups have none.
  virtual std::optional<std::string> attributes() const { return std::nullopt; }
};

// What a kernel sees of the inputs, already in the picture's pixel coordinates: x to the right,
// y downwards, pixel centres at whole numbers (pixel (0, 0) covers -0.5…0.5).
class EffectInputs {
 public:
  // `firstRow`: for a kernel handed a band of the picture, the picture's rows above it.
  EffectInputs(const std::map<std::string, InputValue, std::less<>>& values, const Sliders& sliders, int width,
               int height, double scale, int firstRow = 0);

  double number(std::string_view key) const;  // a slider's value or a numeric input
  Point point(std::string_view key) const;
  Rect rect(std::string_view key) const;  // pixel edges, upright
  std::vector<double> vector(std::string_view key) const;
  Color color(std::string_view key) const;
  AffineTransform transform(std::string_view key) const;  // maps source pixels to output pixels
  const std::vector<uint8_t>& data(std::string_view key) const;
  bool flag(std::string_view key) const;
  const std::string& name(std::string_view key) const;

  int width() const { return width_; }  // the whole picture's, also for a band of it
  int height() const { return height_; }
  // Row 0 of the pixels a kernel holds is this row of the picture (0 unless it holds a band).
  int firstRow() const { return firstRow_; }
  double scale() const { return scale_; }  // pixels per point of the picture

 private:
  const InputValue& value(std::string_view key) const;
  const std::map<std::string, InputValue, std::less<>>& values_;
  const Sliders& sliders_;
  int width_, height_;
  double scale_;
  int firstRow_;
};

// What a kernel needs of the picture: its pixels; only its size (the generators draw over the
// picture's area without looking at it); each pixel on its own (colour effects, which then run
// band by band without ever holding the whole picture in linear light); or each pixel with its
// place in the picture (screens, vignettes, the crop and the generators, which run band by band
// as well and find their rows' places through EffectInputs::firstRow).
enum class PixelUse { ReadsPixels, SizeOnly, EachPixelAlone, EachPixelInPlace };

using Kernel = std::function<std::optional<LinearPicture>(LinearPicture, const EffectInputs&)>;
// A kernel that reads the 8-bit picture and writes the result itself, for effects that can do
// their linear-light work in one pass without a picture-sized float copy (mosaics).
using DirectKernel = std::function<std::optional<Image>(const Image&, const EffectInputs&)>;

class EffectWrapper final : public Effect {
 public:
  EffectWrapper(std::string name, Sliders sliders, std::vector<std::pair<std::string, InputValue>> inputs,
                Kernel kernel, PixelUse use, DirectKernel direct = {});

  const std::string& name() const override { return name_; }
  const Sliders& sliders() const override { return sliders_; }
  std::optional<Image> apply(const Image& picture) const override;
  std::optional<std::string> attributes() const override;

  // Input keys in the order the filter lists them: sliders first, then the others.
  std::vector<std::string> inputKeys() const;
  const InputValue* input(std::string_view key) const;
  std::shared_ptr<FilterSlider> slider(std::string_view key) const;
  // Replaces a non-slider input; false (and nothing changed) for an unknown key or a value of
  // another kind than the input has.
  bool setInput(std::string_view key, InputValue value);

 private:
  std::string name_;
  Sliders sliders_;
  std::map<std::string, InputValue, std::less<>> inputs_;
  std::vector<std::string> inputOrder_;
  Kernel kernel_;
  PixelUse use_;
  DirectKernel direct_;
};

class EffectGroup final : public Effect {
 public:
  EffectGroup(std::string name, std::vector<std::shared_ptr<EffectWrapper>> members);

  const std::string& name() const override { return name_; }
  const Sliders& sliders() const override { return sliders_; }
  // Runs the members in order, each on the previous one's result; nothing when any yields nothing.
  std::optional<Image> apply(const Image& picture) const override;
  const std::vector<std::shared_ptr<EffectWrapper>>& members() const { return members_; }

 private:
  std::string name_;
  std::vector<std::shared_ptr<EffectWrapper>> members_;
  Sliders sliders_;
};

}  // namespace quorlith
