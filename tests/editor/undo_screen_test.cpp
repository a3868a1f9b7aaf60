// Undo and redo must leave the canvas showing what the model holds: after any run of placements,
// deletions, moves, undos and redos, the screen, the saved "flat.png" and the project opened
// again show the same layers in the same places.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/project_store.h"
#include "platform/render/renderer.h"
#include "tests/editor/editor_fixture.h"

namespace quorlith::testing {
namespace {

// Two photos on the 540-point canvas: a red square that fills it, placed first, and a narrow blue
// one (180 × 540 once fitted) in front of it. The square shows on both sides of the narrow one,
// where a tap selects it. Moves go 30 points at a time, so photo edges stay on multiples of 30
// and the probes (15 points off every multiple) never sit on an edge.
enum class Photo { Square, Narrow };
enum class Act { Place, Delete, Move, Undo, Redo };
struct Step {
  Act act;
  Photo photo = Photo::Square;
};
constexpr double kMove = 30;
const Color kSquareColor = Color::fromRGB(0xCC3333);
const Color kNarrowColor = Color::fromRGB(0x3366CC);

struct UndoScreen : ::testing::Test {
  EditorFixture f;
  std::map<Photo, std::shared_ptr<ImageView>> photos;

  LayerStack& stack() { return f.editor->layerStack(); }

  // A point only this photo covers, and the way it moves.
  Point ownPoint(Photo photo) {
    const Point c = photos.at(photo)->center();
    return photo == Photo::Square ? Point{c.x - 200, c.y} : c;
  }
  Point moveOf(Photo photo) const { return photo == Photo::Square ? Point{0, kMove} : Point{kMove, 0}; }

  void select(Photo photo) {
    const auto& view = photos.at(photo);
    ASSERT_EQ(view->superview(), f.editor->layerContainerView) << "only a photo on the canvas can be tapped";
    f.fingers->tap(f.onScreen(ownPoint(photo)));
    f.queue.advance(0.3);
    ASSERT_EQ(stack().activeImageView(), view);
  }

  void run(const Step& step) {
    switch (step.act) {
      case Act::Place:
        if (step.photo == Photo::Square)
          f.placePhoto(300, 300, kSquareColor);
        else
          f.placePhoto(100, 300, kNarrowColor);
        photos[step.photo] = stack().activeImageView();
        break;
      case Act::Delete:
        select(step.photo);
        f.call("resizeDeleteButtonPressed");
        break;
      case Act::Move: {
        select(step.photo);
        const Point from = ownPoint(step.photo);
        f.fingers->drag(f.onScreen(from), f.onScreen(from + moveOf(step.photo)));
        break;
      }
      case Act::Undo: f.call("undoNew"); break;
      case Act::Redo: f.call("redoNew"); break;
    }
    f.queue.advance(0.5);
  }

  // Which photo shows at each probe of a 18 × 18 grid over the canvas: 'S', 'N' or '.'.
  static std::string shades(const std::function<Color(Point)>& colorAtCanvasPoint, double side) {
    std::string seen;
    for (int row = 0; row < 18; ++row)
      for (int column = 0; column < 18; ++column) {
        const Color c = colorAtCanvasPoint({side * (column + 0.5) / 18, side * (row + 0.5) / 18});
        auto near = [&](const Color& want) {
          return c.alpha > 0.9 && std::abs(c.red - want.red) < 0.05 && std::abs(c.green - want.green) < 0.05 &&
                 std::abs(c.blue - want.blue) < 0.05;
        };
        seen += near(kSquareColor) ? 'S' : near(kNarrowColor) ? 'N' : '.';
      }
    return seen;
  }

  std::string screenShades() {
    const Image screen = renderView(*f.editor->view(), 1);
    return shades(
        [&](Point p) {
          const Point at = f.onScreen(p);
          return screen.colorAt(static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y)));
        },
        f.editor->layerContainerView->bounds().width());
  }

  static std::string pictureShades(const Image& canvas, double side) {
    const double perPoint = canvas.pixelWidth() / side;
    return shades(
        [&](Point p) {
          return canvas.colorAt(static_cast<int>(std::floor(p.x * perPoint)),
                                static_cast<int>(std::floor(p.y * perPoint)));
        },
        side);
  }

