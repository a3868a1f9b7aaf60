/*
 * Applies the size rules for new projects: a default custom size derived from the screen, reading
 * and capping the typed fields, deciding whether a custom size is created, and reading a stored
 * project's size from its flat.png header. resolveCustomProjectSize chains the steps:
 * limitProjectSizeField caps each text, projectSizeFieldValue reads it, and an empty or zero side
 * falls back to the default.
 */
#include "core/project_catalogue_sizes.h"

#include <cctype>
#include <climits>
#include <cmath>

#include "core/device_check.h"
#include "core/project_files.h"
#include "platform/image/image.h"

namespace quorlith {

static_assert(kMaxProjectSize <= LayerPictureLimits::kMaxCanvasSide, "the size dialog offers only canvases a project can hold");

namespace {

// Characters as the text field counts them: UTF-16 units (a character beyond the basic plane
// counts twice).
size_t fieldLength(std::string_view text) {
  size_t length = 0;
  for (unsigned char c : text) {
    // Continuation bytes (10xxxxxx) add nothing; a lead byte of 0xF0 or more starts a four-byte
    // character, which takes two UTF-16 units.
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    length += c >= 0xF0 ? 2 : 1;
  }
  return length;
}

int sideOrDefault(int typed, double fallback) { return typed == 0 ? static_cast<int>(fallback) : typed; }

}  // namespace

Size defaultCustomProjectSize(const Screen& screen) {
  CurrentDeviceCheck device(screen);
  double inset = 44;
  // For example, a 375 × 812-point phone at scale 3 that counts as tall gives 1125 × (812 − 74) ×
  // 3 = 1125 × 2214.
  if (device.isLargeTablet())
    inset = 64;
  else if (!device.isTablet() && (device.isTall() || screen.bounds.height == 780))
    inset = 74;
  return {std::trunc(screen.bounds.width * screen.scale), std::trunc((screen.bounds.height - inset) * screen.scale)};
}

int projectSizeFieldValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    // Stopping as soon as the value passes INT_MAX keeps long digit runs from overflowing; the
    // sign chooses which end it saturates to.
    if (value > INT_MAX) return negative ? INT_MIN : INT_MAX;
  }
  return static_cast<int>(negative ? -value : value);
}

std::string limitProjectSizeField(std::string text) {
  // For example, "12345" is five characters and becomes "3500"; "3500" also becomes "3500" because
  // the test is ≥; "-50" stays as typed.
  if (fieldLength(text) > 4 || projectSizeFieldValue(text) >= kMaxProjectSize) return std::string(kMaxProjectSizeTxt);
  return text;
}

CustomSizeDecision resolveCustomProjectSize(std::string_view widthText, std::string_view heightText, Size defaults) {
  CustomSizeDecision decision;
  decision.customWidth = projectSizeFieldValue(limitProjectSizeField(std::string(widthText)));
  decision.customHeight = projectSizeFieldValue(limitProjectSizeField(std::string(heightText)));
  const int w = sideOrDefault(decision.customWidth, defaults.width);
  const int h = sideOrDefault(decision.customHeight, defaults.height);
  // With defaults 1125 × 2214, an empty width gives 1125; a typed "150" or "-5" is under 200, so
  // no size is set.
  if (w >= kMinProjectSize && h >= kMinProjectSize) decision.size = Size{double(w), double(h)};
  return decision;
}

Size projectPixelSize(const std::filesystem::path& projectFolder) {
  Result<PixelRect> header = Image::probeFile(projectFolder / ProjectFile::kFlat);
  // A missing or unreadable file, or a zero or negative side, gives 0 × 0.
  if (!header || header->width <= 0 || header->height <= 0) return {};
  // A header that claims more than any canvas could be is a broken file, not a project size.
  if (!withinPictureLimits(header->width, header->height)) return {};
  return {double(header->width), double(header->height)};
}

}  // namespace quorlith
