#pragma once
// Picture files a person hands the app (dropped, picked, pasted as a file). The first bytes are
// checked before anything else is read: a file that does not start like a picture the decoder
// takes (PNG, JPEG, GIF, BMP, WebP, TIFF) is refused at once, whatever its size, and the error
// says why. Only then is it read, through the same open descriptor, as OpenFile reads (a regular
// file, a link followed since the person named it, at most Image::kMaxFileBytes).
//
//   Result<OpenFile> file = openPictureFile(dropped);   // fails fast for "notes.txt"
//   Result<Image> picture = decodePictureFile(std::move(*file));

#include <filesystem>

#include "platform/files/file_reader.h"
#include "platform/image/image.h"

namespace quorlith {

// How many bytes the check reads at most.
inline constexpr size_t kPictureHeaderBytes = 16;

// Opens the file and checks its header; the file's bytes past the header stay unread.
Result<OpenFile> openPictureFile(const std::filesystem::path& path);

// Reads the checked file whole and decodes it; errors name the file.
Result<Image> decodePictureFile(OpenFile file);

// Both steps.
Result<Image> readPictureFile(const std::filesystem::path& path);

}  // namespace quorlith
