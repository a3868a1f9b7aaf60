/*
 * Builds a standalone scene: a titled dark root view, a square clipped canvas and a colour button
 * below it. Three pictures drawn in code are placed on the canvas, each turned and given drag,
 * pinch and twist gestures that act together. The button's action reaches the scene through a weak
 * pointer. It counts presses and cycles the canvas through a fixed list of colours.
 */
#include "cli/demo_scene.h"

#include <cmath>
#include <numbers>

#include "platform/gestures/pan_gesture_recognizer.h"
#include "platform/gestures/pinch_gesture_recognizer.h"
#include "platform/gestures/rotation_gesture_recognizer.h"
#include "platform/image/bitmap_context.h"

namespace quorlith::cli {
namespace {

// The canvas colours in cycle order; the first is shown before any press.
const Color kCanvasColours[] = {Color::fromRGB(0xFFF4E0), Color::fromRGB(0xE3F2FD), Color::fromRGB(0xF3E5F5),
                                Color::fromRGB(0xE8F5E9)};

// Twelve rays, one every 30 degrees, run from radius 40 to 76 around the centre (80, 80). A disc
// 90 across is drawn over their inner ends.
Image sunPicture(double scale) {
  BitmapContext context({160, 160}, scale, Opacity::Transparent);
  Path rays;
  for (int i = 0; i < 12; ++i) {
    double angle = i * std::numbers::pi / 6;
    rays.moveTo({80 + 40 * std::cos(angle), 80 + 40 * std::sin(angle)});
    rays.lineTo({80 + 76 * std::cos(angle), 80 + 76 * std::sin(angle)});
  }
  context.strokePath(rays, Color::fromRGB(0xFFB300), 8);
  Path disc;
  disc.addEllipse(Rect::make(35, 35, 90, 90));
  context.fillPath(disc, Color::fromRGB(0xFFCA28));
  return context.makeImage();
}

Image cardPicture(double scale) {
  BitmapContext context({200, 130}, scale, Opacity::Transparent);
  // The shadow is set only for the card's fill and cleared before the stripe, so the stripe casts
  // none.
  context.setShadow({0, 4}, 8, Color::black().withAlpha(0.35));
  Path card;
  card.addRoundedRect(Rect::make(10, 8, 180, 110), 18);
  context.fillPath(card, Color::fromRGB(0xE53935));
  context.clearShadow();
  Path stripe;
  stripe.addRect(Rect::make(10, 70, 180, 16));
  context.save();
  // Clipping to the card's rounded outline trims the stripe's ends to the card's corners.
  context.clipToPath(card);
  context.fillPath(stripe, Color::fromRGB(0xFFEBEE));
  context.restore();
  return context.makeImage();
}

Image starPicture(double scale) {
  BitmapContext context({150, 150}, scale, Opacity::Transparent);
  Path star;
  // Ten vertices alternate between radius 70 and 30, 36 degrees apart, starting straight up. This
  // gives a five-pointed star centred at (75, 78).
  for (int i = 0; i < 10; ++i) {
    double radius = i % 2 == 0 ? 70 : 30;
    double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    Point p{75 + radius * std::cos(angle), 78 + radius * std::sin(angle)};
    i == 0 ? star.moveTo(p) : star.lineTo(p);
  }
  star.close();
  context.fillPath(star, Color::fromRGB(0x3949AB));
  context.strokePath(star, Color::fromRGB(0x1A237E), 4);
  return context.makeImage();
}

// Drag, pinch and twist act on the picture together.
void makeMovable(const std::shared_ptr<ImageView>& picture) {
  std::weak_ptr<ImageView> weak = picture;
  auto pan = std::make_shared<PanGestureRecognizer>([weak](GestureRecognizer& g) {
    auto view = weak.lock();
    auto& pan = static_cast<PanGestureRecognizer&>(g);
    if (!view || !view->superview()) return;
    // The translation is applied and then reset to zero, so each callback moves the view only by
    // the change since the last one.
    Point step = pan.translationInView(view->superview().get());
    view->setCenter(view->center() + step);
    pan.setTranslation({0, 0}, view->superview().get());
  });
  auto pinch = std::make_shared<PinchGestureRecognizer>([weak](GestureRecognizer& g) {
    auto& pinch = static_cast<PinchGestureRecognizer&>(g);
    // Resetting the scale to 1 makes each callback's scale a step on top of the transform so far.
    // Two callbacks of 1.1 give 1.21 in all.
    if (auto view = weak.lock()) view->setTransform(view->transform().scaledBy(pinch.scale(), pinch.scale()));
    pinch.setScale(1);
  });
  auto rotate = std::make_shared<RotationGestureRecognizer>([weak](GestureRecognizer& g) {
    auto& rotate = static_cast<RotationGestureRecognizer&>(g);
    if (auto view = weak.lock()) view->setTransform(view->transform().rotatedBy(rotate.rotation()));
    rotate.setRotation(0);
  });
  // Letting every pair recognise together means a two-finger gesture can move, scale and turn the
  // picture at once.
  auto together = [](GestureRecognizer&, GestureRecognizer&) { return true; };
  for (auto recognizer : std::initializer_list<std::shared_ptr<GestureRecognizer>>{pan, pinch, rotate}) {
    recognizer->shouldRecognizeSimultaneously = together;
    picture->addGestureRecognizer(recognizer);
  }
}

}  // namespace

std::shared_ptr<DemoScene> makeDemoScene(const Screen& screen) {
  auto scene = std::make_shared<DemoScene>();
  const Size size = screen.bounds;
  scene->root = std::make_shared<View>(Rect{{0, 0}, size});
  scene->root->setBackgroundColor(Color::fromRGB(0x263238));
  scene->root->setName("root");

  scene->title = std::make_shared<Label>(Rect::make(0, 24, size.width, 40), "Quorlith");
  scene->title->setFont({"HelveticaNeue-Bold", 28});
  scene->title->setTextColor(Color::white(1));
  scene->title->setAlignment(LabelAlignment::Center);
  scene->root->addSubview(scene->title);

  // The canvas is square and fits the screen's width less margins and its height less the title
  // and button. On a 390 x 844 screen, side = min(366, 674) = 366, so the canvas sits at x 12.
  double side = std::min(size.width - 24, size.height - 170);
  scene->canvas = std::make_shared<View>(Rect::make((size.width - side) / 2, 76, side, side));
  scene->canvas->setBackgroundColor(kCanvasColours[0]);
  scene->canvas->setClipsToBounds(true);
  scene->canvas->setName("canvas");
  scene->root->addSubview(scene->canvas);

  // Centres are fractions of the canvas side, so the layout scales with the screen; each turn is
  // in radians.
  struct Placement {
    Image picture;
    Point center;
    double turn;
  } placements[] = {
      {cardPicture(screen.scale), {side * 0.35, side * 0.62}, -0.2},
      {sunPicture(screen.scale), {side * 0.7, side * 0.3}, 0},
      {starPicture(screen.scale), {side * 0.66, side * 0.72}, 0.3},
  };
  for (auto& placement : placements) {
    auto picture = std::make_shared<ImageView>(placement.picture);
    picture->setCenter(placement.center);
    picture->setTransform(AffineTransform::rotation(placement.turn));
    picture->setUserInteractionEnabled(true);  // pictures ignore touches unless told otherwise
    makeMovable(picture);
    scene->canvas->addSubview(picture);
    scene->pictures.push_back(picture);
  }

  // The button sits 20 points below the canvas and is centred horizontally.
  scene->colourButton = std::make_shared<Button>(Rect::make((size.width - 200) / 2, 76 + side + 20, 200, 44));
  scene->colourButton->setTitle("Change colour");
  scene->colourButton->setTitleColor(Color::white(1));
  scene->colourButton->setBackgroundColor(Color::fromRGB(0x00897B));
  scene->colourButton->setCornerRadius(22);
  // The action holds the scene weakly, so the button inside it does not keep the scene alive.
  std::weak_ptr<DemoScene> weakScene = scene;
  scene->colourButton->setAction("changeCanvasColour", [weakScene] {
    auto s = weakScene.lock();
    if (!s) return;
    ++s->colourPresses;
    // The press count wraps over the four colours: presses 1, 2 and 3 pick the next colours, and
    // press 4 returns to the first.
    s->canvas->setBackgroundColor(kCanvasColours[s->colourPresses % std::size(kCanvasColours)]);
  });
  scene->root->addSubview(scene->colourButton);
  return scene;
}

}  // namespace quorlith::cli
