// The brush settings kept in the preferences: defaults, the stored tool's name rules, colours that
// count only with their alpha, and a save that reads back the same.
#include "drawing/tool_settings.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

namespace K = ToolSettingsKeys;

// Each test gets a fresh temp folder, so the preferences file starts empty.
class ToolSettingsTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
  UserDefaults defaults{dir.path() / "prefs.plist"};
};

TEST_F(ToolSettingsTest, EmptyPreferencesGiveTheDefaults) {
  // The preset values show that loading overwrites fields even when nothing is stored.
  MVToolSettings settings;
  settings.drawingTool = "Brush";
  settings.lineWidth = 3;
  settings.loadFromUserDefaults(defaults);
  EXPECT_EQ(settings.drawingTool, "Pen");
  EXPECT_EQ(settings.lineWidth, 80u);
  EXPECT_EQ(settings.transparency, 0u);
  EXPECT_EQ(settings.primaryColor, Color::white(1));
  EXPECT_EQ(settings.secondaryColor, Color::rgba(1, 0, 0, 1));
}

TEST_F(ToolSettingsTest, StoredToolNames) {
  struct Case {
    const char* stored;
    const char* loaded;
  } cases[] = {{"Brush #3", "Brush"}, {"Old Brush #12 soft", "Brush"}, {"Brush", "Brush"}, {"Pen", "Pen"},
               {"Brush#3", "Brush#3"}, {"", ""}};
  for (const auto& c : cases) {
    defaults.setString(K::kDrawingTool, c.stored);
    MVToolSettings settings;
    settings.loadFromUserDefaults(defaults);
    EXPECT_EQ(settings.drawingTool, c.loaded) << c.stored;
  }
}

TEST_F(ToolSettingsTest, AColourCountsOnlyWithItsAlpha) {
  defaults.setDouble(K::kColor1Red, 0.2);  // no alpha: the white default stays
  defaults.setDouble(K::kColor2Green, 0.5);
  defaults.setDouble(K::kColor2Alpha, 0.75);  // alpha without red and blue: they read as 0
  MVToolSettings settings;
  settings.loadFromUserDefaults(defaults);
  EXPECT_EQ(settings.primaryColor, Color::white(1));
  EXPECT_EQ(settings.secondaryColor, Color::rgba(0, 0.5, 0, 0.75));
}

TEST_F(ToolSettingsTest, SavedSettingsLoadBackFromTheFile) {
  MVToolSettings saved;
  saved.drawingTool = "Brush";
  saved.lineWidth = 25;
  saved.transparency = 75;
  saved.primaryColor = Color::rgba(0.25, 0.5, 0.75, 1);
  saved.secondaryColor = Color::rgba(0, 0, 1, 0.5);
  saved.saveToUserDefaults(defaults);

  // A second UserDefaults on the same file proves the values were written out, not just held in
  // memory.
  UserDefaults reopened{dir.path() / "prefs.plist"};
  MVToolSettings loaded;
  loaded.loadFromUserDefaults(reopened);
  EXPECT_EQ(loaded.drawingTool, "Brush");
  EXPECT_EQ(loaded.lineWidth, 25u);
  EXPECT_EQ(loaded.transparency, 75u);
  EXPECT_EQ(loaded.primaryColor, saved.primaryColor);
  EXPECT_EQ(loaded.secondaryColor, saved.secondaryColor);
  // A transparency of 75 gives an opacity of 1 − 0.75 = 0.25.
  EXPECT_DOUBLE_EQ(loaded.strokeOpacity(), 0.25);
}

TEST_F(ToolSettingsTest, OutOfRangeNumbersAreHeldToTheirType) {
  // A negative width loads as 0, with no wrap to a huge unsigned value.
  defaults.setInteger(K::kLineWidth, -5);
  defaults.setInteger(K::kTransparency, 250);
  MVToolSettings settings;
  settings.loadFromUserDefaults(defaults);
  EXPECT_EQ(settings.lineWidth, 0u);
  EXPECT_EQ(settings.transparency, 250u);
  // A transparency of 250 would give 1 − 2.5 = −1.5, which is held to 0.
  EXPECT_DOUBLE_EQ(settings.strokeOpacity(), 0.0);  // never below fully transparent
}

}  // namespace
}  // namespace quorlith