  // The frames of the layers whose pictures lie on the canvas, by layer identifier.
  std::map<std::string, Rect> framesOnCanvas() {
    std::map<std::string, Rect> frames;
    const auto& canvas = f.editor->layerContainerView;
    for (const auto& layer : stack().layers) {
      const auto& view = layer->imageView;
      if (!view || !view->hasImage() || view->superview() != canvas || view->isHidden()) continue;
      if (!view->frame().intersects(canvas->bounds())) continue;
      frames[layer->layerID] = view->frame();
    }
    return frames;
  }

  // Every picture view away from the parking point is on the canvas.
  void expectNothingStrayed(const std::string& when) {
    for (const auto& layer : stack().layers) {
      if (!layer->imageView || layer->imageView->center() == LayerStack::kParkingPoint) continue;
      EXPECT_EQ(layer->imageView->superview(), f.editor->layerContainerView)
          << when << ": layer " << layer->layerID << " is back in the model but not on the canvas";
    }
  }
};

TEST_F(UndoScreen, TheScreenTheFlatPictureAndTheReopenedProjectAgree) {
  using enum Act;
  const struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"a delete taken back after moves and undos",
       {{Place, Photo::Square}, {Place, Photo::Narrow}, {Delete, Photo::Narrow}, {Move, Photo::Square}, {Undo},
        {Move, Photo::Square}, {Undo}, {Undo}}},
      {"the same, redone and undone again",
       {{Place, Photo::Square}, {Place, Photo::Narrow}, {Delete, Photo::Narrow}, {Move, Photo::Square}, {Undo},
        {Move, Photo::Square}, {Undo}, {Undo}, {Redo}, {Undo}}},
      {"a placement undone, then a move clears it for good",
       {{Place, Photo::Square}, {Place, Photo::Narrow}, {Undo}, {Move, Photo::Square}, {Undo}, {Undo}, {Redo}, {Redo}}},
      {"a delete undone, a move, then the placement undone and redone",
       {{Place, Photo::Square}, {Place, Photo::Narrow}, {Delete, Photo::Narrow}, {Undo}, {Move, Photo::Square}, {Undo},
        {Undo}, {Redo}}},
      {"the rear photo deleted and taken back after moves: it returns behind the front one",
       {{Place, Photo::Square}, {Place, Photo::Narrow}, {Delete, Photo::Square}, {Move, Photo::Narrow}, {Undo},
        {Move, Photo::Narrow}, {Undo}, {Undo}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    photos.clear();
    f.open();
    ASSERT_EQ(f.editor->layerContainerView->bounds().width(), 540);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      run(c.steps[i]);
      if (::testing::Test::HasFatalFailure()) return;
      expectNothingStrayed("after step " + std::to_string(i + 1));
    }
    const double side = f.editor->layerContainerView->bounds().width();
    const std::map<std::string, Rect> shown = framesOnCanvas();
    const std::string onScreen = screenShades();
    const std::string id = f.editor->drawingID;

    f.call("saveMenuActionSave");
    f.queue.advance(1.5);
    ASSERT_EQ(f.gallery.calls, std::vector<std::string>{"save"});
    Result<Image> flat = Image::decodeFile(photoDirectory(id) / "flat.png");
    ASSERT_TRUE(flat) << flat.error().message;
    EXPECT_EQ(pictureShades(*flat, side), onScreen) << "flat.png shows what the screen showed";

    f.gallery.calls.clear();
    f.open({1080, 1080}, id);
    f.queue.advance(2.5);
    const std::map<std::string, Rect> reopened = framesOnCanvas();
    ASSERT_EQ(reopened.size(), shown.size()) << "the reopened project shows as many photos as the screen did";
    for (const auto& [layerID, frame] : shown) {
      ASSERT_TRUE(reopened.contains(layerID)) << layerID;
      EXPECT_NEAR(reopened.at(layerID).minX(), frame.minX(), 0.01);
      EXPECT_NEAR(reopened.at(layerID).minY(), frame.minY(), 0.01);
      EXPECT_NEAR(reopened.at(layerID).width(), frame.width(), 0.01);
      EXPECT_NEAR(reopened.at(layerID).height(), frame.height(), 0.01);
    }
    EXPECT_EQ(screenShades(), onScreen) << "the reopened project looks as the screen did";
    f.editor.reset();
  }
}

}  // namespace
}  // namespace quorlith::testing
