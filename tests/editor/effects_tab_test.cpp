// The effects button's warnings: each case of "nothing to filter" names its reason, and none opens
// the screen.
#include <gtest/gtest.h>

#include "tests/editor/editor_fixture.h"

namespace quorlith {
namespace {

using testing::EditorFixture;

void expectWarning(EditorFixture& f, const std::string& title, const std::string& text) {
  const Alert* shown = f.presenters.alerts.visible();
  ASSERT_NE(shown, nullptr) << title;
  EXPECT_EQ(shown->kind, AlertKind::Styled);
  EXPECT_EQ(shown->appearance.look, StyledLook::Warning);
  EXPECT_EQ(shown->appearance.iconTint, Color::white(1));
  EXPECT_EQ(shown->title, title);
  EXPECT_EQ(shown->message, text);
  EXPECT_EQ(shown->buttonTitles(), std::vector<std::string>{"Ok"});
  // It stays until the user answers.
  f.queue.advance(30);
  EXPECT_EQ(f.presenters.alerts.visible(), shown);
  EXPECT_TRUE(f.presenters.alerts.press("Ok"));
}

TEST(EffectsButton, WarnsWhenThereIsNothingToFilter) {
  // A new, empty project.
  {
    EditorFixture f;
    f.open();
    f.call("showEfxMenu:");
    expectWarning(f, "Empty Project", "You can't apply effects to empty project. Add some design to apply effects");
  }
  // A stored project whose front layer is empty, before any change.
  {
    EditorFixture f;
    f.open();
    f.placePhoto();
    f.editor->layerStack().addNewLayer();
    f.call("saveMenuActionSave");
    f.queue.advance(1.5);
    const std::string id = f.editor->drawingID;
    f.editor.reset();
    f.open({1080, 1080}, id);
    ASSERT_FALSE(f.editor->layerStack().activeLayer()->hasPicture());
    f.call("showEfxMenu:");
    expectWarning(f, "Empty Layer", "You can't apply effects to empty layer.");
  }
  // A text layer, active after an edit.
  {
    EditorFixture f;
    f.open();
    f.placePhoto();
    f.editor->layerStack().addTextLayer(nullptr);
    f.call("showEfxMenu:");
    expectWarning(f, "Text Layer", "You can't add effects to text layer. Select diffrent layer and try again");
  }
  // An empty layer after an edit.
  {
    EditorFixture f;
    f.open();
    f.placePhoto();
    f.editor->layerStack().addNewLayer();
    f.call("showEfxMenu:");
    expectWarning(f, "Empty Layer", "You can't apply effects to current layer. Select diffrent layer and try again");
  }
}

TEST(EffectsButton, WarnsAboutADeletedLayer) {
  EditorFixture f;
  f.open();
  f.placePhoto(200, 100);
  f.placePhoto(100, 200, Color::fromRGB(0xCC3300));  // the panels reuse nothing: a second layer
  f.editor->layerStack().addNewLayer();
  f.placePhoto(120, 120, Color::fromRGB(0x33CC00));
  ASSERT_GE(f.editor->layerStack().layers.size(), 2u);
  f.call("resizeDeleteButtonPressed");
  f.queue.advance(1);
  ASSERT_EQ(f.editor->layerStack().activeImageView()->center(), LayerStack::kParkingPoint);
  f.call("showEfxMenu:");
  expectWarning(f, "Empty Layer", "You can't apply effects to deleted layer, select diffrent layer and try again");
}

}  // namespace
}  // namespace quorlith
