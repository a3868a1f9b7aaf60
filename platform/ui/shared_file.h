#pragma once
// A shared item as a file: its bytes and the name it is offered under. A picture still holding
// the PNG or JPEG bytes it was exported as is kept byte for byte in that format ("Quorlith.png",
// "Quorlith.jpg"); any other picture becomes a PNG, which keeps its transparency. A text becomes
// "Quorlith.txt"; a file is read as it is (a regular file, no link followed) under its own name.
//
//   Result<SharedFile> file = sharedFileOf(item);
//   if (file) writeSharedFile(*file, chosenPath);   or   openPrivateCopy(*file) → a temporary path

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "platform/result/result.h"
#include "platform/ui/activity_sheet.h"

namespace quorlith {

struct SharedFile {
  std::vector<uint8_t> bytes{};
  std::string name{};    // a plain file name, never a path
  std::string filter{};  // for a save dialog: "PNG picture (*.png)"
  std::optional<Image> picture{};  // what the bytes show, when they are a picture
};

Result<SharedFile> sharedFileOf(const ActivityItem& item);

// Writes the bytes to `path`, replacing a file there atomically. A picture saved under the other
// picture type's extension (".jpg" for a PNG, ".png" for a JPEG) is written in that type, as the
// name promises.
Result<void> writeSharedFile(const SharedFile& file, const std::filesystem::path& path);

// Writes the bytes into a new folder of our own under the temporary directory (readable by this
// user only) and returns the file's path; other apps are handed that path.
Result<std::filesystem::path> writePrivateCopy(const SharedFile& file);

}  // namespace quorlith
