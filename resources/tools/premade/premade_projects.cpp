#include "resources/tools/premade/premade_projects.h"

#include <numbers>

#include "resources/tools/palette.h"
#include "resources/tools/premade/motifs.h"

namespace quorlith {
namespace {

namespace fs = std::filesystem;
using namespace palette;

const Size kPortrait{816, 1056};
const Size kLandscape{1056, 816};
const Size kSquare{1080, 1080};
const Size kInvitation{1050, 1470};  // a 5 × 7 card
constexpr double kDegree = std::numbers::pi / 180;

// Shorthands that keep each table to one line per layer.
PremadeLayer shape(std::function<Image(double)> draw, Point centre, double turn = 0) {
  return {"Extra", [draw](double s) -> Result<Image> { return draw(s); }, centre, turn};
}
PremadeLayer design(std::function<Result<Image>(double)> draw, Point centre, double turn = 0) {
  return {"Brand", std::move(draw), centre, turn};
}

PremadeProject summerParty(const fs::path& icons) {
  return {"3C6F1B2A-9E4D-4B7A-8F21-6D0A5C3E7B01", "Summer Beach Party", kPortrait, Color::fromRGB(0xFFE2BF),
          {
              shape([](double s) { return motifs::rings(s, 760, 6, kWhite.withAlpha(0.55)); }, {408, 300}),
              shape([](double s) { return motifs::confetti(s, {816, 560}, 11, 46, {kCoral, kTeal, kGold, kBlueprint}); },
                    {408, 290}),
              shape([](double s) { return motifs::sunburst(s, 520, kGold, kCoral); }, {408, 300}),
              shape([](double s) {
                return motifs::waves(s, {816, 330}, {kSky, kTeal, kBlueprint}, 22, 300);
              }, {408, 891}),
              shape([](double s) { return motifs::ribbon(s, {680, 150}, kCoral, kCoralDeep); }, {408, 640}, -2 * kDegree),
              design([icons](double s) { return motifs::iconBadge(s, icons / "music-note-beamed.svg", 150, kWhite, kCoral); },
                     {680, 770}, 12 * kDegree),
          }};
}

PremadeProject grandOpening(const fs::path& icons) {
  return {"8E2D4C61-7A3B-4F5E-9B10-2C8F6A4D3E02", "Grand Opening", kPortrait, kNight,
          {
              shape([](double s) { return motifs::halftone(s, {420, 420}, 26, kIndigo); }, {210, 210}),
              shape([](double s) { return motifs::confetti(s, {816, 1056}, 7, 70, {kGold, kWhite, kCoral, kSky}); },
                    {408, 528}),
              shape([](double s) { return motifs::sunburst(s, 640, kGold, kGold); }, {408, 440}),
              design([icons](double s) { return motifs::iconBadge(s, icons / "shop.svg", 300, kCoral, kWhite); },
                     {408, 440}),
              shape([](double s) { return motifs::ribbon(s, {720, 160}, kGold, Color::fromRGB(0xC98E1E)); }, {408, 800}),
              shape([](double s) { return motifs::panel(s, {520, 90}, 45, kWhite.withAlpha(0.14), kWhite.withAlpha(0.06)); },
                    {408, 950}),
          }};
}

PremadeProject yogaInThePark(const fs::path& icons) {
  const Color leaf = Color::fromRGB(0x7FB48A), moss = Color::fromRGB(0x4E8C6A);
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
          }};
}

PremadeProject techMeetup(const fs::path& icons) {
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
          }};
}

PremadeProject birthdayInvitation(const fs::path& icons) {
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
              shape([](double s) { return motifs::ribbon(s, {860, 170}, kCoral, kCoralDeep); }, {525, 760}),
              design([icons](double s) { return motifs::iconBadge(s, icons / "gift-fill.svg", 210, kTeal, kWhite); },
                     {525, 1170}),
          }};
}

PremadeProject weekendSale(const fs::path& icons) {
  return {"D4B7F2A8-6E1C-4B3D-9F57-0A2E4C6B8D06", "Weekend Sale", kSquare, kCoral,
          {
              shape([](double s) { return motifs::halftone(s, {460, 460}, 30, kWhite.withAlpha(0.25)); }, {230, 230}),
              shape([](double s) { return motifs::stripes(s, {1080, 190}, 46, kCoralDeep.withAlpha(0.6)); }, {540, 985}),
              shape([](double s) { return motifs::seal(s, 660, 28, kGold, kNight); }, {540, 500}, 6 * kDegree),
              design([icons](double s) { return motifs::icon(s, icons / "tag-fill.svg", 260, kNight); }, {540, 500},
                     -14 * kDegree),
              shape([](double s) { return motifs::ribbon(s, {820, 150}, kNight, Color::fromRGB(0x0F1428)); }, {540, 860}),
              shape([](double s) { return motifs::confetti(s, {1080, 420}, 31, 30, {kWhite, kGold}); }, {540, 210}),
          }};
}

PremadeProject coffeeMorning(const fs::path& icons) {
  const Color roast = Color::fromRGB(0x6B3F2A), latte = Color::fromRGB(0xE9C9A6);
  return {"F0A1B2C3-D4E5-4F60-8172-93A4B5C6D707", "Coffee Morning", kSquare, kCream,
          {
              shape([latte](double s) { return motifs::blob(s, {760, 700}, 13, latte.withAlpha(0.7)); }, {560, 470}),
              shape([](double s) { return motifs::halftone(s, {360, 360}, 24, kGold.withAlpha(0.55)); }, {900, 900}, kDegree * 180),
              shape([roast](double s) { return motifs::rings(s, 560, 4, roast.withAlpha(0.35)); }, {540, 450}),
              design([icons, roast](double s) { return motifs::icon(s, icons / "cup-hot-fill.svg", 380, roast); },
                     {540, 450}),
              shape([roast](double s) { return motifs::panel(s, {700, 170}, 85, roast, Color::fromRGB(0x4E2C1D)); },
                    {540, 860}),
          }};
}

}  // namespace

std::vector<PremadeProject> premadeProjects(const fs::path& icons) {
  return {summerParty(icons),        grandOpening(icons), weekendSale(icons),   birthdayInvitation(icons),
          techMeetup(icons),         yogaInThePark(icons), coffeeMorning(icons)};
}

}  // namespace quorlith
