// A phone face name carries its style after the dash ("HelveticaNeue-Bold"). Left to the system's
// font matcher such a name reads as a family with a size, so the font book reads the style itself:
// these tests hold whichever look-alike family is installed.
#include <gtest/gtest.h>

#include "platform/image/bitmap_context.h"
#include "platform/text/font_book.h"
#include "platform/text/text_layout.h"

namespace quorlith {
namespace {

struct StyledName {
  const char* name;
  const char* plain;  // the same family without a style
  bool bold;
  bool italic;
};

constexpr StyledName kStyledNames[] = {
    {"HelveticaNeue-Bold", "HelveticaNeue", true, false},
    {"HelveticaNeue-Italic", "HelveticaNeue", false, true},
    {"HelveticaNeue-BoldItalic", "HelveticaNeue", true, true},
    {"Georgia-Bold", "Georgia", true, false},
    {"Georgia-BoldItalic", "Georgia", true, true},
    {"Helvetica-Oblique", "Helvetica", false, true},
};

TEST(FontStyles, StyleSuffixesPickTheBoldAndItalicFacesOfTheSubstitute) {
  for (const StyledName& c : kStyledNames) {
    const ResolvedFace plain = FontBook::resolve(c.plain);
    const ResolvedFace styled = FontBook::resolve(c.name);
    ASSERT_EQ(plain.match, FontMatch::Substitute) << c.plain;
    EXPECT_EQ(styled.match, FontMatch::Substitute) << c.name;
    EXPECT_EQ(styled.face.family, plain.face.family) << c.name;
    EXPECT_EQ(styled.face.weight >= 600, c.bold) << c.name << " → " << styled.face.name;
    EXPECT_EQ(styled.face.italic, c.italic) << c.name << " → " << styled.face.name;
    // The stored name is the phone's, the face is ours: the two never merge.
    EXPECT_NE(styled.face.name, c.name);
  }
}

int inkOf(const std::string& faceName) {
  TextAttributes a;
  a.font = Font{faceName, 40};
  a.foregroundColor = Color::black();
  BitmapContext context({400, 80}, 1, Opacity::Transparent);
  TextLayout(AttributedString("Hamburgefonts", a)).draw(context, {10, 10});
  const Image image = context.makeImage();
  int ink = 0;
  for (int y = 0; y < image.pixelHeight(); ++y)
    for (int x = 0; x < image.pixelWidth(); ++x) ink += (image.pixel(x, y) >> 24) > 127;
  return ink;
}

// What is drawn is the styled face, not the plain one at some odd size.
TEST(FontStyles, StyledNamesDrawAsTheirResolvedFaces) {
  for (const StyledName& c : kStyledNames) {
    const std::string resolved = FontBook::resolve(c.name).face.name;
    const int ink = inkOf(c.name);
    EXPECT_EQ(ink, inkOf(resolved)) << c.name << " → " << resolved;
    EXPECT_NE(ink, inkOf(c.plain)) << c.name;
    if (c.bold) {
      EXPECT_GT(ink, inkOf(c.plain) * 6 / 5) << c.name;
    }
  }
}

}  // namespace
}  // namespace quorlith
