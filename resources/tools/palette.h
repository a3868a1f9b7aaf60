#pragma once
// The colours every generated picture, animation and premade project draws from, so the gallery,
// its artwork and the templates read as one family: a deep indigo night, a blueprint blue, a warm
// coral (the navigation bar's red), a gold and a cream.
//
//   context.fillPath(card, palette::kBlueprint);

#include "platform/color/color.h"

namespace quorlith::palette {

inline const Color kNight = Color::fromRGB(0x1B2240);      // backdrop top, outlines
inline const Color kIndigo = Color::fromRGB(0x2C3A6B);     // backdrop bottom, bar
inline const Color kBlueprint = Color::fromRGB(0x2F6FB2);  // the new-project card
inline const Color kBlueprintDeep = Color::fromRGB(0x1D4E8A);
inline const Color kSky = Color::fromRGB(0x6AACE2);        // the size preview's border colour
inline const Color kCoral = Color::fromRGB(0xE5484D);      // delete, accents, the bar's tint
inline const Color kCoralDeep = Color::fromRGB(0xB8323A);
inline const Color kGold = Color::fromRGB(0xF5B942);
inline const Color kCream = Color::fromRGB(0xFFF6E9);
inline const Color kTeal = Color::fromRGB(0x3FB8AF);
inline const Color kWhite = Color::white(1);

}  // namespace quorlith::palette
