/*
 * Exercises the project catalogue: listing the drawings folder newest first, settling a save cut
 * short, removing leftovers that are not projects, copying premade templates chosen by screen, and
 * the helpers that limit, resolve and default a project's size. CatalogueTest builds projects in a
 * temporary home by writing a layers.txt whose date is set from a fixed epoch, so ordering never
 * depends on timing. PremadeTest adds a resources tree with a root project and device subfolders.
 * The size tests build PNG files by hand so that the pixel size can be read from a header alone.
 * The last test checks describeDrawings and the date text it formats.
 */
#include "core/project_catalogue.h"
#include "core/project_catalogue_listing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "core/project_files.h"
#include "core/project_folders.h"
#include "core/project_store.h"
#include "platform/log/log.h"
#include "tests/core/project_test_support.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

namespace fs = std::filesystem;
using testing::writeText;

// A drawings folder in a temporary home; projects are folders with a "layers.txt" whose date is
// set, so that order does not depend on how fast the test runs.
class CatalogueTest : public ::testing::Test {
 protected:
  // Members initialise in declaration order, so home must come before drawings and drawings before
  // catalogue, which is built from that path.
  testing::TempDir home;
  fs::path drawings = home.path() / "drawings";
  ProjectCatalogue catalogue{drawings};
  // A day before now, so every date set from it by adding seconds or an hour stays in the past.
  const fs::file_time_type epoch = fs::file_time_type::clock::now() - std::chrono::hours(24);

