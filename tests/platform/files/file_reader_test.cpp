/*
 * Tests whole-file reading under a byte limit and atomic replacement of a file. readWholeFile
 * treats a missing file as an error, while readFileIfPresent returns success holding an empty
 * optional. Both refuse symbolic links (unless LinkPolicy::Follow is given), FIFOs, folders,
 * devices and files over the limit. Their messages name the path and the reason. OpenFile
 * separates opening from reading, and the limit still applies when the file grows in between.
 */
#include "platform/files/file_reader.h"
#include "platform/files/file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, std::string_view text) { std::ofstream(file, std::ios::binary) << text; }

std::string textOf(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(FileReader, ReadsRegularFilesWholeUnderAnyName) {
  testing::TempDir dir;
  const fs::path folder = dir.path() / "caf\xE9 \xFF";  // not UTF-8: the bytes go to the system unchanged
  fs::create_directory(folder);
  write(folder / "a.txt", "hello");
  write(folder / "empty", "");
  // A limit of 5 equals the length of "hello", so a file exactly at the limit is accepted.
  Result<std::vector<uint8_t>> bytes = readWholeFile(folder / "a.txt", 5);
  ASSERT_TRUE(bytes) << bytes.error().message;
  EXPECT_EQ(textOf(*bytes), "hello");
  // A zero limit still accepts an empty file.
  EXPECT_EQ(textOf(*readWholeFile(folder / "empty", 0)), "");
  auto absent = readFileIfPresent(folder / "missing", 10);
  ASSERT_TRUE(absent);
  EXPECT_FALSE(*absent);
  auto underAFile = readFileIfPresent(folder / "a.txt" / "x", 10);  // a parent that is a file: missing too
  ASSERT_TRUE(underAFile);
  EXPECT_FALSE(*underAFile);
  // Unlike readFileIfPresent, readWholeFile reports a missing file as an error that says "no such
  // file".
  Result<std::vector<uint8_t>> missing = readWholeFile(folder / "missing", 10);
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message.find("no such file"), std::string::npos);
}

TEST(FileReader, RefusesWhatIsNotAPlainFileOfAllowedSize) {
  testing::TempDir dir;
  const fs::path d = dir.path();
  write(d / "target", "secret");
  fs::create_symlink(d / "target", d / "link");
  fs::create_symlink(d / "nowhere", d / "dangling");
  ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
  fs::create_directory(d / "folder");
  write(d / "big", "");
  // truncate extends the empty file to 11 bytes, one over the limit of 10, and the message gives
  // both numbers.
  ASSERT_EQ(::truncate((d / "big").c_str(), 11), 0);
  struct Case {
    fs::path file;
    const char* says;
  } cases[] = {
      {d / "link", "symbolic link"},   {d / "dangling", "symbolic link"},  {d / "fifo", "FIFO"},
      {d / "folder", "folder"},        {"/dev/zero", "device"},            {d / "big", "too large (11 bytes; the limit is 10 bytes)"},
  };
  // Every refusal must name both the kind of object found and the full path.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    auto read = readFileIfPresent(c.file, 10);
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().message.find(c.says), std::string::npos) << read.error().message;
    EXPECT_NE(read.error().message.find(c.file.string()), std::string::npos);
  }
  // A file a person named may be reached through a link; the type check still holds.
  EXPECT_EQ(textOf(*readWholeFile(d / "link", 10, LinkPolicy::Follow)), "secret");
  fs::create_symlink(d / "fifo", d / "fifo-link");
  // Following a link to a FIFO still fails, because the type of the link's target is checked.
  EXPECT_FALSE(readWholeFile(d / "fifo-link", 10, LinkPolicy::Follow));
}

// The file measured 4 bytes when opened, but it is rewritten to 9 bytes in place. readAll(6) must
// still fail, so the cap does not rest only on the size seen at open.
TEST(FileReader, AFileThatGrowsAfterOpeningIsStillCapped) {
  testing::TempDir dir;
  write(dir.path() / "f", "1234");
  Result<OpenFile> file = OpenFile::open(dir.path() / "f");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size(), 4u);
  write(dir.path() / "f", "123456789");  // rewritten in place, same file
  Result<std::vector<uint8_t>> capped = file->readAll(6);
  ASSERT_FALSE(capped);
  EXPECT_NE(capped.error().message.find("too large"), std::string::npos);
}

TEST(FileWriter, ReplacesAFileWholeUnderAnyName) {
  testing::TempDir dir;
  const fs::path folder = dir.path() / "\xFF";
  fs::create_directory(folder);
  write(folder / "out.png", "old");
  const std::vector<uint8_t> bytes = {'n', 'e', 'w'};
  ASSERT_TRUE(writeFileAtomically(folder / "out.png", bytes));
  EXPECT_EQ(textOf(*readWholeFile(folder / "out.png", 3)), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);  // no temporary left behind
  // Without the parent folder the write fails, and the message names the file.
  Result<void> refused = writeFileAtomically(folder / "no folder" / "a.png", bytes);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().message.find("a.png"), std::string::npos);
}

TEST(FileReader, ByteCountsReadAsPeopleWriteThem) {
  // 65536 is shown as 64 KiB and 256 << 20 as 256 MiB, while 1234, which is not a whole number of
  // KiB, stays in bytes.
  EXPECT_EQ(byteCountText(64 * 1024), "64 KiB");
  EXPECT_EQ(byteCountText(size_t{256} << 20), "256 MiB");
  EXPECT_EQ(byteCountText(1234), "1234 bytes");
}

}  // namespace
}  // namespace quorlith
