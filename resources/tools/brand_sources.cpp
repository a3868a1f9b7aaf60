/*
 * Keeps the fixed, ordered source lists for the brand designs: icon names that become SVG file
 * names, code points drawn through the icon font, and clip-art paths. Each accessor builds its
 * vector once, as a function-local static on first call, and returns it by reference. Callers
 * therefore share one copy and can rely on positions staying put for the whole run. Nothing here
 * reads files or checks that entries exist; turning names into paths and drawing them is left to
 * callers such as drawBadge and drawClipArt.
 */
#include "resources/tools/brand_sources.h"

namespace quorlith::art {

// Names are bare, with no folder or extension; a caller appends .svg, joins a folder and passes
// the path to Glyph::svg. Positions in this list are part of the designs' fixed order, so a new
// name belongs at the end, where it leaves every earlier index unchanged.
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
  // The views point into string literals with static storage, so they stay valid for the whole run
  // even though the vector owns no strings of its own.
  return names;
}

// Material Icons by code point: pizza, café, restaurant, cake, celebration, football, basketball,
// fitness, pets, spa, florist, beach, eco leaf, favourite, music note, theatre, movie, bar, ice
// cream, bike, pool, hiking, school, trophy, offer, new release, verified, loyalty, volunteering,
// park, sunny, nightlife, attractions, bakery, games, camera, storefront, sell, redeem, thumb up,
// rocket, tennis, volleyball, surfing, kayaking, skiing, festival, cookie, wine, liquor, dining,
// ramen, set meal, sailing, grill, yard, grass, forest, waves.
const std::vector<char32_t>& materialGlyphs() {
  // Every value lies between 0xE000 and 0xF8FF, the Unicode private-use area, so these draw only
  // through the icon font via Glyph::font. Without a prior successful loadGlyphFont, paintGlyph
  // fails with its font-not-loaded error for each of them.
  static const std::vector<char32_t> points = {
      0xe552, 0xe541, 0xe56c, 0xe7e9, 0xea65, 0xea2f, 0xea26, 0xeb43, 0xe91d, 0xeb4c, 0xe545, 0xeb3e,
      0xea35, 0xe87d, 0xe405, 0xea66, 0xe02c, 0xe540, 0xea69, 0xe52f, 0xeb48, 0xe50a, 0xe80c, 0xea23,
      0xe54e, 0xe031, 0xef76, 0xe89a, 0xea70, 0xea63, 0xe430, 0xea62, 0xea52, 0xea53, 0xea28, 0xe3b0,
      0xea12, 0xf05b, 0xe8b1, 0xe8dc, 0xeb9b, 0xea32, 0xea31, 0xe515, 0xe50c, 0xe509, 0xea68, 0xeaac,
      0xf1e8, 0xea60, 0xe556, 0xea64, 0xf1ea, 0xe502, 0xea47, 0xf089, 0xf205, 0xea99, 0xe176};
  // Returned by reference like the other lists; the designs follow this order, so an insertion in
  // the middle would shift every later design onto a different glyph.
  return points;
}

