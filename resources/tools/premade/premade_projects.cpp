/*
 * Defines seven premade projects as plain data. Each builder returns a PremadeProject made of a
 * fixed string, a name, a canvas size in project pixels, a background colour, a list of picture
 * layers and a list of texts. Each picture layer holds a function of the screen scale, so a motif
 * is painted only when that function is called. shape() tags plain motifs "Extra" and design()
 * tags icon motifs "Brand", each with a centre in project pixels and a turn in radians. The word
 * boxes of ribbon texts come from ribbonWords() with the same Size constant and centre that draw
 * the ribbon, so the words follow the ribbon.
 */
#include "resources/tools/premade/premade_projects.h"

#include <numbers>

#include "resources/tools/palette.h"
#include "resources/tools/premade/motifs.h"

namespace quorlith {
namespace {

namespace fs = std::filesystem;
using namespace palette;

// Landscape is the portrait size turned on its side.
const Size kPortrait{816, 1056};
const Size kLandscape{1056, 816};
const Size kSquare{1080, 1080};
const Size kInvitation{1050, 1470};  // a 5 × 7 card
// Turns are given in radians, so values such as −12 * kDegree convert from degrees.
constexpr double kDegree = std::numbers::pi / 180;
// Ribbons carry words, so their sizes are named once for the picture and its words.
const Size kSummerRibbon{680, 150}, kGrandRibbon{720, 160}, kSaleRibbon{820, 150}, kBirthdayRibbon{860, 170};

// Shorthands that keep each table to one line per layer.
PremadeLayer shape(std::function<Image(double)> draw, Point centre, double turn = 0) {
  // A plain motif cannot fail, so its Image is wrapped in a Result. draw is captured by value, so
  // the layer keeps its own copy after this call returns.
  return {"Extra", [draw](double s) -> Result<Image> { return draw(s); }, centre, turn};
}
PremadeLayer design(std::function<Result<Image>(double)> draw, Point centre, double turn = 0) {
  // Icon drawers already return a Result because reading the SVG can fail.
  return {"Brand", std::move(draw), centre, turn};
}
// The box of `size` pixels centred on `centre`, where a text's words go.
Rect around(Point centre, Size size) {
  // For example, around({408, 285}, {560, 230}) gives a box whose top-left corner is at (128,
  // 170).
  return {{centre.x - size.width / 2, centre.y - size.height / 2}, size};
}
// The place for words on a ribbon of `size` centred on `centre`: the face above the tails, inside
// the rule drawn round it.
Rect ribbonWords(Point centre, Size size) {
  // This mirrors motifs::ribbon's proportions. Removing two 12% tails leaves 0.76 of the width,
  // and removing the 22% drop leaves 0.78 of the height. The centre moves up by 0.11 of the
  // height, half the drop, to the face's middle. The box is inset 0.1 of the height on each side.
  // For 680 × 150 that gives 486.8 × 87, centred 16.5 above the ribbon's centre.
  const double inset = size.height * 0.1;
  const Size words{size.width * 0.76 - 2 * inset, size.height * 0.78 - 2 * inset};
  return around({centre.x, centre.y - size.height * 0.11}, words);
}
// A glow of the card's own colour that clears scattered confetti from behind small words.
LayerShadow glow(Color colour) { return {colour, {0, 0}, 1, 10}; }
// The soft dark shadow that lifts words off a busy picture.
LayerShadow lift(Color colour = Color::black(), double opacity = 0.45) { return {colour, {0, 6}, opacity, 8}; }

PremadeProject summerParty(const fs::path& icons) {
  // The sunburst shares its centre with the rings, and the confetti behind them spans the upper
  // 560 rows.
  return {"3C6F1B2A-9E4D-4B7A-8F21-6D0A5C3E7B01", "Summer Beach Party", kPortrait, Color::fromRGB(0xFFE2BF),
          {
              shape([](double s) { return motifs::rings(s, 760, 6, kWhite.withAlpha(0.55)); }, {408, 300}),
              shape([](double s) { return motifs::confetti(s, {816, 560}, 11, 46, {kCoral, kTeal, kGold, kBlueprint}); },
                    {408, 290}),
              shape([](double s) { return motifs::sunburst(s, 520, kGold, kCoral); }, {408, 300}),
              shape([](double s) {
                // The centre at 891 plus half of 330 reaches 1056, the bottom of kPortrait, so the
                // 816-wide waves sit on the lower edge.
                return motifs::waves(s, {816, 330}, {kSky, kTeal, kBlueprint}, 22, 300);
              }, {408, 891}),
              shape([](double s) { return motifs::ribbon(s, kSummerRibbon, kCoral, kCoralDeep); }, {408, 640}, -2 * kDegree),
              design([icons](double s) { return motifs::iconBadge(s, icons / "music-note-beamed.svg", 150, kWhite, kCoral); },
                     {118, 500}, -12 * kDegree),
          },
          {
              {.words = "Summer", .face = "KaushanScript-Regular", .box = around({408, 285}, {560, 230}), .fill = kWhite,
               .outline = kCoralDeep, .outlineWidth = -4, .dropShadow = lift(kCoralDeep, 0.5), .turn = -4 * kDegree},
              {.words = "BEACH PARTY", .face = "BebasNeueBold", .box = ribbonWords({408, 640}, kSummerRibbon), .fill = kWhite,
               .textShadow = Shadow{{0, 4}, 0, kCoralDeep}, .turn = -2 * kDegree},
              {.words = "Saturday, July 18 \u00B7 4 PM till sunset", .face = "Lato-Black", .box = around({408, 806}, {600, 52}),
               .fill = kWhite, .dropShadow = lift(kBlueprintDeep, 0.6)},
              {.words = "Sandy Cove Beach \u00B7 bring a towel!", .face = "Lato-Bold", .box = around({408, 975}, {560, 48}),
               .fill = kWhite, .dropShadow = lift()},
          }};
}

PremadeProject grandOpening(const fs::path& icons) {
  // Placed at (210, 210), the 420 × 420 halftone fills the top-left corner exactly, with its dots
  // shrinking towards the middle. The shop badge shares the sunburst's centre, and the translucent
  // panel spanning y 883–1033 lies behind the two lower lines of text.
  return {"8E2D4C61-7A3B-4F5E-9B10-2C8F6A4D3E02", "Grand Opening", kPortrait, kNight,
          {
              shape([](double s) { return motifs::halftone(s, {420, 420}, 26, kIndigo); }, {210, 210}),
              shape([](double s) { return motifs::confetti(s, {816, 720}, 7, 48, {kGold, kWhite, kCoral, kSky}); },
                    {408, 500}),
              shape([](double s) { return motifs::sunburst(s, 640, kGold, kGold); }, {408, 440}),
              design([icons](double s) { return motifs::iconBadge(s, icons / "shop.svg", 300, kCoral, kWhite); },
                     {408, 440}),
              shape([](double s) { return motifs::ribbon(s, kGrandRibbon, kGold, Color::fromRGB(0xC98E1E)); }, {408, 800}),
              shape([](double s) { return motifs::panel(s, {640, 150}, 50, kWhite.withAlpha(0.14), kWhite.withAlpha(0.06)); },
                    {408, 958}),
          },
          {
              {.words = "Join us for the", .face = "DancingScript-Bold", .box = around({408, 72}, {520, 76}), .fill = kGold},
              {.words = "GRAND OPENING", .face = "BebasNeueBold", .box = ribbonWords({408, 800}, kGrandRibbon), .fill = kNight},
              {.words = "Saturday, May 9 \u00B7 10 AM", .face = "Lato-Black", .box = around({408, 926}, {460, 52}),
               .fill = kWhite},
              {.words = "14 Maple Street \u00B7 treats for the first 100", .face = "Lato-Regular",
               .box = around({408, 978}, {540, 36}), .fill = kGold},
          }};
}

PremadeProject yogaInThePark(const fs::path& icons) {
  // leaf and moss are captured by value into the lambdas that use them, since the layer functions
  // run after this builder returns.
  const Color leaf = Color::fromRGB(0x7FB48A), moss = Color::fromRGB(0x4E8C6A);
  // Both blobs are centred near a corner, so they extend past the canvas edges. The rings and the
  // flower badge share (408, 430), and the panel spanning y 675–905 is behind the lines at 752 and
  // 832.
  return {"1F9A7E35-2B6C-4D8E-A3F4-5E7B9C0D1A03", "Yoga in the Park", kPortrait, Color::fromRGB(0xE4EEDC),
          {
              shape([leaf](double s) { return motifs::blob(s, {560, 520}, 5, leaf.withAlpha(0.45)); }, {140, 150}),
              shape([moss](double s) { return motifs::blob(s, {620, 560}, 9, moss.withAlpha(0.35)); }, {700, 930}),
              shape([](double s) { return motifs::rings(s, 520, 5, kWhite.withAlpha(0.9)); }, {408, 430}),
              design([icons, moss](double s) { return motifs::iconBadge(s, icons / "flower1.svg", 330, kWhite, moss); },
                     {408, 430}),
              shape([](double s) { return motifs::panel(s, {640, 230}, 40, kWhite.withAlpha(0.9), kWhite.withAlpha(0.75)); },
                    {408, 790}),
              design([icons, leaf](double s) { return motifs::icon(s, icons / "tree-fill.svg", 120, leaf); }, {690, 150},
                     8 * kDegree),
          },
          {
              {.words = "Yoga in the Park", .face = "DancingScript-Bold", .box = around({350, 140}, {520, 120}),
               .fill = Color::fromRGB(0x2F5D46)},
              {.words = "Sundays \u00B7 8 AM", .face = "Quicksand-Bold", .box = around({408, 752}, {520, 70}), .fill = moss},
              {.words = "Meadow Lawn, Elm Park \u00B7 bring a mat", .face = "Quicksand-Medium",
               .box = around({408, 832}, {560, 46}), .fill = Color::fromRGB(0x3A4A40)},
              {.words = "Free \u00B7 all levels welcome", .face = "Comfortaa-Bold", .box = around({408, 970}, {520, 48}),
               .fill = Color::fromRGB(0x2F5D46)},
          }};
}

PremadeProject techMeetup(const fs::path& icons) {
  // The stripes (x 536–1056) cover the full height of the right part. The rings and the mic badge
  // share one centre, and the panel spanning y 310–630 sits behind the three detail lines at 400,
  // 474 and 548. The title's "\n" splits it over two lines in its 220-high box.
  return {"6B4E8A17-C3D2-4E9F-8A56-7F1C2B3D4E04", "Tech Meetup", kLandscape, kIndigo,
          {
              shape([](double s) { return motifs::stripes(s, {520, 816}, 38, kSky.withAlpha(0.16)); }, {796, 408}),
              shape([](double s) { return motifs::rings(s, 700, 7, kSky.withAlpha(0.5)); }, {790, 400}),
              shape([](double s) { return motifs::halftone(s, {300, 260}, 22, kCoral.withAlpha(0.7)); }, {150, 130}),
              design([icons](double s) { return motifs::iconBadge(s, icons / "mic-fill.svg", 330, kCoral, kWhite); },
                     {790, 400}),
              shape([](double s) { return motifs::panel(s, {470, 320}, 36, kWhite.withAlpha(0.16), kWhite.withAlpha(0.06)); },
                    {300, 470}),
              design([icons](double s) { return motifs::icon(s, icons / "lightning-charge-fill.svg", 110, kGold); },
                     {960, 120}, 10 * kDegree),
          },
          {
              {.words = "Tech\nMeetup", .face = "RobotoSlab-Bold", .box = around({300, 170}, {460, 220}), .fill = kWhite,
               .dropShadow = lift(kNight, 0.6)},
              {.words = "Thursday, Oct 8 \u00B7 6:30 PM", .face = "Lato-Black", .box = around({300, 400}, {400, 54}),
               .fill = kWhite},
              {.words = "Lightning talks \u00B7 demos \u00B7 pizza", .face = "Lato-Regular", .box = around({300, 474}, {400, 44}),
               .fill = kSky},
              {.words = "Hall B, Riverside Hub", .face = "Lato-Bold", .box = around({300, 548}, {400, 48}), .fill = kGold},
          }};
}

PremadeProject birthdayInvitation(const fs::path& icons) {
  // The confetti and the frame are both canvas-sized and centred on the card, so they cover it
  // edge to edge. The small texts use glow in the cream background colour to clear the confetti
  // behind them. The ribbon and its words share kBirthdayRibbon and (525, 760).
  return {"A5C3E9D2-4F7B-4A1C-B2E8-9D6F3A5C7E05", "Birthday Invitation", kInvitation, kCream,
          {
              shape([](double s) { return motifs::confetti(s, {1050, 1470}, 23, 80, {kCoral, kGold, kSky, kTeal}); },
                    {525, 735}),
              shape([](double s) { return motifs::frame(s, {1050, 1470}, 60, kGold); }, {525, 735}),
              design([icons](double s) { return motifs::icon(s, icons / "balloon-heart-fill.svg", 300, kCoral); },
                     {330, 330}, -12 * kDegree),
              design([icons](double s) { return motifs::icon(s, icons / "balloon-fill.svg", 260, kSky); }, {560, 280},
                     4 * kDegree),
              design([icons](double s) { return motifs::icon(s, icons / "balloon-fill.svg", 280, kGold); }, {760, 360},
                     14 * kDegree),
              shape([](double s) { return motifs::ribbon(s, kBirthdayRibbon, kCoral, kCoralDeep); }, {525, 760}),
              design([icons](double s) { return motifs::iconBadge(s, icons / "gift-fill.svg", 210, kTeal, kWhite); },
                     {525, 1170}),
          },
          {
              {.words = "You're invited to", .face = "DancingScript-Bold", .box = around({525, 596}, {640, 100}),
               .fill = kCoralDeep, .dropShadow = glow(kCream)},
              {.words = "Mia turns 7!", .face = "LobsterTwo-BoldItalic", .box = ribbonWords({525, 760}, kBirthdayRibbon), .fill = kWhite,
               .dropShadow = lift(kCoralDeep, 0.6)},
              {.words = "Saturday, June 14 \u00B7 2 \u2013 5 PM", .face = "Quicksand-Bold", .box = around({525, 904}, {800, 64}),
               .fill = kNight, .dropShadow = glow(kCream)},
              {.words = "12 Willow Lane \u00B7 RSVP to Anna by June 7", .face = "Quicksand-Medium",
               .box = around({525, 984}, {800, 50}), .fill = kNight,
               .dropShadow = glow(kCream)},
          }};
}

PremadeProject weekendSale(const fs::path& icons) {
  // The tag icon shares the seal's centre but is turned the other way (−14° against 6°). The
  // 190-high stripes at y 985 span 890–1080, ending at the bottom edge. The ribbon's fold uses a
  // colour darker than its face.
  return {"D4B7F2A8-6E1C-4B3D-9F57-0A2E4C6B8D06", "Weekend Sale", kSquare, kCoral,
          {
              shape([](double s) { return motifs::halftone(s, {460, 460}, 30, kWhite.withAlpha(0.25)); }, {230, 230}),
              shape([](double s) { return motifs::stripes(s, {1080, 190}, 46, kCoralDeep.withAlpha(0.6)); }, {540, 985}),
              shape([](double s) { return motifs::seal(s, 660, 28, kGold, kNight); }, {540, 500}, 6 * kDegree),
              design([icons](double s) { return motifs::icon(s, icons / "tag-fill.svg", 260, kNight); }, {540, 500},
                     -14 * kDegree),
              shape([](double s) { return motifs::ribbon(s, kSaleRibbon, kNight, Color::fromRGB(0x0F1428)); }, {540, 860}),
              shape([](double s) { return motifs::confetti(s, {1080, 300}, 31, 22, {kWhite, kGold}); }, {540, 290}),
          },
          {
              {.words = "UP TO 50% OFF EVERYTHING", .face = "BebasNeueBold", .box = around({540, 92}, {900, 110}),
               .fill = kWhite, .textShadow = Shadow{{0, 5}, 0, kCoralDeep}},
              {.words = "WEEKEND SALE", .face = "BebasNeueBold", .box = ribbonWords({540, 860}, kSaleRibbon), .fill = kGold},
              {.words = "Sat & Sun \u00B7 9 AM \u2013 6 PM \u00B7 Main Street Market", .face = "Lato-Black",
               .box = around({540, 1008}, {900, 56}), .fill = kWhite, .dropShadow = lift(kNight, 0.5)},
          }};
}

PremadeProject coffeeMorning(const fs::path& icons) {
  const Color roast = Color::fromRGB(0x6B3F2A), latte = Color::fromRGB(0xE9C9A6);
  // The halftone spans 720–1080 on both axes and is turned 180°, so its strongest dots land in the
  // canvas's bottom-right corner. The rings and the cup icon share (540, 450), and the dark panel
  // at y 860 carries the two cream and latte lines.
  return {"F0A1B2C3-D4E5-4F60-8172-93A4B5C6D707", "Coffee Morning", kSquare, kCream,
          {
              shape([latte](double s) { return motifs::blob(s, {760, 700}, 13, latte.withAlpha(0.7)); }, {560, 470}),
              shape([](double s) { return motifs::halftone(s, {360, 360}, 24, kGold.withAlpha(0.55)); }, {900, 900}, kDegree * 180),
              shape([roast](double s) { return motifs::rings(s, 560, 4, roast.withAlpha(0.35)); }, {540, 450}),
              design([icons, roast](double s) { return motifs::icon(s, icons / "cup-hot-fill.svg", 380, roast); },
                     {540, 450}),
              shape([roast](double s) { return motifs::panel(s, {700, 170}, 85, roast, Color::fromRGB(0x4E2C1D)); },
                    {540, 860}),
          },
          {
              {.words = "Coffee Morning", .face = "LobsterTwo-BoldItalic", .box = around({540, 100}, {820, 130}), .fill = roast},
              {.words = "Friday \u00B7 9 \u2013 11 AM", .face = "Quicksand-Bold", .box = around({540, 828}, {560, 60}),
               .fill = kCream},
              {.words = "The Corner Room \u00B7 everyone welcome", .face = "Quicksand-Medium",
               .box = around({540, 888}, {560, 40}), .fill = latte},
          }};
}

}  // namespace

std::vector<PremadeProject> premadeProjects(const fs::path& icons) {
  // The projects are returned in a fixed order that differs from the order they are defined in,
  // and every call builds them anew. The icons path is copied into each design layer, and the SVG
  // files are read only when a layer's function runs.
  return {summerParty(icons),        grandOpening(icons), weekendSale(icons),   birthdayInvitation(icons),
          techMeetup(icons),         yogaInThePark(icons), coffeeMorning(icons)};
}

}  // namespace quorlith