  // The layers.txt content is a placeholder; only the file's presence and its modification date
  // are set to matter here.
  fs::path project(const std::string& name, int secondsAfterEpoch = 0) {
    const fs::path folder = drawings / name;
    fs::create_directories(folder);
    writeText(folder / "layers.txt", "layers");
    fs::last_write_time(folder / "layers.txt", epoch + std::chrono::seconds(secondsAfterEpoch));
    return folder;
  }
  // A folder with a flat.png and no layers.txt, which is neither listed nor kept by the cleanup
  // unless another rule spares it.
  fs::path folderWithPictureOnly(const std::string& name) {
    fs::create_directories(drawings / name);
    writeText(drawings / name / "flat.png", "not a project");
    return drawings / name;
  }
  std::vector<std::string> listedNames() {
    std::vector<std::string> names;
    for (const fs::path& p : catalogue.populateDrawings()) names.push_back(p.filename().string());
    return names;
  }
  // Sorted, and listing every entry, files and links included, so comparisons ignore the order of
  // directory iteration and show what the cleanup left behind.
  std::vector<std::string> entries() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(drawings)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(CatalogueTest, ListsProjectsNewestFirstByTheirLayerListDate) {
  project("Old", 0);
  project("SavedLater", 11);
  project("Saved", 10);  // a second before "SavedLater"
  // TieB is made before TieA, yet TieA is expected first, so equal dates fall back to name order
  // rather than creation order.
  project("TieB", 5);
  project("TieA", 5);
  folderWithPictureOnly("NoLayers");
  writeText(drawings / "stray.txt", "x");
  fs::create_directory_symlink(drawings / "Old", drawings / "LinkToOld");  // a link is not a project folder
  // The folder's own date does not count, only its "layers.txt".
  fs::last_write_time(drawings / "Old", epoch + std::chrono::hours(1));

  // Dates 11, 10, 5, 5 and 0 seconds after the epoch give this order; NoLayers, stray.txt and
  // LinkToOld are left out.
  EXPECT_EQ(listedNames(), (std::vector<std::string>{"SavedLater", "Saved", "TieA", "TieB", "Old"}));
  // Entries are full paths inside the drawings folder, not bare names.
  EXPECT_EQ(catalogue.populateDrawings().front(), drawings / "SavedLater");
}

TEST_F(CatalogueTest, ListingSettlesAnInterruptedSaveFirstAndAMissingFolderListsEmpty) {
  // A missing drawings folder lists as empty, and the next check shows that listing does not
  // create it.
  EXPECT_TRUE(catalogue.populateDrawings().empty());
  EXPECT_FALSE(fs::exists(drawings));

  // A crash half-way through a save: the new folder has no "layers.txt", the previous is "_bak".
  project("P", 3);
  // The marker written into the old folder names the project it backs up, and is then renamed
  // along with it to "P_bak".
  writeText(drawings / "P" / kSaveBackupMarker, "P");
  fs::rename(drawings / "P", drawings / "P_bak");
  folderWithPictureOnly("P");
  // The listing restores the backup over the incomplete folder: only "P" remains, it has its
  // layers.txt again, and "P_bak" is gone.
  EXPECT_EQ(listedNames(), std::vector<std::string>{"P"});
  EXPECT_EQ(entries(), std::vector<std::string>{"P"});
  EXPECT_TRUE(fs::exists(drawings / "P" / "layers.txt"));
}

TEST_F(CatalogueTest, CleanupRemovesNonProjectsAndKeepsProjectsTheOpenOneAndOneBeingSaved) {
  // Links point into this separate folder, so the snapshot below proves that cleanup removes links
  // without following them.
  testing::TempDir outside;
  fs::create_directories(outside.path() / "target");
  writeText(outside.path() / "target" / "keep.png", "outside");
  writeText(outside.path() / "keep.txt", "outside");

  project("Project");
  folderWithPictureOnly("Orphan");
  writeText(drawings / "stray.txt", "x");
  folderWithPictureOnly("Open");              // a new project open in the editor
  folderWithPictureOnly("Saving");            // a save in progress: its previous version is the twin
  project("Saving_bak");
  writeText(drawings / "Saving_bak" / kSaveBackupMarker, "Saving");
  folderWithPictureOnly("Stray");             // beside a project that merely has the twin name
  project("Stray_bak");
  fs::create_directory_symlink(outside.path() / "target", drawings / "LinkOut");
  fs::create_symlink(outside.path() / "keep.txt", drawings / "FileLinkOut");
  fs::create_directory_symlink(drawings / "Project", drawings / "LinkToProject");
  fs::create_symlink(drawings / "gone", drawings / "BrokenLink");
  fs::create_directories(drawings / "OrphanWithLink");
  fs::create_directory_symlink(outside.path() / "target", drawings / "OrphanWithLink" / "inner");

  // "Open" is spared by name, "Saving" because "Saving_bak" carries a marker naming it, and
  // "Stray" is removed because "Stray_bak" has no marker; every link, broken or not, goes, as does
  // "OrphanWithLink" with its inner link.
  catalogue.cleanupOrphanedDrawings({"Open"});

  EXPECT_EQ(entries(), (std::vector<std::string>{"Open", "Project", "Saving", "Saving_bak", "Stray_bak"}));
  EXPECT_EQ(testing::snapshot(outside.path()),
            (std::map<std::string, std::string>{
                {"keep.txt", "outside"}, {"target/", ""}, {"target/keep.png", "outside"}}));
  EXPECT_TRUE(fs::exists(drawings / "Project" / "layers.txt"));

  // With the editor closed and the save settled, the leftovers go.
  fs::remove_all(drawings / "Saving_bak");
  // With no open names and the marked twin gone, "Open" and "Saving" no longer have anything
  // sparing them and are removed.
  catalogue.cleanupOrphanedDrawings();
  EXPECT_EQ(entries(), (std::vector<std::string>{"Project", "Stray_bak"}));
}

TEST_F(CatalogueTest, CleanupKeepsTheOpenProjectsBackupAndIgnoresAMissingFolder) {
  catalogue.cleanupOrphanedDrawings({"Open"});  // no "drawings" yet: nothing happens
  folderWithPictureOnly("Open_bak");
  folderWithPictureOnly("Other_bak");
  // "Open_bak" survives because its name is the open project's plus "_bak", even without a layer
  // list or marker; "Other_bak" has neither and goes.
  catalogue.cleanupOrphanedDrawings({"Open"});
  EXPECT_EQ(entries(), std::vector<std::string>{"Open_bak"});
}

// The gallery lists a folder only when the editor will open it: the same name rule and a layer
// list that reads. A "_bak" name that our save did not mark is a project like any other.
TEST_F(CatalogueTest, EveryListedFolderOpens) {
  // A real project, saved once from a canvas with one added layer and copied under each row's
  // name, so only the name decides whether it is listed.
  testing::CanvasFixture canvas;
  canvas.stack.addNewLayer();
  const fs::path made = home.path() / "made";
  ASSERT_TRUE(saveDrawingToDirectory(canvas.stack, made, FlatCopy::No, std::nullopt));
  const struct {
    std::string name;
    bool listed;
  } rows[] = {
      {"6B1F3C7E-0D2A-4E55-9B8C-1A2B3C4D5E6F", true},
      {"Caf\xC3\xA9 Flyer", true},
      {"Summer_bak", true},  // copied from elsewhere, with no "Summer" beside it
      {std::string(200, 'y'), true},
      {std::string(201, 'x'), false},
      {".hidden", false},
  };
  fs::create_directories(drawings);
  for (const auto& row : rows) fs::copy(made, drawings / row.name, fs::copy_options::recursive);

  std::set<std::string> listed;
  for (const fs::path& folder : catalogue.populateDrawings()) {
    const std::string name = folder.filename().string();
    listed.insert(name);
    // Each listed folder also passes the editor's name check and loads, so the gallery never
    // offers something the editor refuses.
    EXPECT_TRUE(isProjectFolderName(name)) << name;  // the editor's check of the identifier
    testing::CanvasFixture opened;
    EXPECT_TRUE(loadDrawingLayers(opened.stack, folder)) << name;
  }
  for (const auto& row : rows) EXPECT_EQ(listed.contains(row.name), row.listed) << row.name;
  // Not listed is not removed: the cleanup only takes entries without a layer list.
  catalogue.cleanupOrphanedDrawings();
  // All six copies have a layer list, so cleanup keeps even the two names that are not listed.
  EXPECT_EQ(entries().size(), std::size(rows));
}

// A listing that must not write (a running window may be saving) settles nothing and does not
// show the backup of a save under way; the usual listing then settles it.
TEST_F(CatalogueTest, ALookOnlyListingLeavesSavesAlone) {
  // "P" is newer than its marked backup "P_bak", as after a save that finished; "Q" holds a marker
  // inside itself.
  project("P", 2);
  project("P_bak", 1);
  writeText(drawings / "P_bak" / kSaveBackupMarker, "P");
  project("Q", 0);
  writeText(drawings / "Q" / kSaveBackupMarker, "Q");  // left by a save cut short before its rename
  const auto before = testing::snapshot(drawings);

  // The look-only listing hides "P_bak" and leaves every file as it was, marker files included.
  std::vector<fs::path> looked = catalogue.populateDrawings(SaveRecovery::LeaveAlone);
  EXPECT_EQ(looked, (std::vector<fs::path>{drawings / "P", drawings / "Q"}));
  EXPECT_EQ(describeDrawings(catalogue, SaveRecovery::LeaveAlone).size(), 2u);
  EXPECT_EQ(testing::snapshot(drawings), before);

  // The default listing returns the same projects but now removes "P_bak" and Q's stray marker.
  EXPECT_EQ(catalogue.populateDrawings(), looked);
  EXPECT_EQ(entries(), (std::vector<std::string>{"P", "Q"}));
  EXPECT_FALSE(fs::exists(drawings / "Q" / kSaveBackupMarker));
}

// Resources with a root project, both device subfolders, and one project in each.
class PremadeTest : public CatalogueTest {
 protected:
  testing::TempDir resources;
  fs::path premade = resources.path() / "Premade Templates";

