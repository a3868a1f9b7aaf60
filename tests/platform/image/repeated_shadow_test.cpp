// Shadows cast again from the same shape are served from what was blurred before; anything that
// changes the shadow (the shape, its colour, the blur) is blurred anew. Either way the picture is
// what a thread that never cast a shadow before draws.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "platform/image/bitmap_context.h"

namespace quorlith {
namespace {

struct Cast {
  std::string what;
  std::function<void(BitmapContext&)> draw;
};

Image drawn(const Cast& cast) {
  BitmapContext ctx({200, 160}, 2, Opacity::Transparent);
  cast.draw(ctx);
  return ctx.makeImage();
}

// The same drawing on a thread of its own, where nothing was blurred before.
Image drawnFresh(const Cast& cast) {
  Image picture;
  std::thread([&] { picture = drawn(cast); }).join();
  return picture;
}

bool samePixels(const Image& a, const Image& b) {
  if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
  for (int y = 0; y < a.pixelHeight(); ++y)
    for (int x = 0; x < a.pixelWidth(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
  return true;
}

TEST(RepeatedShadows, AShadowServedAgainIsTheOneItsShapeCasts) {
  auto card = [](Color shade, double blur, Size offset) {
    return [=](BitmapContext& ctx) {
      ctx.setShadow(offset, blur, shade);
      ctx.fillRect(Rect::make(40, 30, 120, 90), Color::white(1, 0.14));
    };
  };
  const Cast casts[] = {
      {"the card", card(Color::black().withAlpha(0.3), 18, {0, 5})},
      {"the same card again", card(Color::black().withAlpha(0.3), 18, {0, 5})},
      {"a darker shadow", card(Color::black().withAlpha(0.6), 18, {0, 5})},
      {"a tighter blur", card(Color::black().withAlpha(0.3), 6, {0, 5})},
      {"moved by its offset only", card(Color::black().withAlpha(0.3), 18, {3, 9})},
      {"a round card in the same box", [](BitmapContext& ctx) {
         ctx.setShadow({0, 5}, 18, Color::black().withAlpha(0.3));
         Path round;
         round.addEllipse(Rect::make(40, 30, 120, 90));
         ctx.fillPath(round, Color::white(1, 0.14));
       }},
      {"the card once more", card(Color::black().withAlpha(0.3), 18, {0, 5})},
  };
  for (const Cast& cast : casts) {
    SCOPED_TRACE(cast.what);
    EXPECT_TRUE(samePixels(drawn(cast), drawnFresh(cast)));
  }
  EXPECT_FALSE(samePixels(drawn(casts[0]), drawn(casts[2])));
  EXPECT_FALSE(samePixels(drawn(casts[0]), drawn(casts[5])));
}

}  // namespace
}  // namespace quorlith
