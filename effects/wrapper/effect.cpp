/*
 * Runs effects on pictures. EffectInputs gives a kernel the effect's stored inputs and slider
 * values, with positions turned from points with y up into the picture's pixel coordinates.
 * EffectWrapper::apply takes one of three paths: a direct kernel on the 8-bit picture,
 * band-by-band linear-light runs for per-pixel effects, or one whole-picture linear-light run.
 * Each path checks that the result keeps the picture's pixel size. EffectGroup feeds each member's
 * result to the next. A kernel's empty answer, a size mismatch or a std::exception all end as an
 * empty result, and exceptions also log a diagnostic line.
 */
#include "effects/wrapper/effect.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "platform/log/log.h"

namespace quorlith {

namespace {

// %g keeps six significant digits and drops trailing zeros, so 12.5 prints as 12.5 and π as
// 3.14159; the 32-byte buffer holds any such number.
std::string number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

}  // namespace

const char* inputKindName(const InputValue& value) {
  // Indexed by the variant's alternative index, so this list must keep the same order and count
  // (nine) as the alternatives of InputValue.
  static const char* const names[] = {"number", "point", "rectangle", "vector", "colour", "transform", "data", "flag", "name"};
  return names[value.index()];
}

std::string describeInput(const InputValue& value) {
  struct Describe {
    std::string operator()(double v) const { return number(v); }
    std::string operator()(const Point& p) const { return "[" + number(p.x) + " " + number(p.y) + "]"; }
    std::string operator()(const Rect& r) const {
      return "[" + number(r.origin.x) + " " + number(r.origin.y) + " " + number(r.size.width) + " " +
             number(r.size.height) + "]";
    }
    std::string operator()(const std::vector<double>& v) const {
      std::string s = "[";
      // Elements are separated by single spaces with none before the first, so {1, 0, 0, 0} gives
      // [1 0 0 0].
      for (size_t i = 0; i < v.size(); ++i) s += (i ? " " : "") + number(v[i]);
      return s + "]";
    }
    std::string operator()(const Color& c) const {
      return "(" + number(c.red) + " " + number(c.green) + " " + number(c.blue) + " " + number(c.alpha) + ")";
    }
    std::string operator()(const AffineTransform& t) const {
      return "[" + number(t.a) + " " + number(t.b) + " " + number(t.c) + " " + number(t.d) + " " + number(t.tx) + " " +
             number(t.ty) + "]";
    }
    // Bytes are summed up by their count only, so a 2 × 2 × 2 cube's data appears as <128 bytes>.
    std::string operator()(const std::vector<uint8_t>& d) const { return "<" + std::to_string(d.size()) + " bytes>"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    // An empty name prints as null rather than as nothing.
    std::string operator()(const std::string& s) const { return s.empty() ? "null" : s; }
  };
  return std::visit(Describe{}, value);
}

// --- EffectInputs ---------------------------------------------------------------------------------

EffectInputs::EffectInputs(const std::map<std::string, InputValue, std::less<>>& values, const Sliders& sliders,
                           int width, int height, double scale, int firstRow)
    : values_(values), sliders_(sliders), width_(width), height_(height), scale_(scale > 0 ? scale : 1),
      firstRow_(firstRow) {}

// A missing key throws std::logic_error, which apply catches as a std::exception, so an effect
// asking for an undeclared input yields no picture and logs its name with the key.
const InputValue& EffectInputs::value(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) throw std::logic_error("effect has no input " + std::string(key));
  return it->second;
}

// Sliders are searched first, so a slider shadows a stored input of the same key; otherwise the
// stored value must hold a double, and std::get throws std::bad_variant_access (also caught in
// apply) when it holds another kind.
double EffectInputs::number(std::string_view key) const {
  for (const auto& slider : sliders_)
    if (slider->name() == key) return slider->value();
  return std::get<double>(value(key));
}

namespace {
// Positions far beyond any picture behave as they would a little way off it, and keep the
// kernels' index arithmetic within range.
double bounded(double v) { return std::isfinite(v) ? std::clamp(v, -1.0e7, 1.0e7) : (v > 0 ? 1.0e7 : -1.0e7); }
}  // namespace

// Positions are in points with y up from the bottom edge; pixel centres sit at whole numbers.
Point EffectInputs::point(std::string_view key) const {
  Point p = std::get<Point>(value(key));
  // Example: scale 2, height 200 pixels, point (10, 30) gives x = 20 − 0.5 = 19.5 and y = 200 − 60
  // − 0.5 = 139.5. bounded clamps to ±1e7, sends each infinity to its own end and NaN to −1e7.
  return {bounded(p.x * scale_ - 0.5), bounded(height_ - p.y * scale_ - 0.5)};
}

Rect EffectInputs::rect(std::string_view key) const {
  Rect r = std::get<Rect>(value(key)).standardized();
  double x0 = bounded(r.minX() * scale_), x1 = bounded(r.maxX() * scale_);
  // Edges are scaled but not shifted by half a pixel, since they bound pixels rather than hit
  // their centres; y swaps ends because the flip makes maxY the smaller row. Example: height 100,
  // scale 1, origin (10, 20), size 30 × 40 gives x 10…40 and y 40…80, so Rect(10, 40, 30, 40).
  double y0 = bounded(height_ - r.maxY() * scale_), y1 = bounded(height_ - r.minY() * scale_);
  return Rect::make(x0, y0, x1 - x0, y1 - y0);
}

// These accessors hand back the stored value with no change of coordinates; a value of another
// kind throws from std::get, as in number.
std::vector<double> EffectInputs::vector(std::string_view key) const { return std::get<std::vector<double>>(value(key)); }
Color EffectInputs::color(std::string_view key) const { return std::get<Color>(value(key)); }
const std::vector<uint8_t>& EffectInputs::data(std::string_view key) const {
  return std::get<std::vector<uint8_t>>(value(key));
}
bool EffectInputs::flag(std::string_view key) const { return std::get<bool>(value(key)); }
const std::string& EffectInputs::name(std::string_view key) const { return std::get<std::string>(value(key)); }

// The transform works in the filter's pixel space (y up, pixel centres at halves); conjugate it
// by the flip so it maps our source pixels to our output pixels.
AffineTransform EffectInputs::transform(std::string_view key) const {
  AffineTransform t = std::get<AffineTransform>(value(key));
  double h = height_;
  AffineTransform m;
  m.a = t.a;
  m.b = -t.b;
  m.c = -t.c;
  m.d = t.d;
  // Derivation: our pixel (u, v) sits at (u + 0.5, h − v − 0.5) in the filter's space; applying t
  // there and mapping back with X − 0.5 and h − Y − 0.5 gives these terms, which is why b and c
  // change sign. Identity stays identity (tx = 0.5 − 0.5 = 0, ty = −(h − 0.5) + h − 0.5 = 0); a
  // shift of (10, 5) becomes (10, −5).
  m.tx = t.a * 0.5 + t.c * (h - 0.5) + t.tx - 0.5;
  m.ty = -(t.b * 0.5 + t.d * (h - 0.5) + t.ty) + h - 0.5;
  return m;
}

// --- EffectWrapper --------------------------------------------------------------------------------

EffectWrapper::EffectWrapper(std::string name, Sliders sliders, std::vector<std::pair<std::string, InputValue>> inputs,
                             Kernel kernel, PixelUse use, DirectKernel direct)
    : name_(std::move(name)), sliders_(std::move(sliders)), kernel_(std::move(kernel)), use_(use), direct_(std::move(direct)) {
  // The map holds inputs sorted by key, so inputOrder_ records the declared order for inputKeys
  // and attributes.
  for (auto& [key, value] : inputs) {
    inputOrder_.push_back(key);
    inputs_.emplace(key, std::move(value));
  }
}

std::vector<std::string> EffectWrapper::inputKeys() const {
  std::vector<std::string> keys;
  for (const auto& slider : sliders_) keys.push_back(slider->name());
  keys.insert(keys.end(), inputOrder_.begin(), inputOrder_.end());
  return keys;
}

const InputValue* EffectWrapper::input(std::string_view key) const {
  auto it = inputs_.find(key);
  // Null for unknown keys and also for slider keys, since sliders live only in sliders_.
  return it == inputs_.end() ? nullptr : &it->second;
}

std::shared_ptr<FilterSlider> EffectWrapper::slider(std::string_view key) const {
  for (const auto& slider : sliders_)
    if (slider->name() == key) return slider;
  return nullptr;
}

bool EffectWrapper::setInput(std::string_view key, InputValue value) {
  auto it = inputs_.find(key);
  // Slider keys are not in inputs_ and so are refused as well; the kind check compares variant
  // indices, so a number input accepts only a double.
  if (it == inputs_.end() || it->second.index() != value.index()) return false;
  it->second = std::move(value);
  return true;
}

std::optional<std::string> EffectWrapper::attributes() const {
  // Sample lines: "  inputRadius: 10 (slider 0 to 100, default 10)" for a slider, "  inputCenter:
  // [540 540] (point)" for another input, all inside braces after the name line.
  std::string text = "{\n  name: " + name_ + "\n";
  for (const auto& slider : sliders_) {
    text += "  " + slider->name() + ": " + number(slider->value()) + " (slider " + number(slider->minimum()) + " to " +
            number(slider->maximum()) + ", default " + number(slider->defaultValue()) + ")\n";
  }
  for (const auto& key : inputOrder_) {
    // at cannot miss here, since the constructor put every key of inputOrder_ into inputs_.
    const InputValue& value = inputs_.at(key);
    text += "  " + key + ": " + describeInput(value) + " (" + inputKindName(value) + ")\n";
  }
  return text + "}";
}

namespace {

// Colour effects run on bands of rows: each band goes into linear light, through the kernel and
// straight into the result, so memory stays small and the work stays in the cache. A kernel that
// needs its pixels' places is told the whole picture's size and where its band begins.
std::optional<Image> applyBandByBand(const Image& picture, const Kernel& kernel,
                                     const std::map<std::string, InputValue, std::less<>>& values,
                                     const Sliders& sliders, PixelUse use) {
  int width = picture.pixelWidth(), height = picture.pixelHeight();
  // The 8-bit result goes straight into one picture-sized buffer; each band fills only its own
  // rows, so no two workers write the same pixels.
  std::vector<uint32_t> pixels = largeBuffer<uint32_t>(static_cast<size_t>(width) * height);
  constexpr int kBand = 16;
  // Rounds up so a last partial band is kept: 1000 rows make 63 bands, the last holding rows
  // 992…999.
  int bands = (height + kBand - 1) / kBand;
  // Atomic because every worker reads it in its loop and any worker may set it; once set, the
  // others stop at their next band.
  std::atomic<bool> failed = false;
  parallelRows(bands, [&](int b0, int b1) {
    LinearPicture band;  // one buffer for all the bands this worker takes
    for (int b = b0; b < b1 && !failed; ++b) {
      int y0 = b * kBand, y1 = std::min(height, y0 + kBand);
      decodeLinearRowsInto(picture, y0, y1, band);
      // Placed effects get the whole picture's height and the band's first row, so they can work
      // out each pixel's true place; per-pixel effects get the band's own height and first row 0.
      EffectInputs inputs = use == PixelUse::EachPixelInPlace
                                ? EffectInputs(values, sliders, width, height, picture.scale(), y0)
                                : EffectInputs(values, sliders, width, y1 - y0, picture.scale());
      std::optional<LinearPicture> out = kernel(std::move(band), inputs);
      // A kernel must hand back exactly its band's size; anything else fails the whole effect.
      if (!out || out->width != width || out->height != y1 - y0) {
        failed = true;
        // Ends only this worker's range; the other workers see the flag at their next band.
        return;
      }
      encodeLinearInto(*out, pixels.data() + static_cast<size_t>(y0) * width);
      // The kernel's output is kept as the buffer the next band is decoded into, so a worker does
      // not allocate again for each band.
      band = std::move(*out);
    }
  });
  if (failed) return std::nullopt;
  return Image::fromPixels(width, height, std::move(pixels), picture.scale());
}

}  // namespace

std::optional<Image> EffectWrapper::apply(const Image& picture) const {
  // A null or empty picture yields nothing before any kernel runs.
  if (picture.isNull() || picture.pixelWidth() <= 0 || picture.pixelHeight() <= 0) return std::nullopt;
  try {
    // A direct kernel takes precedence over use_, so the ReadsPixels that direct declarations
    // carry never sends them through linear light.
    if (direct_) {
      EffectInputs inputs(inputs_, sliders_, picture.pixelWidth(), picture.pixelHeight(), picture.scale());
      std::optional<Image> result = direct_(picture, inputs);
      if (!result || result->pixelWidth() != picture.pixelWidth() || result->pixelHeight() != picture.pixelHeight())
        return std::nullopt;
      // The result is given the source's scale, whatever scale the kernel set.
      return result->withScale(picture.scale());
    }
    if (use_ == PixelUse::EachPixelAlone || use_ == PixelUse::EachPixelInPlace)
      return applyBandByBand(picture, kernel_, inputs_, sliders_, use_);
    // Only ReadsPixels pays for decoding; any other use here (SizeOnly) gets a buffer of the right
    // size whose contents the kernel must overwrite.
    LinearPicture work = use_ == PixelUse::ReadsPixels
                             ? decodeLinear(picture)
                             : LinearPicture::uninitialised(picture.pixelWidth(), picture.pixelHeight(), picture.scale());
    EffectInputs inputs(inputs_, sliders_, work.width, work.height, work.scale);
    std::optional<LinearPicture> result = kernel_(std::move(work), inputs);
    if (!result || result->width != picture.pixelWidth() || result->height != picture.pixelHeight()) return std::nullopt;
    result->scale = picture.scale();
    return encodeLinear(*result);
  } catch (const std::bad_alloc&) {
    // bad_alloc is caught before the general std::exception handler, which would also catch it, so
    // running out of memory is reported with the picture's pixel size.
    diagnostic(name_ + ": not enough memory for a " + std::to_string(picture.pixelWidth()) + " x " +
               std::to_string(picture.pixelHeight()) + " picture");
    return std::nullopt;
  } catch (const std::exception& e) {
    // A library refusing odd input must not take the app down: the effect yields no picture.
    diagnostic(name_ + ": " + e.what());
    return std::nullopt;
  }
}

// --- EffectGroup ----------------------------------------------------------------------------------

EffectGroup::EffectGroup(std::string name, std::vector<std::shared_ptr<EffectWrapper>> members)
    : name_(std::move(name)), members_(std::move(members)) {
  // The group's slider list holds its members' slider pointers in member order, so moving a slider
  // through the group changes that member's value.
  for (const auto& member : members_) sliders_.insert(sliders_.end(), member->sliders().begin(), member->sliders().end());
}

std::optional<Image> EffectGroup::apply(const Image& picture) const {
  // With no members the picture comes back unchanged; otherwise each member runs on the previous
  // output, and the first empty result ends the chain.
  std::optional<Image> current = picture;
  for (const auto& member : members_) {
    current = member->apply(*current);
    if (!current) return std::nullopt;
  }
  return current;
}

}  // namespace quorlith