  // Each of the four folders gets a layer list and a title, so every one of them counts as a
  // project once copied.
  void SetUp() override {
    for (const char* folder : {"Root Flyer", "Desktop/Desk Flyer", "iPhone 6/Six Flyer", "iPhone 6+/Plus Flyer"}) {
      fs::create_directories(premade / folder);
      writeText(premade / folder / "layers.txt", folder);
      writeText(premade / folder / "title.txt", "Title");
    }
  }
};

TEST_F(PremadeTest, CopiesFromTheDeviceSubfolder) {
  struct Row {
    const char* what;
    Screen screen;
    std::vector<std::string> copied;
  };
  // Copying the root takes every item in it, the device subfolders as well as the root project,
  // which is why their names appear here.
  const std::vector<std::string> root{"Desktop", "Root Flyer", "iPhone 6", "iPhone 6+"};
  const std::vector<std::string> desk{"Desk Flyer"};
  const std::vector<std::string> six{"Six Flyer"};
  const std::vector<std::string> plus{"Plus Flyer"};
  // The set laid out for the screen's scale: "iPhone 6" is the 2× set, the others are 3×.
  const Row rows[] = {
      {"812 high, 3x", *Screen::profile("iphonex"), root},
      {"896 high, 2x", *Screen::profile("iphone11"), six},
      {"896 high, 3x", Screen{"", {414, 896}, 3, {1242, 2688}, Idiom::Phone}, root},
      {"667 high", *Screen::profile("iphone6"), six},
      {"568 high", *Screen::profile("iphone5"), six},
      {"480 high", Screen{"", {320, 480}, 2, {640, 960}, Idiom::Phone}, six},
      {"736 high", *Screen::profile("iphone6plus"), plus},
      {"small tablet", *Screen::profile("ipad"), six},
      {"large tablet", *Screen::profile("ipadpro129"), six},
      {"no idiom, tablet sized, 2x", Screen{"", {1024, 1366}, 2, {2048, 2732}, Idiom::Unspecified}, six},
      {"desktop window, 1x", Screen{"", {1280, 800}, 1, {1280, 800}, Idiom::Unspecified}, desk},
      {"desktop window, 1.25x", Screen{"", {1024, 640}, 1.25, {1280, 800}, Idiom::Unspecified}, desk},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Clearing the drawings folder before each row makes entries() show only what that row's copy
    // produced.
    fs::remove_all(drawings);
    PremadeCopyReport report = catalogue.copyPremadeTemplatesDirectory(resources.path(), "Premade Templates", row.screen);
    std::vector<std::string> expected = row.copied;
    // entries() sorts its names, so the expected list is sorted to compare with both the report
    // and the folder.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(report.copied, expected);
    EXPECT_EQ(entries(), expected);
  }
  // Items of the root folder that are not projects are left for the orphan cleanup.
  fs::remove_all(drawings);
  // The device subfolders copied from the root have no layers.txt at their top, so the cleanup
  // removes them and leaves only the root project, byte for byte as in the resources.
  catalogue.copyPremadeTemplatesDirectory(resources.path(), "Premade Templates", *Screen::profile("iphonex"));
  catalogue.cleanupOrphanedDrawings();
  EXPECT_EQ(listedNames(), std::vector<std::string>{"Root Flyer"});
  EXPECT_EQ(testing::snapshot(drawings / "Root Flyer"), testing::snapshot(premade / "Root Flyer"));
}

TEST_F(PremadeTest, SkipsNamesAlreadyThereAndLogs) {
  project("Six Flyer");
  // The user's project shares a name with a template; its content must come through the copy
  // unchanged.
  writeText(drawings / "Six Flyer" / "layers.txt", "the user's own");
  fs::create_directories(premade / "iPhone 6" / "Second");
  writeText(premade / "iPhone 6" / "Second" / "layers.txt", "second");

  LogCapture log;
  PremadeCopyReport report = catalogue.copyPremadeTemplatesDirectory(resources.path(), "Premade Templates",
                                                                     *Screen::profile("iphone6"));
  EXPECT_EQ(report.source, premade / "iPhone 6");
  EXPECT_EQ(report.copied, std::vector<std::string>{"Second"});
  EXPECT_EQ(report.skipped, std::vector<std::string>{"Six Flyer"});
  // Two log lines are expected: one because the drawings folder already exists, one for the
  // skipped project folder.
  EXPECT_TRUE(log.contains("Directory exists! " + drawings.string()));
  EXPECT_TRUE(log.contains("File exists: " + (drawings / "Six Flyer").string()));
  EXPECT_EQ(testing::snapshot(drawings / "Six Flyer").at("layers.txt"), "the user's own");
}

// Copies keep their author's save dates, so the premade projects list in the order they were made
// rather than in the order the copy happened to take.
TEST_F(PremadeTest, CopiesKeepTheirSaveDates) {
  fs::create_directories(premade / "iPhone 6" / "Made Later");
  writeText(premade / "iPhone 6" / "Made Later" / "layers.txt", "later");
  // The template made later is given a date 5 seconds after the other, so it lists first; the copy
  // keeps the epoch date exactly.
  fs::last_write_time(premade / "iPhone 6" / "Six Flyer" / "layers.txt", epoch);
  fs::last_write_time(premade / "iPhone 6" / "Made Later" / "layers.txt", epoch + std::chrono::seconds(5));
  catalogue.copyPremadeTemplatesDirectory(resources.path(), "Premade Templates", *Screen::profile("iphone6"));
  EXPECT_EQ(listedNames(), (std::vector<std::string>{"Made Later", "Six Flyer"}));
  EXPECT_EQ(fs::last_write_time(drawings / "Six Flyer" / "layers.txt"), epoch);
}

TEST_F(PremadeTest, CopiesOnlyOnceEvenAfterTheUserDeletedThem) {
  const fs::path preferences = home.path() / "preferences.plist";
  const Screen phone = *Screen::profile("iphone6");
  {
    UserDefaults defaults(preferences);
    std::optional<PremadeCopyReport> first = catalogue.copyPremadeTemplatesOnce(defaults, resources.path(), phone);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->copied, std::vector<std::string>{"Six Flyer"});
  }
  fs::remove_all(drawings / "Six Flyer");

