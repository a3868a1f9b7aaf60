// A label's text is capped: a long one read from a project is cut, and text set on a label stops
// at the cap. bench_text measures that cutting a long text stays cheap.
#include <gtest/gtest.h>

#include "core/label_state.h"
#include "core/project_files.h"
#include "editor/kept_sticker_label.h"
#include "platform/archive/keyed_archiver.h"
#include "tests/core/project_test_support.h"
#include "tests/editor/editor_fixture.h"

namespace quorlith::testing {
namespace {

namespace fs = std::filesystem;

TEST(LongLabelText, AStoredProjectWithAHugeLabelOpensAndSavesWithTheTextCut) {
  EditorFixture f;
  const fs::path folder = drawingsDirectory() / "long-label-project";
  fs::create_directories(drawingsDirectory());
  fs::copy(fixture("projects/phone-project"), folder, fs::copy_options::recursive);
  const std::string textLayer = "5E8D4C1B-7A2F-4B3E-9D6C-0F1E2D3C4B5A";
  LoadNotes notes;
  const LabelStateRecord base;
  auto stored = readLabelStateFile(folder, textLayer, base, notes);
  ASSERT_TRUE(stored && *stored);
  LabelStateRecord record = **stored;
  record.text = std::string(1 << 20, 'x');  // one unbreakable megabyte
  const std::vector<uint8_t> bytes = KeyedArchiver::archive(encodeLabelStateRecord(record));
  writeText(folder / labelFileName(textLayer), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));

  f.open({720, 720}, "long-label-project");
  f.queue.advance(2.5);
  f.call("resizeOKButtonPressed");  // counts as a change
  f.call("saveMenuActionSave");
  f.queue.advance(1.5);
  ASSERT_EQ(f.gallery.calls, std::vector<std::string>{"save"});
  auto saved = readLabelStateFile(folder, textLayer, base, notes);
  ASSERT_TRUE(saved && *saved);
  EXPECT_EQ((*saved)->text, std::string(kMaxLabelTextBytes, 'x'));
}

TEST(LongLabelText, TextSetOnALabelStopsAtTheCap) {
  auto label = KeptStickerLabel::make(Rect::make(0, 0, 200, 60));
  label->setText(std::string(kMaxLabelTextBytes + 10, 'y'));
  EXPECT_EQ(label->text().size(), kMaxLabelTextBytes);
  label->setText("Grand opening");
  EXPECT_EQ(label->text(), "Grand opening");
}

}  // namespace
}  // namespace quorlith::testing
