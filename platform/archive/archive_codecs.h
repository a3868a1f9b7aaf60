#pragma once
// Colours, fonts and text shadows as objects of a keyed archive, in the form the phone app
// writes and reads them, so label records and preferences cross between the two apps.
//
// A colour is a "UIColor": an RGBA colour stores its components as 32-bit reals (plus 64-bit
// "-Double" twins when 32 bits lose precision, which readers prefer) and as "NSRGB" text; a grey
// one stores "UIWhite" and "NSWhite" instead. A font is a "UIFont" with its face name and point
// size. A shadow is an "NSShadow" whose vertical offset is stored negated (offsets grow upwards
// in the archive, downwards on screen); a shadow without a colour draws in the default colour.
//
//   record.set("labelTextFont", encodeFont(Font{"Futura-Medium", 48}));
//   Result<Color> workspace = unarchiveColorPreference(bytes);

#include <cstdint>
#include <span>
#include <vector>

#include "platform/archive/archive_value.h"
#include "platform/color/color.h"
#include "platform/result/result.h"
#include "platform/text/font.h"
#include "platform/text/shadow.h"

namespace quorlith {

ArchiveValue encodeColor(const Color& color);
Result<Color> decodeColor(const ArchiveValue& value);

ArchiveValue encodeFont(const Font& font);
Result<Font> decodeFont(const ArchiveValue& value);

ArchiveValue encodeShadow(const Shadow& shadow);
Result<Shadow> decodeShadow(const ArchiveValue& value);

// A colour kept alone as preference data: a keyed archive whose root is the colour.
std::vector<uint8_t> archiveColorPreference(const Color& color);
Result<Color> unarchiveColorPreference(std::span<const uint8_t> bytes);

}  // namespace quorlith