  UserDefaults relaunched(preferences);  // stored at once, without anyone else synchronising
  EXPECT_TRUE(relaunched.boolForKey("CopyPremadeDesignsOneTime"));
  // Returns no report the second time, even though the copied project was deleted, and copies
  // nothing.
  EXPECT_FALSE(catalogue.copyPremadeTemplatesOnce(relaunched, resources.path(), phone));
  EXPECT_TRUE(entries().empty());
}

TEST(ProjectSizes, FieldIsLimitedWhileEdited) {
  // Values above 3500 become "3500"; leading zeros, empty text, negative and small values pass
  // unchanged, so the field rule only caps.
  const std::pair<const char*, const char*> rows[] = {
      {"3500", "3500"}, {"3499", "3499"}, {"12345", "3500"}, {"99999", "3500"}, {"3600", "3500"},
      {"0042", "0042"}, {"", ""},         {"20", "20"},      {"-1", "-1"},
  };
  for (auto [typed, shown] : rows) EXPECT_EQ(limitProjectSizeField(typed), shown) << typed;
}

TEST(ProjectSizes, CreateInThisSizeUsesDefaultsAndRefusesSmallSides) {
  const Size defaults{750, 1246};
  struct Row {
    const char* width;
    const char* height;
    std::optional<Size> size;
    int customWidth;
  };
  // An empty or zero width with an empty height gives the defaults; a side below 200 is refused,
  // 200 is accepted; a width over 3500 is capped even when the text skipped the field rule;
  // customWidth echoes the width as parsed, 0 when empty.
  const Row rows[] = {
      {"", "", Size{750, 1246}, 0},
      {"0", "", Size{750, 1246}, 0},
      {"150", "500", std::nullopt, 150},
      {"", "150", std::nullopt, 0},
      {"199", "800", std::nullopt, 199},
      {"200", "200", Size{200, 200}, 200},
      {"3500", "2000", Size{3500, 2000}, 3500},
      {"99999", "300", Size{3500, 300}, 3500},  // text that never went through the field rule
      {"-5", "300", std::nullopt, -5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.width) + " x " + row.height);
    CustomSizeDecision made = resolveCustomProjectSize(row.width, row.height, defaults);
    EXPECT_EQ(made.size, row.size);
    EXPECT_EQ(made.customWidth, row.customWidth);
  }
}

