#pragma once
// The custom-size dialog's two fields kept in proportion as the user types. The value of a field
// is its leading digits (0 when there are none); a text of more than four characters is too long.
// The other field gets trunc(v ÷ (this side × scale) × trunc(other side × scale)), where the
// sides are the reference frame's in points. The cap lands on the width on a tablet and on the
// height elsewhere; whatever the fields show, exports keep the source's aspect ratio.
//
//   CustomSizeRules rules{.reference = {540, 720}, .scale = 2, .cap = 4800, .capText = "4800",
//                         .device = SizeFieldDevice::Phone};
//   SizeFieldTexts shown = rules.edited({"48000", ""}, SizeField::Width);   // {"3600", "4800"}

#include <string>
#include <string_view>

#include "platform/geometry/geometry.h"

namespace quorlith {

enum class SizeField { Width, Height };
enum class SizeFieldDevice { Tablet, Phone };

struct SizeFieldTexts {
  std::string width;
  std::string height;
  friend bool operator==(const SizeFieldTexts&, const SizeFieldTexts&) = default;
};

// The editor caps at 4800; the gallery at its maxProjectSize, 3500.
inline constexpr unsigned kEditorExportSizeCap = 4800;
inline constexpr unsigned kGalleryExportSizeCap = 3500;

struct CustomSizeRules {
  Size reference{};  // the canvas's displayed frame (editor) or the flat picture's (gallery)
  double scale = 1;  // the screen scale
  unsigned cap = kEditorExportSizeCap;
  std::string capText = "4800";
  SizeFieldDevice device = SizeFieldDevice::Phone;

  // The texts both fields show after `field` was edited to what `texts` holds.
  SizeFieldTexts edited(SizeFieldTexts texts, SizeField field) const;
  // trunc(value ÷ (`from` side × scale) × trunc(other side × scale)); 0 for an empty reference.
  unsigned long derived(unsigned long value, SizeField from) const;
};

// The leading digits of a field as a number, 0 when there are none; saturates rather than wraps.
unsigned long leadingNumber(std::string_view text);

}  // namespace quorlith
