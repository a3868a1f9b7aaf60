/*
 * Tests a key-value preferences store that is kept on disk as a property list. Setters change
 * values in memory, and synchronize writes them to the file. A fresh UserDefaults on the same path
 * reads them back. Lookups come in two forms: find* returns an optional that is empty when the key
 * is absent or cannot be converted, and the *ForKey getters fold absence into zero or false. A
 * missing or unreadable file makes the store start empty with a log line. Writes go to a file
 * beside the target that is then renamed into place, so the folder holds no extra files
 * afterwards.
 */
#include "platform/defaults/user_defaults.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/log/log.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

namespace fs = std::filesystem;

// Binary mode writes the bytes exactly, with no newline translation, and replaces any earlier
// contents of the file.
void writeFile(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(UserDefaults, EveryTypeSurvivesSynchronizeAndReload) {
  testing::TempDir dir;
  const fs::path file = dir.path() / "Library" / "preferences.plist";  // folder made on demand
  const Bytes archive = {0x62, 0x70, 0x00, 0xFF, 0x00};
  {
    // The store is scoped so it is gone before the reload, which therefore sees only what
    // synchronize wrote to disk.
    UserDefaults defaults(file);
    defaults.setBool("HasLaunchedOnce", true);
    defaults.setBool("isStartedEditing", false);
    defaults.setInteger("rateValueCounter", -4);
    // This is 2^53 + 1, so a store that held integers as doubles would read back
    // 9'007'199'254'740'992; the round trip shows integers keep their own type.
    defaults.setInteger("big", 9'007'199'254'740'993);  // not representable as a double
    defaults.setDouble("DRAWING_TRANSPARENCY", 1.0 / 3);
    // The non-ASCII dash and accented letter check that multi-byte UTF-8 text survives the file
    // unchanged.
    defaults.setString("DESIGN_PATTERN_IMAGE_NAME", "Wallpaper 12 – é");
    defaults.setData("projectBackgroundColor", archive);
    // The key is set and then removed before synchronize, so it must not reach the file at all.
    defaults.setInteger("gone", 1);
    defaults.removeObject("gone");
    ASSERT_TRUE(defaults.synchronize());
  }
  UserDefaults reloaded(file);
  // The expected list is in ascending byte order, where capitals sort before lowercase letters, so
  // "HasLaunchedOnce" comes before "big".
  EXPECT_EQ(reloaded.keys(),
            (std::vector<std::string>{"DESIGN_PATTERN_IMAGE_NAME", "DRAWING_TRANSPARENCY",
                                      "HasLaunchedOnce", "big", "isStartedEditing",
                                      "projectBackgroundColor", "rateValueCounter"}));
  EXPECT_EQ(reloaded.findBool("HasLaunchedOnce"), true);
  EXPECT_EQ(reloaded.findBool("isStartedEditing"), false);
  EXPECT_EQ(reloaded.findInteger("rateValueCounter"), -4);
  EXPECT_EQ(reloaded.findInteger("big"), 9'007'199'254'740'993);
  // Exact equality with 1.0 / 3 requires the stored form to give back the same double bit for bit.
  EXPECT_EQ(reloaded.findDouble("DRAWING_TRANSPARENCY"), 1.0 / 3);
  EXPECT_EQ(reloaded.findString("DESIGN_PATTERN_IMAGE_NAME"), "Wallpaper 12 – é");
  EXPECT_EQ(reloaded.findData("projectBackgroundColor"), archive);
  EXPECT_FALSE(reloaded.hasKey("gone"));
  // Written beside and renamed into place: nothing else is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

// A key explicitly set to 0 stays present, while an unset key makes find* empty; the plain getters
// give 0, false and 0.0 for unset keys.
TEST(UserDefaults, AbsentKeysAreDistinctFromZeroButReadAsThePlatformDefaults) {
  testing::TempDir dir;
  UserDefaults defaults(dir.path() / "prefs.plist");
  defaults.setInteger("Tutorial", 0);
  EXPECT_EQ(defaults.findInteger("Tutorial"), 0);
  // EXPECT_FALSE on an optional tests that it is empty, not that it holds zero.
  EXPECT_FALSE(defaults.findInteger("rateValueCounter"));
  EXPECT_EQ(defaults.integerForKey("rateValueCounter"), 0);
  EXPECT_FALSE(defaults.boolForKey("HasLaunchedOnce"));
  EXPECT_EQ(defaults.doubleForKey("DRAWING_LINE_WIDTH"), 0.0);
  EXPECT_FALSE(defaults.findString("BRUSH_PATTERN_IMAGE_NAME"));
}

// One key "k" is overwritten by each row, and every typed read of it is checked against the
// expected conversion.
TEST(UserDefaults, NumbersAndNumericStringsConvertLooselyOtherTypesReadAsAbsent) {
  testing::TempDir dir;
  UserDefaults defaults(dir.path() / "prefs.plist");
  using B = std::optional<bool>;
  using I = std::optional<std::int64_t>;
  using D = std::optional<double>;
  using S = std::optional<std::string>;
  struct Case {
    UserDefaults::Value stored;
    B asBool;
    I asInteger;
    D asDouble;
    S asString;
  };
  // Worked rows: 2.75 and -2.75 truncate toward zero to 2 and -2; 1e300 saturates to INT64_MAX;
  // "YES" and "true" read as true but give no number; " 12 apples" yields 12 from the leading
  // number after the space; "007" gives 7; the empty string reads false with no number; data reads
  // as absent under every getter.
  const Case cases[] = {
      {true, true, 1, 1.0, "1"},
      {std::int64_t{-4}, true, -4, -4.0, "-4"},
      {std::int64_t{0}, false, 0, 0.0, "0"},
      {2.75, true, 2, 2.75, "2.75"},
      {-2.75, true, -2, -2.75, "-2.75"},
      {1e300, true, INT64_MAX, 1e300, "1e+300"},
      {std::string("YES"), true, std::nullopt, std::nullopt, "YES"},
      {std::string("true"), true, std::nullopt, std::nullopt, "true"},
      {std::string("NO"), false, std::nullopt, std::nullopt, "NO"},
      {std::string(" 12 apples"), true, 12, 12.0, " 12 apples"},
      {std::string("-3.7"), true, -3, -3.7, "-3.7"},
      {std::string("007"), true, 7, 7.0, "007"},
      {std::string("0"), false, 0, 0.0, "0"},
      {std::string(""), false, std::nullopt, std::nullopt, ""},
      {Bytes{1, 2}, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // std::visit picks the setter that matches the alternative held in the row's Value, so each
    // row is stored under its own type.
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, bool>)
            defaults.setBool("k", v);
          else if constexpr (std::is_same_v<T, std::int64_t>)
            defaults.setInteger("k", v);
          else if constexpr (std::is_same_v<T, double>)
            defaults.setDouble("k", v);
          else if constexpr (std::is_same_v<T, std::string>)
            defaults.setString("k", v);
          else
            defaults.setData("k", v);
        },
        c.stored);
    // Data rows have no string form, so "<data>" labels their failures.
    SCOPED_TRACE(c.asString.value_or("<data>"));
    EXPECT_EQ(defaults.findBool("k"), c.asBool);
    EXPECT_EQ(defaults.findInteger("k"), c.asInteger);
    EXPECT_EQ(defaults.findDouble("k"), c.asDouble);
    EXPECT_EQ(defaults.findString("k"), c.asString);
    // For every row, integerForKey must equal the optional result or 0, including for data and
    // non-numeric strings.
    EXPECT_EQ(defaults.integerForKey("k"), c.asInteger.value_or(0));
  }
}

// Each case gets its own folder. Construction must not fail: it logs, starts empty, and
// synchronize then replaces the bad file.
TEST(UserDefaults, UnreadableFilesStartEmptyWithADiagnosticAndAreReplacedOnSynchronize) {
  struct Case {
    const char* name;
    std::optional<std::string> contents;  // nothing: no file
  };
  const Case cases[] = {
      {"missing", std::nullopt},
      {"empty", ""},
      {"garbage", "not a property list at all \x01\x02"},
      {"truncated binary", std::string("bplist00\xd1\x01\x02", 11)},
      {"array root",
       "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><true/></array></plist>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    const fs::path file = dir.path() / "prefs.plist";
    // An empty contents field means no file is written, which covers the missing-file case.
    if (c.contents) writeFile(file, *c.contents);
    // The capture is created before the store because the diagnostic is logged during
    // construction.
    LogCapture log;
    UserDefaults defaults(file);
    EXPECT_TRUE(defaults.keys().empty());
    EXPECT_TRUE(log.contains("starting with empty preferences"));

    defaults.setBool("HasLaunchedOnce", true);
    ASSERT_TRUE(defaults.synchronize());
    // Reading back through a fresh store shows that the replacement file parses.
    EXPECT_TRUE(UserDefaults(file).boolForKey("HasLaunchedOnce"));
  }
}

// An XML property list is loaded; the array entry is not kept, and the log names its key in
// quotes.
TEST(UserDefaults, ReadsXmlPropertyListsAndSkipsTypesItDoesNotKeep) {
  testing::TempDir dir;
  const fs::path file = dir.path() / "prefs.plist";
  writeFile(file, R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>rateValueCounter</key><integer>-4</integer>
  <key>DRAWING_LINE_WIDTH</key><real>12.5</real>
  <key>HasLaunchedOnce</key><true/>
  <key>projectBackgroundColor</key><data>YnBsaXN0MDA=</data>
  <key>recent</key><array><string>a</string></array>
</dict></plist>)");
  LogCapture log;
  UserDefaults defaults(file);
  EXPECT_EQ(defaults.findInteger("rateValueCounter"), -4);
  EXPECT_EQ(defaults.findDouble("DRAWING_LINE_WIDTH"), 12.5);
  EXPECT_TRUE(defaults.boolForKey("HasLaunchedOnce"));
  // The data element holds base64 text, and findData returns the decoded bytes.
  EXPECT_EQ(defaults.findData("projectBackgroundColor"),
            (Bytes{'b', 'p', 'l', 'i', 's', 't', '0', '0'}));
  EXPECT_FALSE(defaults.hasKey("recent"));
  EXPECT_TRUE(log.contains("\"recent\""));
}

// Two failures are tested: a parent path that is a regular file, so no folder can be made under
// it, and a target path that is a folder.
TEST(UserDefaults, FailedSynchronizeReportsWhyAndLeavesNothingBehind) {
  testing::TempDir dir;
  writeFile(dir.path() / "blocker", "a file where a folder should be");
  UserDefaults nowhere(dir.path() / "blocker" / "prefs.plist");
  nowhere.setBool("x", true);
  Result<void> result = nowhere.synchronize();
  ASSERT_FALSE(result);
  // The error message names the path component that blocked the write.
  EXPECT_NE(result.error().message.find("blocker"), std::string::npos);

  // A folder in the file's place cannot be replaced; it stays, and no temporary file is left.
  fs::create_directory(dir.path() / "taken.plist");
  UserDefaults blocked(dir.path() / "taken.plist");
  blocked.setBool("x", true);
  EXPECT_FALSE(blocked.synchronize());
  EXPECT_TRUE(fs::is_directory(dir.path() / "taken.plist"));
  // Only "blocker" and "taken.plist" may remain; a third entry would be a leftover temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace quorlith