TEST(ProjectSizes, DefaultCustomSizeIsTheScreenLessItsTopBar) {
  // Width is the screen's point width times its scale, height the point height less the top bar,
  // times the scale; with scale 2.61, 375 × 2.61 = 978.75 gives 978 and 623 × 2.61 = 1626.03 gives
  // 1626, so fractions are dropped.
  const std::pair<Screen, Size> rows[] = {
      {*Screen::profile("iphone5"), {640, 1048}},      // (568 − 44) × 2
      {*Screen::profile("iphone6"), {750, 1246}},      // (667 − 44) × 2
      {*Screen::profile("iphone6plus"), {1242, 2076}},  // (736 − 44) × 3
      {*Screen::profile("iphonex"), {1125, 2214}},     // (812 − 74) × 3
      {*Screen::profile("iphone11"), {828, 1644}},     // (896 − 74) × 2
      {*Screen::profile("ipad"), {1536, 1960}},        // (1024 − 44) × 2
      {*Screen::profile("ipadpro129"), {2048, 2604}},  // (1366 − 64) × 2
      {Screen{"780", {360, 780}, 3, {1080, 2340}, Idiom::Phone}, {1080, 2118}},
      {Screen{"odd scale", {375, 667}, 2.61, {979, 1741}, Idiom::Phone}, {978, 1626}},
  };
  for (const auto& [screen, size] : rows) EXPECT_EQ(defaultCustomProjectSize(screen), size) << screen.name;
  EXPECT_EQ(kProjectSizeFlyerPortrait, (Size{816, 1056}));
}

