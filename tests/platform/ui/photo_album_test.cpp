/*
 * Checks that FolderPhotoAlbum saves each picture as a new numbered file in its folder. writeNow
 * returns the path at once, while write reports through a completion that only runs when the
 * MainQueue is driven. A plain image is encoded as PNG. One decoded with decodeKeepingSource is
 * written with its JPEG bytes unchanged. refuseWrites makes write fail with the given reason and
 * leave no file.
 */
#include "platform/ui/photo_album.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/files/file_reader.h"
#include "platform/image/image_source.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

TEST(FolderPhotoAlbum, EachPictureIsANewFileAndJpegBytesStayAsTheyWere) {
  testing::TempDir home;
  MainQueue queue;
  FolderPhotoAlbum album(queue, home.path() / "Pictures" / "Quorlith");

  // A see-through picture made in the app goes in as PNG and keeps its transparency.
  Image clear = Image::filled(4, 3, Color::clear());
  Result<std::filesystem::path> first = album.writeNow(clear);
  ASSERT_TRUE(first) << first.error().message;
  // Numbering starts at 1 in an empty folder, and the extension follows the format chosen, here
  // .png.
  EXPECT_EQ(first->filename(), "Quorlith 1.png");
  Result<Image> back = Image::decodeFile(*first);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixelWidth(), 4);
  // The top 8 bits of the packed pixel must still be zero for the clear fill to have survived.
  EXPECT_EQ(back->pixel(1, 1) >> 24, 0u);

  // A picture still holding its JPEG bytes is written byte for byte, under the next number.
  Result<std::vector<uint8_t>> jpeg = Image::filled(8, 8, Color::fromRGB(0xc81e1e)).encode(ImageFormat::Jpeg, 0.9);
  ASSERT_TRUE(jpeg);
  // The bytes are held in a shared pointer so the decoded image can keep them as its source; the
  // written file is later compared with this same buffer.
  auto bytes = std::make_shared<const std::vector<uint8_t>>(*jpeg);
  Result<Image> decoded = decodeKeepingSource(bytes);
  ASSERT_TRUE(decoded);
  std::optional<std::filesystem::path> second;
  album.write(*decoded, [&](Result<std::filesystem::path> saved) {
    ASSERT_TRUE(saved);
    second = *saved;
  });
  EXPECT_FALSE(second) << "the completion comes on a later turn";
  queue.runUntilIdle();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->filename(), "Quorlith 2.jpg");
  Result<std::vector<uint8_t>> written = readWholeFile(*second, 1 << 20);
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, *bytes);
}

TEST(FolderPhotoAlbum, ARefusedWriteReportsItsReasonAndLeavesNoFile) {
  testing::TempDir home;
  MainQueue queue;
  FolderPhotoAlbum album(queue, home.path() / "album");
  album.refuseWrites("no permission");
  std::optional<Error> failure;
  album.write(Image::filled(2, 2, Color::white(1)), [&](Result<std::filesystem::path> saved) {
    if (!saved) failure = saved.error();
  });
  queue.runUntilIdle();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->message, "no permission");
  EXPECT_FALSE(std::filesystem::exists(home.path() / "album" / "Quorlith 1.png"));
}

}  // namespace
}  // namespace quorlith
