/*
 * Checks layout helpers that need no running editor: the resize border's width from the project's
 * pixel size, frames that depend on the screen profile, the canvas size in points, and how
 * ActionTable finds actions, checks their arguments and words its errors.
 */
#include "editor/editor_layout.h"

#include <gtest/gtest.h>

#include "editor/action_table.h"

namespace quorlith {
namespace {

// The longer side decides: up to 1000 pixels gives 1, up to 3000 gives 2, up to 4000 gives 3,
// beyond gives 4; each case sits on one side of a limit, e.g. 1001 × 200 already gives 2.
TEST(EditorLayout, BorderWidthGrowsWithTheProject) {
  const std::pair<Size, double> cases[] = {
      {{1000, 1000}, 1}, {{1001, 200}, 2}, {{3000, 3000}, 2}, {{200, 3001}, 3}, {{4000, 4000}, 3}, {{4001, 10}, 4}};
  for (const auto& [pixels, width] : cases) EXPECT_EQ(resizeBorderWidth(pixels), width) << pixels.width << "x" << pixels.height;
}

TEST(EditorLayout, HomeIndicatorPhonesGiveHalfItsInsetToTheToolbar) {
  const EditorLayout plain(*Screen::profile("iphone6"));
  // On the 667-point-tall profile the touch area ends 49 points above the bottom, where the
  // toolbar sits.
  EXPECT_EQ(plain.touchArea(), Rect::make(0, 0, 375, 618));
  EXPECT_EQ(plain.toolbarFrame().maxY(), 667);
  const EditorLayout tall(*Screen::profile("iphonex"));
  // The home-indicator profile loses the 49-point toolbar and 17 more points, and its toolbar ends
  // 17 points above the bottom while the colour panel still reaches it.
  EXPECT_EQ(tall.touchArea().height(), 812 - 49 - 17);
  EXPECT_EQ(tall.toolbarFrame().maxY(), 812 - 17);
  EXPECT_EQ(tall.colorPanelFrame().maxY(), 812);
  EXPECT_EQ(EditorLayout(*Screen::profile("ipadpro129")).childPanelHeight(), 270);
  EXPECT_EQ(EditorLayout(*Screen::profile("ipad")).childPanelHeight(), 220);
  // Sizes are divided by the scale, 1080 / 2 = 540, but a zero side becomes 0.5, one pixel at 2×.
  EXPECT_EQ(canvasSizeInPoints({0, 1080}, 2), (Size{0.5, 540})) << "no side below one pixel";
}

TEST(ActionTable, FindsActionsWithOrWithoutTheirColonAndRefusesWhatItCannotRun) {
  ActionTable table;
  int saves = 0;
  std::string colour;
  table.add("saveMenuActionSave", [&] { ++saves; });
  table.addWithArguments("setSelectedProjectColor:", "#RRGGBB", [&](const ActionArgs& args) -> Result<void> {
    if (args.size() != 1) return Error{"one colour"};
    colour = args[0];
    return {};
  });
  // A call with a trailing colon finds an action registered without one, and the reverse holds on
  // the next line.
  EXPECT_TRUE(table.call("saveMenuActionSave:"));
  EXPECT_TRUE(table.call("setSelectedProjectColor", {"#FF0000"}));
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(colour, "#FF0000");
  EXPECT_EQ(table.call("saveMenuActionSave", {"x"}).error().message, "the action \"saveMenuActionSave\" takes no arguments");
  // The handler's own error is followed by the usage built from the registered name and its
  // argument hint.
  EXPECT_EQ(table.call("setSelectedProjectColor:").error().message, "one colour (usage: setSelectedProjectColor #RRGGBB)");
  EXPECT_EQ(table.call("fly").error().message, "there is no action \"fly\"");
  // None of the failing calls ran the handler, so the count is still one.
  EXPECT_EQ(saves, 1);
}

}  // namespace
}  // namespace quorlith