// Four bytes, most significant first, as PNG stores lengths, sizes and checksums.
std::string be32(uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// A chunk is its data length, then type and data, then the CRC-32 that PNG uses, computed bit by
// bit over type and data only.
std::string pngChunk(const std::string& type, const std::string& data) {
  const std::string body = type + data;
  uint32_t crc = 0xFFFFFFFF;
  for (unsigned char c : body) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return be32(uint32_t(data.size())) + body + be32(~crc);
}

// A PNG that declares `width` × `height` and holds no pixel data.
std::string pngHeader(uint32_t width, uint32_t height) {
  // The signature, a 13-byte header chunk, an empty data chunk and an end chunk.
  return "\x89PNG\r\n\x1A\n" + pngChunk("IHDR", be32(width) + be32(height) + std::string{8, 6, 0, 0, 0}) +
         pngChunk("IDAT", "") + pngChunk("IEND", "");
}

TEST(ProjectSizes, ProjectPixelSizeComesFromFlatPng) {
  testing::TempDir dir;
  ASSERT_TRUE(Image::filled(30, 20, Color::white(1), 2).writeFile(dir.path() / "flat.png", ImageFormat::Png));
  EXPECT_EQ(projectPixelSize(dir.path()), (Size{30, 20}));

  const std::pair<const char*, std::string> broken[] = {
      {"garbage", "not a picture"},
      {"empty", ""},
      {"more pixels than any canvas", pngHeader(12000, 4500)},
  };
  for (const auto& [what, bytes] : broken) {
    writeText(dir.path() / "flat.png", bytes);
    EXPECT_EQ(projectPixelSize(dir.path()), (Size{0, 0})) << what;
  }
  writeText(dir.path() / "flat.png", pngHeader(1080, 1920));
  // The data chunk is empty, yet the size comes back, so only the header is read.
  EXPECT_EQ(projectPixelSize(dir.path()), (Size{1080, 1920})) << "the header alone gives the size";
  // A folder with no flat.png also gives 0 × 0, not an error.
  EXPECT_EQ(projectPixelSize(dir.path() / "missing"), (Size{0, 0}));
}

TEST_F(CatalogueTest, DescribesEachProjectWithSizeTitleAndDate) {
  const fs::path older = project("Older", 0);
  const fs::path newer = project("Newer", 60);
  ASSERT_TRUE(Image::filled(816, 1056, Color::white(1)).writeFile(newer / "flat.png", ImageFormat::Png));
  writeText(newer / "title.txt", "Summer \"Fair\"");

  // Newest first: "Newer" has a flat picture and a title, "Older" has neither, so its size is 0 ×
  // 0 and its title is empty.
  const std::vector<CatalogueEntry> entries = describeDrawings(catalogue);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].id, "Newer");
  EXPECT_EQ(entries[0].pixelSize, (Size{816, 1056}));
  EXPECT_EQ(entries[0].title, "Summer \"Fair\"");
  EXPECT_EQ(entries[0].modified, epoch + std::chrono::seconds(60));
  EXPECT_EQ(entries[1].folder, older);
  EXPECT_EQ(entries[1].pixelSize, (Size{0, 0}));
  EXPECT_FALSE(entries[1].title);

  const auto date = std::chrono::file_clock::from_sys(std::chrono::sys_days{std::chrono::December / 13 / 2026} +
                                                      std::chrono::hours(21) + std::chrono::minutes(4) +
                                                      std::chrono::milliseconds(5900));
  // 5900 milliseconds shows as second 05, so the fraction is dropped rather than rounded; the text
  // is in UTC with a Z suffix.
  EXPECT_EQ(formatModificationDate(date), "2026-12-13T21:04:05Z");
}

}  // namespace
}  // namespace quorlith
