// Three styled texts made with the text tool as a person makes them, saved, reopened in a new
// editor and saved again: every label comes back as it was saved and the reopened canvas draws
// the saved flat picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/label_state.h"
#include "core/project_store.h"
#include "tests/editor/editor_fixture.h"
#include "text/sticker_label_view.h"
#include "text/text_tool.h"

namespace quorlith {
namespace {

using testing::EditorFixture;

// Looked at by eye: QUORLITH_KEEP_RENDERS=folder keeps the reopened canvas as a PNG.
void keep(const Image& image, const char* name) {
  if (const char* folder = std::getenv("QUORLITH_KEEP_RENDERS")) {
    (void)image.writeFile(std::filesystem::path(folder) / name, ImageFormat::Png);
  }
}

// Pixels that differ at all between two pictures of the same size.
int differingPixels(const Image& a, const Image& b) {
  int differing = 0;
  for (int y = 0; y < a.pixelHeight(); ++y)
    for (int x = 0; x < a.pixelWidth(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
  return differing;
}

struct StyledTextsRoundTrip : ::testing::Test {
  EditorFixture f;

  // The editor as the app opens it: the text subsystem makes the labels of a reopened project
  // and the text panel.
  void open(std::optional<std::string> drawingID = std::nullopt) {
    EditorServices services{f.queue, f.screen, f.defaults, f.presenters.presenters(), f.files,
                            &stickerLabelViewFactory(), &textToolFactory()};
    f.editor = std::make_unique<MVDrawingViewController>(services, std::move(drawingID), f.gallery);
    f.editor->viewDidLoad();
    f.editor->viewWillAppear();
    f.router = std::make_unique<GestureRouter>(f.queue, f.editor->view());
    f.fingers = std::make_unique<TouchInjector>(*f.router);
    f.queue.advance(1);
  }

  void SetUp() override {
    open();
    f.call("showEmojiTextTool");
    f.queue.advance(1);
  }

  void act(const std::string& action, const std::string& argument) {
    ASSERT_TRUE(f.editor->actions().call(action, {argument})) << action << " " << argument;
  }
  void settle() { f.queue.advance(1); }

  // A new text typed in the title segment with its face, alignment, colour and opacity; the
  // keyboard's Done ends typing, and the label is moved to `center` as a drag would leave it.
  std::shared_ptr<StickerLabelBase> addText(const std::string& words, const std::string& face,
                                            const std::string& alignAction, const std::string& colorCell,
                                            const std::string& opacityPercent, Point center) {
    f.call("textButtonAddAction");
    settle();
    auto label = f.editor->layerStack().currentlyEditingLabel;
    EXPECT_TRUE(label);
    if (!label) return nullptr;
    label->setText(words);
    act("fontWheel:didSelectFont:", face);
    f.call(alignAction);
    act("didSelectColorAtIndex:index:color:", colorCell);
    act("stepperValueChanged:", opacityPercent);
    f.call("setUpResizeButtonsAndView:");
    settle();
    f.fingers->drag(f.onScreen(label->center()), f.onScreen(center));
    settle();
    return label;
  }

  std::vector<LabelStateRecord> records() {
    std::vector<LabelStateRecord> out;
    for (const auto& label : f.editor->layerStack().labels) out.push_back(labelStateOf(*label));
    return out;
  }

  std::filesystem::path save() {
    f.editor->layerStack().didUserMakeChanges = true;  // the reopened project is written even untouched
    f.call("saveMenuActionSave");
    f.queue.advance(2);
    return drawingsDirectory() / f.editor->drawingID;
  }

  Image savedFlat(const std::filesystem::path& folder) {
    auto flat = Image::decodeFile(folder / "flat.png");
    EXPECT_TRUE(flat) << (flat ? "" : flat.error().message);
    return flat ? *flat : Image();
  }
};

TEST_F(StyledTextsRoundTrip, ThreeStyledTextsReopenAndSaveAgainAsTheyWere) {
  // Outlined with a shadow, left aligned, a little faded.
  auto outlined = addText("Grand Sale", "Georgia", "setTextAlignLeft:", "41", "85", {300, 110});
  ASSERT_TRUE(outlined);
  f.call("seUpforStrokeEditing");
  settle();
  act("didSelectColorAtIndex:index:color:", "3");
  act("sizeSliderChanged:", "4");
  f.call("seUpForShadowEditing");
  settle();
  act("didSelectColorAtIndex:index:color:", "12");
  act("sizeSliderChanged:", "3");
  act("offsetWidthSliderChanged:", "6");
  act("offsetHeightSliderChanged:", "-5");
  f.call("seUpforTitleEditing");
  settle();

  // Double underlined, right aligned, rotated the way a rotation gesture leaves it.
  auto underlined = addText("Friday 8 pm", "Liberation Sans", "setTextAlignRight:", "20", "70", {240, 260});
  ASSERT_TRUE(underlined);
  // New texts take the last outline; this one has none.
  f.call("seUpforStrokeEditing");
  settle();
  act("sizeSliderChanged:", "0");
  f.call("setUnderlineStyleDouble");
  f.call("seUpforTitleEditing");
  settle();
  f.fingers->rotate(f.onScreen(underlined->center()), 60, 0.3);
  settle();

  // A script face, centred, half faded.
  auto script = addText("You are invited", "Dancing Script", "setTextAlignCenter:", "30", "55", {270, 420});
  ASSERT_TRUE(script);
  f.call("seUpforStrokeEditing");
  settle();
  f.call("setUnderlineStyleNone");
  f.call("seUpforTitleEditing");
  settle();

  // The styling landed where the user put it, so the round trip below carries something.
  ASSERT_EQ(f.editor->layerStack().labels.size(), 3u);
  const auto first = labelStateOf(*outlined), second = labelStateOf(*underlined), third = labelStateOf(*script);
  EXPECT_EQ(first.strokeSize, -4);
  EXPECT_TRUE(first.strokeColor);
  EXPECT_GT(first.shadowOpacity, 0);
  EXPECT_EQ(first.shadowOffset, (Size{6, -5}));
  EXPECT_EQ(second.strokeSize, 0);
  EXPECT_EQ(second.underlineStyle, 9);  // the stored code of a double underline
  EXPECT_NEAR(std::atan2(second.viewTransform.b, second.viewTransform.a), 0.3, 0.02);
  EXPECT_EQ(third.fontName, "Dancing Script");
  EXPECT_EQ(third.underlineStyle, 0);
  EXPECT_EQ((std::vector<int>{first.textAlignment, second.textAlignment, third.textAlignment}), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ((std::vector<double>{first.textAlpha, second.textAlpha, third.textAlpha}), (std::vector<double>{0.85, 0.7, 0.55}));

  const auto folder = save();
  const std::string id = f.editor->drawingID;
  const auto saved = records();
  const Image firstFlat = savedFlat(folder);
  ASSERT_FALSE(firstFlat.isNull());
  keep(firstFlat, "styled_texts_saved.png");
  f.editor.reset();

  open(id);
  ASSERT_EQ(f.editor->layerStack().labels.size(), 3u);
  const auto reopened = records();
  for (std::size_t i = 0; i < saved.size(); ++i) EXPECT_TRUE(reopened[i] == saved[i]) << "label " << i;

  const Image drawn = flattenDrawing(f.editor->layerStack());
  keep(drawn, "styled_texts_reopened.png");
  ASSERT_EQ(drawn.pixelWidth(), firstFlat.pixelWidth());
  ASSERT_EQ(drawn.pixelHeight(), firstFlat.pixelHeight());
  EXPECT_EQ(differingPixels(drawn, firstFlat), 0);

  // Gone first, so the comparison below reads what the second save wrote.
  std::filesystem::remove(folder / "flat.png");
  save();
  const auto resaved = records();
  for (std::size_t i = 0; i < saved.size(); ++i) EXPECT_TRUE(resaved[i] == saved[i]) << "label " << i;
  EXPECT_EQ(differingPixels(savedFlat(folder), firstFlat), 0);
}

}  // namespace
}  // namespace quorlith
