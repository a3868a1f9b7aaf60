#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/render/renderer.h"
#include "platform/view/image_view.h"
#include "platform/view/transform3d.h"

namespace quorlith {
namespace {

constexpr double kPi = std::numbers::pi;

// A red picture 200 × 100 centred at (300, 200), turned 30 degrees about the vertical axis with
// the eye 500 points away: its right edge comes nearer, its left edge goes away.
struct TiltedPicture {
  std::shared_ptr<View> canvas = std::make_shared<View>(Rect::make(0, 0, 600, 400));
  std::shared_ptr<ImageView> picture = std::make_shared<ImageView>(Rect::make(200, 150, 200, 100));
  TiltedPicture() {
    picture->setImage(Image::filled(200, 100, Color::fromRGB(0xFF0000)));
    picture->setLayerTransform(Transform3D::perspective(-0.002).rotated(-kPi / 6, 0, 1, 0));
    canvas->addSubview(picture);
  }
};

int opaqueRunInColumn(const Image& image, int x) {
  int run = 0;
  for (int y = 0; y < image.pixelHeight(); ++y) {
    if ((image.pixel(x, y) >> 24) > 128) ++run;
  }
  return run;
}

TEST(RendererPerspective, NearEdgeIsTallerThanFarEdge) {
  TiltedPicture scene;
  Image shot = renderView(*scene.canvas, 1);
  const double nearEdge = 300 + 100 * std::cos(kPi / 6) / 0.9;  // 396.2, 111 points tall
  const double farEdge = 300 - 100 * std::cos(kPi / 6) / 1.1;   // 221.3, 91 points tall

  int nearRun = opaqueRunInColumn(shot, int(nearEdge) - 1);
  int farRun = opaqueRunInColumn(shot, int(farEdge) + 2);
  EXPECT_NEAR(nearRun, 111, 2);
  EXPECT_NEAR(farRun, 91, 2);
  EXPECT_GT(nearRun, farRun + 15);
  // Past the projected edges the flat frame shows nothing.
  EXPECT_EQ(opaqueRunInColumn(shot, int(nearEdge) + 2), 0);
  EXPECT_EQ(opaqueRunInColumn(shot, int(farEdge) - 2), 0);
  // Smoothly sampled: still red all through, not a blend with anything.
  EXPECT_EQ(shot.pixel(300, 200), 0xFFFF0000u);
}

TEST(RendererPerspective, SubviewsAndShadowFollowTheTilt) {
  TiltedPicture scene;
  auto spot = std::make_shared<View>(Rect::make(180, 40, 20, 20));  // at the picture's right end
  spot->setBackgroundColor(Color::fromRGB(0x0000FF));
  scene.picture->addSubview(spot);
  scene.picture->setShadow({.color = Color::black(), .offset = {0, 30}, .opacity = 1, .radius = 0});

  Image shot = renderView(*scene.canvas, 2);
  Point spotCentre = spot->convertPointTo({10, 10}, nullptr);
  EXPECT_EQ(shot.pixel(int(spotCentre.x * 2), int(spotCentre.y * 2)), 0xFF0000FFu);
  // The shadow hangs below the near edge, turned with the picture.
  Point belowNearEdge = scene.picture->convertPointTo({190, 115}, nullptr);
  uint32_t shade = shot.pixel(int(belowNearEdge.x * 2), int(belowNearEdge.y * 2));
  EXPECT_GT(shade >> 24, 200u);
  EXPECT_EQ(shade & 0x00FFFFFFu, 0u);
}

TEST(RendererPerspective, TurningALittleKeepsTheResampledPicture) {
  auto canvas = std::make_shared<View>(Rect::make(0, 0, 400, 300));
  auto tile = std::make_shared<ImageView>(Rect::make(100, 100, 150, 100));
  tile->setImage(Image::filled(1500, 1000, Color::fromRGB(0x336699)));  // shrinks by five at scale 2
  canvas->addSubview(tile);
  Renderer renderer;
  auto resampledAt = [&](double turn) {
    tile->setLayerTransform(Transform3D::perspective(-0.002).rotated(turn, 0, 1, 0));
    renderer.renderImage(*canvas, 2);
    return renderer.lastStats().picturesResampled;
  };
  EXPECT_EQ(resampledAt(-0.30), 1);
  EXPECT_EQ(resampledAt(-0.31), 0);
  EXPECT_EQ(resampledAt(-0.32), 0);
}

}  // namespace
}  // namespace quorlith
