#include "resources/tools/brand_sources.h"

namespace quorlith::art {

const std::vector<std::string_view>& bootstrapGlyphNames() {
  static const std::vector<std::string_view> names = {
      "star-fill", "heart-fill", "gift-fill", "music-note-beamed", "camera-fill", "cup-hot-fill", "balloon-fill",
      "balloon-heart-fill", "trophy-fill", "award-fill", "lightning-charge-fill", "sun-fill", "moon-stars-fill",
      "flower1", "flower2", "flower3", "tree-fill", "bicycle", "airplane-fill", "basket-fill", "bag-heart-fill",
      "cart-fill", "shop", "tag-fill", "percent", "megaphone-fill", "bell-fill", "calendar-event-fill",
      "clock-fill", "geo-alt-fill", "house-heart-fill", "palette-fill", "brush-fill", "book-fill",
      "mortarboard-fill", "mic-fill", "headphones", "controller", "emoji-smile-fill", "hand-thumbs-up-fill",
      "patch-check-fill", "gem", "snow", "umbrella-fill", "fire", "droplet-fill", "cloud-sun-fill",
      "rocket-takeoff-fill", "globe2", "envelope-heart-fill", "telephone-fill", "scissors", "egg-fried",
      "suit-heart-fill", "suit-club-fill", "suit-spade-fill", "suit-diamond-fill", "stars", "bookmark-star-fill",
      "hourglass-split", "piggy-bank-fill", "lightbulb-fill", "film", "ticket-perforated-fill", "music-note-list",
      "car-front-fill", "bus-front-fill", "cup-straw", "magic", "puzzle-fill", "dice-5-fill", "key-fill", "truck",
      "shield-check", "rainbow", "water"};
  return names;
}

// Material Icons by code point: pizza, café, restaurant, cake, celebration, football, basketball,
// fitness, pets, spa, florist, beach, eco leaf, favourite, music note, theatre, movie, bar, ice
// cream, bike, pool, hiking, school, trophy, offer, new release, verified, loyalty, volunteering,
// park, sunny, nightlife, attractions, bakery, games, camera, storefront, sell, redeem, thumb up,
// rocket, tennis, volleyball, surfing, kayaking, skiing, festival, cookie, wine, liquor, dining,
// ramen, set meal, sailing, grill, yard, grass, forest, waves.
const std::vector<char32_t>& materialGlyphs() {
  static const std::vector<char32_t> points = {
      0xe552, 0xe541, 0xe56c, 0xe7e9, 0xea65, 0xea2f, 0xea26, 0xeb43, 0xe91d, 0xeb4c, 0xe545, 0xeb3e,
      0xea35, 0xe87d, 0xe405, 0xea66, 0xe02c, 0xe540, 0xea69, 0xe52f, 0xeb48, 0xe50a, 0xe80c, 0xea23,
      0xe54e, 0xe031, 0xef76, 0xe89a, 0xea70, 0xea63, 0xe430, 0xea62, 0xea52, 0xea53, 0xea28, 0xe3b0,
      0xea12, 0xf05b, 0xe8b1, 0xe8dc, 0xeb9b, 0xea32, 0xea31, 0xe515, 0xe50c, 0xe509, 0xea68, 0xeaac,
      0xf1e8, 0xea60, 0xe556, 0xea64, 0xf1ea, 0xe502, 0xea47, 0xf089, 0xf205, 0xea99, 0xe176};
  return points;
}

const std::vector<std::string_view>& clipArtFiles() {
  static const std::vector<std::string_view> files = {};
  return files;
}

}  // namespace quorlith::art
