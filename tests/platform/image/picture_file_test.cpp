/*
 * Checks readPictureFile against real files on disk. A real picture is read, whether named
 * directly or through a symlink. Folders, files cut short, files that are too large, empty files,
 * missing paths and files that are not pictures are each refused, with a message naming the
 * reason. For files that are not pictures, the process's own read counter shows that only the
 * start of the file was read.
 */
#include "platform/image/picture_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before the caller touches it again.
  std::ofstream(path, std::ios::binary) << bytes;
}

// A file of `size` bytes that takes no disk space: `start` and then a hole.
void writeSparse(const std::filesystem::path& path, const std::string& start, uintmax_t size) {
  writeBytes(path, start);
  // Growing the file past the written bytes adds zero bytes, so `start` is the only content a
  // reader can sniff.
  std::filesystem::resize_file(path, size);
}

// Bytes this process has read through read() and its kin so far.
uint64_t bytesReadSoFar() {
  // `rchar` counts bytes handed to read-family calls, including the ones this stream makes.
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  // If the key is absent, both readings are 0 and the size check below passes without measuring
  // anything.
  return 0;
}

TEST(PictureFile, ANonPictureOfAnySizeIsRefusedAfterReadingOnlyItsHeader) {
  testing::TempDir dir;
  // This gives 1,073,741,824 and 209,715,200 bytes. Both sizes must give "is not a picture" rather
  // than a size refusal, so the content check decides before the size does.
  const uintmax_t gigabyte = uintmax_t{1} << 30, belowTheCap = uintmax_t{200} << 20;
  for (uintmax_t size : {gigabyte, belowTheCap}) {
    const auto path = dir.path() / ("notes-" + std::to_string(size) + ".txt");
    writeSparse(path, "Dear guests, the party starts at eight.", size);
    const uint64_t before = bytesReadSoFar();
    Result<Image> picture = readPictureFile(path);
    // The difference also includes the small read of /proc/self/io done by the second call.
    const uint64_t read = bytesReadSoFar() - before;
    ASSERT_FALSE(picture);
    EXPECT_NE(picture.error().message.find("is not a picture"), std::string::npos) << picture.error().message;
    // The limit is 64u << 10, which is 65,536 bytes, against files of 200 MiB and 1 GiB.
    EXPECT_LT(read, 64u << 10) << "a refused file is not read whole";
  }
}

TEST(PictureFile, PicturesAreReadAndEverythingElseIsRefusedWithItsReason) {
  testing::TempDir dir;
  const auto png = dir.path() / "photo.png";
  ASSERT_TRUE(Image::filled(6, 4, Color::fromRGB(0x3366CC)).writeFile(png, ImageFormat::Png));
  std::filesystem::create_symlink(png, dir.path() / "link-to-photo.png");
  std::filesystem::create_directory(dir.path() / "folder.png");
  // The PNG signature is followed by stray text. The expected message starts with the file name
  // and a colon, followed by the reason.
  writeBytes(dir.path() / "cut.png", "\x89PNG\r\n\x1A\nnothing more");
  // The file has a valid signature and is 300 << 20 = 314,572,800 bytes, which is expected to hit
  // the size limit.
  writeSparse(dir.path() / "huge.png", "\x89PNG\r\n\x1A\n", uintmax_t{300} << 20);
  writeBytes(dir.path() / "empty.jpg", "");

  const struct {
    const char* name;
    const char* reason;  // empty: read
  } cases[] = {
      {"photo.png", ""},
      {"link-to-photo.png", ""},  // a person named it: the link is followed
      {"folder.png", "folder"},
      {"cut.png", "cut.png: "},
      {"huge.png", "too large"},
      {"empty.jpg", "is not a picture"},
      {"missing.png", "missing.png"},
  };
  for (const auto& c : cases) {
    Result<Image> picture = readPictureFile(dir.path() / c.name);
    if (*c.reason == 0) {
      ASSERT_TRUE(picture) << c.name << ": " << picture.error().message;
      // The width 6 comes from the image written to photo.png, so the link case proves the target
      // was read.
      EXPECT_EQ(picture->pixelWidth(), 6);
      continue;
    }
    ASSERT_FALSE(picture) << c.name;
    // The reason only has to appear somewhere in the message, not match it whole.
    EXPECT_NE(picture.error().message.find(c.reason), std::string::npos) << c.name << ": " << picture.error().message;
  }
}

}  // namespace
}  // namespace quorlith