// Paths are relative to the clip-art folder and use forward slashes; joined onto that folder, each
// gives the file that drawClipArt reads. The order is fixed like the other lists, so additions go
// at the end.
const std::vector<std::string_view>& clipArtFiles() {
  static const std::vector<std::string_view> files = {
      "decorations/left_bottom_corner_trib_.svg", "decorations/left_top_corner_tribal_b_.svg",
      "plants/flowers/daffodil_jonathan_dietri_01.svg",
      "plants/flowers/flower1_juliane_krug_01.svg", "plants/flowers/flower2_juliane_krug_01.svg",
      "plants/flowers/flower_01.svg", "plants/flowers/flower_02.svg", "plants/flowers/flower_peterm_01.svg",
      "plants/flowers/flowerandpot_daniel_ste_r.svg", "plants/flowers/flowers_jonathan_dietric_01.svg",
      "plants/flowers/funnyflower_02.svg", "plants/flowers/geranium_ganson.svg", "plants/flowers/red_flower_01.svg",
      "plants/flowers/red_flower_raphael_seban_01.svg", "plants/flowers/sakura_01.svg",
      "plants/flowers/tulips_ganson.svg",
      "recreation/party/balloons_01.svg", "recreation/party/baloon1_01.svg",
      "recreation/party/birthday_cake.svg", "recreation/party/candied_apples_ganson.svg",
      "recreation/party/cone1_ganson.svg", "recreation/party/cone4_ganson.svg", "recreation/party/cone_alt3.svg",
      "recreation/party/cone_alt_2.svg", "recreation/party/cone_soft_chocolate.svg",
      "recreation/party/fire_valessio_soares_de_.svg",
      "recreation/party/hat_01.svg", "recreation/party/hat_02.svg",
      "recreation/party/heart-ballons_benji_park_01.svg", "recreation/party/magic_hat_and_wand_nath_r.svg",
      "recreation/party/pacco_regalo_architetto__01.svg", "recreation/party/palloncini_architetto_fr_01.svg",
      "recreation/party/pink_cake_gabrielle_now_r.svg", "recreation/party/tophat_benji_park_01.svg",
      "recreation/party/yellow-scroll_benji_park_01.svg", "signs_and_symbols/awards/banner_01.svg",
      "signs_and_symbols/awards/ribbon.svg", "signs_and_symbols/awards/trophy.svg",
      "food/desserts/cake1_jarno_vasamaa_01.svg", "food/desserts/candy_10.svg",
      "food/desserts/cone_soft_vanilla.svg", "food/desserts/gateau_jean_victor_balin_.svg",
      "food/desserts/glace_03_jean-victor_bal_01.svg", "food/desserts/glace_2_jean-victor_bali_01.svg",
      "food/fruit/bananas_nicu_buculei_01.svg", "food/fruit/cherry_jonathan_dietrich_01.svg",
      "food/fruit/grapes_simple.svg", "food/fruit/lemon_simple.svg", "food/fruit/orange.svg",
      "food/fruit/pear_02.svg", "food/fruit/pie_apple.svg", "food/fruit/rondelle_d_orange_01.svg",
      "food/fruit/strawberry_jonathan_diet_01.svg", "food/fruit/watermelon_james_kilfige_01.svg",
      "shapes/callouts/round_c.svg", "shapes/callouts/stared_c.svg",
      "recreation/music/45_rpm_record_gerald_g._04.svg", "recreation/music/africandrum_benji_park2.svg",
      "recreation/music/double_croche_jean-victo_01.svg", "recreation/music/fifties_jukebox_gerald_g_02.svg",
      "recreation/music/guitar_jarno_vasamaa1.svg", "recreation/music/treble_staff_with_notes_01.svg",
      "recreation/music/trumpet_pocket_colour_ganso.svg", "recreation/sports/9_ball_jarno_vasamaa.svg",
      "recreation/sports/target_with_arrow_virgin_01.svg", "recreation/sports/volley-ball_andrea_bianc_01.svg",
      "animals/birds/cormorant-md.svg", "animals/birds/gabbiano_architetto_fran_01.svg",
      "animals/bugs/coccinellona_architetto__01.svg", "animals/fish/dolphin.svg", "animals/fish/seahorse.svg",
      "plants/trees/evergreen/lightly_decorated_evergreen_01.svg", "plants/trees/fern_mo_01.svg",
      "food/beverages/coffee.svg", "food/beverages/coffee_ganson.svg", "food/beverages/lemonade.svg",
      "food/beverages/soft_drink.svg", "food/beverages/teacup_bw.svg",
      "food/vegetables/pannocchia_di_gran_turc_01.svg", "food/vegetables/peperoncino_pepper_fra_.svg",
      "animals/mammals/big_cats/color_tiger_susan_park_01.svg",
      "animals/mammals/big_cats/leone_02_architetto_fran_01.svg", "animals/mammals/dog_01_drawn_with_strai_03.svg",
      "animals/mammals/dog_06_drawn_with_strai_02.svg", "animals/mammals/elefante01_architetto_fr_01.svg",
      "animals/mammals/horses/cavallo_architetto_franc_07.svg",
      "recreation/holiday/valentines/heart-arrow_benji_park_01.svg", "recreation/holiday/valentines/heart.svg",
      "recreation/toys/abc_blocks_petri_lummema_01.svg", "recreation/toys/basebalm_ganson.svg",
      "recreation/toys/beachball_v0.1.svg", "recreation/toys/kiddy_train_orlando_kara_.svg",
      "recreation/toys/rubber_duck1_ganson.svg", "recreation/toys/simple_teddy_bear_with__01.svg",
      "recreation/toys/wagon_01.svg", "signs_and_symbols/weather/cloudy01.svg",
      "signs_and_symbols/weather/cloudy03.svg", "signs_and_symbols/weather/lightning_icon_benji_par_01.svg",
      "signs_and_symbols/weather/moon02.svg", "shapes/arrows/arrow-right-green_benji__01.svg",
      "shapes/arrows/arrow-up-green_benji_par_01.svg", "shapes/arrows/arrow1-2.svg", "shapes/arrows/arrow12_2.svg",
      "shapes/arrows/tasto_3_architetto_franc_01.svg",};
  // A missing or unreadable entry shows up only when it is drawn, as drawClipArt's cannot-read
  // error naming that path; a file with neither viewBox nor default size fails there as having no
  // size.
  return files;
}

}  // namespace quorlith::art
