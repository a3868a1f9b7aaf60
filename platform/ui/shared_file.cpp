/*
 * Turns an activity item into a named file with a save-dialog filter. It writes that file to a
 * chosen path, converting a picture whose extension names the other picture type, or writes a
 * private temporary copy for other apps. sharedFileOf dispatches on the variant. A picture keeps
 * its encoded source bytes when they are PNG or JPEG, and the Image travels with them so
 * writeSharedFile can re-encode it.
 */
#include "platform/ui/shared_file.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/files/file_reader.h"
#include "platform/files/file_writer.h"
#include "platform/image/image_source.h"

namespace quorlith {
namespace fs = std::filesystem;

namespace {

// A PDF or picture larger than this is not something our exports make.
constexpr size_t kMaxSharedFileBytes = size_t{512} << 20;

Result<SharedFile> pictureFile(const Image& picture) {
  if (picture.isNull()) return Error{"there is no picture to share"};
  // Source bytes in a format that is not recognised fall through to a fresh PNG encode.
  if (EncodedBytes source = encodedSourceOf(picture)) {
    if (std::optional<ImageFormat> format = encodedFormatOf(*source)) {
      if (*format == ImageFormat::Jpeg) return SharedFile{*source, "Quorlith.jpg", "JPEG picture (*.jpg *.jpeg)", picture};
      return SharedFile{*source, "Quorlith.png", "PNG picture (*.png)", picture};
    }
  }
  Result<std::vector<uint8_t>> png = picture.encode(ImageFormat::Png);
  if (!png) return png.error();
  return SharedFile{std::move(*png), "Quorlith.png", "PNG picture (*.png)", picture};
}

Result<SharedFile> documentFile(const fs::path& path) {
  Result<std::vector<uint8_t>> bytes = readWholeFile(path, kMaxSharedFileBytes);
  if (!bytes) return bytes.error();
  const std::string name = path.filename().string();
  const std::string extension = path.extension().string();
  // Example: /tmp/a.pdf gives the name "a.pdf" and the filter "Same type (*.pdf)"; a path without
  // an extension offers all files.
  std::string filter = extension.empty() ? "All files (*)" : "Same type (*" + extension + ")";
  return SharedFile{std::move(*bytes), name.empty() ? "Quorlith" : name, std::move(filter)};
}

std::optional<ImageFormat> formatNamedBy(const fs::path& path) {
  std::string extension = path.extension().string();
  // Lower-cased so that "X.JPG" and "x.Jpeg" also match.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".png") return ImageFormat::Png;
  if (extension == ".jpg" || extension == ".jpeg") return ImageFormat::Jpeg;
  return std::nullopt;
}

}  // namespace

Result<SharedFile> sharedFileOf(const ActivityItem& item) {
  if (const Image* picture = std::get_if<Image>(&item)) return pictureFile(*picture);
  if (const std::string* text = std::get_if<std::string>(&item))
    return SharedFile{std::vector<uint8_t>(text->begin(), text->end()), "Quorlith.txt", "Text (*.txt)"};
  return documentFile(std::get<fs::path>(item));
}

Result<void> writeSharedFile(const SharedFile& file, const fs::path& path) {
  if (path.empty()) return Error{"no file was named to save " + file.name + " to"};
  const std::optional<ImageFormat> named = formatNamedBy(path);
  // Re-encodes at quality 1.0 only when the item is a picture, the path names a known picture
  // type, and that type differs from the bytes' own format. Texts and documents are written
  // unchanged whatever the extension.
  if (file.picture && named && named != encodedFormatOf(file.bytes)) {
    Result<std::vector<uint8_t>> converted = file.picture->encode(*named, 1.0);
    if (!converted) return converted.error();
    return writeFileAtomically(path, *converted);
  }
  return writeFileAtomically(path, file.bytes);
}

Result<fs::path> writePrivateCopy(const SharedFile& file) {
  std::string folder = (fs::temp_directory_path() / "quorlith-share-XXXXXX").string();
  // mkdtemp makes the folder 0700, so no other user can swap the file before the handler reads it.
  if (!::mkdtemp(folder.data())) return Error{std::string("cannot make a private folder: ") + std::strerror(errno)};
  // Only the last component of the name is kept, so a name that holds folders cannot place the
  // copy outside the private folder.
  const std::string name = fs::path(file.name).filename().string();
  const fs::path copy = fs::path(folder) / (name.empty() || name == "." || name == ".." ? "Quorlith" : name);
  if (Result<void> written = writeFileAtomically(copy, file.bytes); !written) return written.error();
  return copy;
}

}  // namespace quorlith
