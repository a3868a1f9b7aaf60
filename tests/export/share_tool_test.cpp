/*
 * Checks the URL helpers and ShareTool's Instagram hand-off against a RecordingUrlOpener that
 * keeps each requested URL. urlEncoded leaves unreserved characters alone and percent-encodes
 * every other byte, so multi-byte UTF-8 goes one byte at a time, while fileUrl encodes a path's
 * segments but keeps its slashes.
 */
#include "export/share_tool.h"

#include <gtest/gtest.h>

namespace quorlith {
namespace {

TEST(UrlEncoding, KeepsOnlyUnreservedCharacters) {
  struct Case {
    std::string text, encoded;
  };
  const Case cases[] = {
      {"aZ09-._~", "aZ09-._~"},
      {"a b", "a%20b"},
      {"?&=/:#+%", "%3F%26%3D%2F%3A%23%2B%25"},
      {"\xC3\xA9", "%C3%A9"},  // é, one UTF-8 byte at a time
      {"\xEF\xBC\x83Lumavex", "%EF%BC%83Lumavex"},
  };
  for (const Case& c : cases) EXPECT_EQ(urlEncoded(c.text), c.encoded) << c.text;
  EXPECT_EQ(fileUrl("/tmp/My Pictures/Quorlith 1.png"), "file:///tmp/My%20Pictures/Quorlith%201.png");
}

// The asset path is a file URL encoded once more, so its colon and slashes become %3A and %2F.
TEST(ShareTool, InstagramGetsTheLibraryLinkWithTheCaptionEncoded) {
  RecordingUrlOpener urls;
  SharePhoto photo;
  photo.image = Image::filled(4, 4, Color::black());
  photo.imageAssetLibraryURL = "file:///home/a/Quorlith 1.png";
  ShareTool::sharePhoto(photo, urls, SharePlatform::Instagram);
  ASSERT_EQ(urls.requested().size(), 1u);
  EXPECT_EQ(urls.requested()[0],
            "instagram://library?AssetPath=file%3A%2F%2F%2Fhome%2Fa%2FQuorlith%201.png"
            "&InstagramCaption=%EF%BC%83Lumavex");
}

// Without an album URL the asset path is empty while the caption is still encoded.
TEST(ShareTool, APhotoWithoutAnAlbumUrlGivesAnEmptyAssetPath) {
  RecordingUrlOpener urls;
  SharePhotoContent content;
  content.comment = "Hi there";
  ShareTool::shareToPlatform(SharePlatform::Instagram, urls, content);
  ASSERT_EQ(urls.requested().size(), 1u);
  EXPECT_EQ(urls.requested()[0], "instagram://library?AssetPath=&InstagramCaption=Hi%20there");
  // A platform code without a target sends nothing.
  ShareTool::shareToPlatform(static_cast<SharePlatform>(1), urls, content);
  EXPECT_EQ(urls.requested().size(), 1u);
}

}  // namespace
}  // namespace quorlith
