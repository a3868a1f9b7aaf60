/*
 * Opens a file the person named, reads at most kPictureHeaderBytes from offset zero, and accepts
 * it only if those bytes start with a known picture signature and the file is within
 * Image::kMaxFileBytes. A bad signature is reported before a bad size. decodePictureFile takes the
 * OpenFile that openPictureFile returned, reads it whole under the same limit and decodes it.
 * readPictureFile runs both steps in that order.
 */
#include "platform/image/picture_file.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <span>
#include <string_view>

namespace quorlith {
namespace {

bool startsWith(std::span<const uint8_t> bytes, std::string_view signature, size_t at = 0) {
  return bytes.size() >= at + signature.size() &&
         std::equal(signature.begin(), signature.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

// The signatures of the formats the decoder reads.
bool looksLikePicture(std::span<const uint8_t> header) {
  using namespace std::string_view_literals;
  // The WebP test needs RIFF at offset 0 and WEBP at offset 8, so any header shorter than 12 bytes
  // fails it.
  return startsWith(header, "\x89PNG\r\n\x1A\n"sv) || startsWith(header, "\xFF\xD8\xFF"sv) ||
         startsWith(header, "GIF87a"sv) || startsWith(header, "GIF89a"sv) || startsWith(header, "BM"sv) ||
         (startsWith(header, "RIFF"sv) && startsWith(header, "WEBP"sv, 8)) || startsWith(header, "II*\0"sv) ||
         startsWith(header, "MM\0*"sv);
}

Result<std::vector<uint8_t>> readHeader(const OpenFile& file) {
  std::vector<uint8_t> header(kPictureHeaderBytes);
  ssize_t n;
  do {
    // pread leaves the descriptor's own offset unchanged; a call interrupted by a signal is
    // retried rather than reported as an error.
    n = ::pread(file.descriptor(), header.data(), header.size(), 0);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return Error{file.path().string() + ": cannot read (" + std::strerror(errno) + ")"};
  // A file shorter than the header keeps only the bytes read, so startsWith fails every signature
  // longer than that, and an empty file matches none.
  header.resize(static_cast<size_t>(n));
  return header;
}

}  // namespace

Result<OpenFile> openPictureFile(const std::filesystem::path& path) {
  Result<OpenFile> file = OpenFile::open(path, LinkPolicy::Follow);
  if (!file) return file.error();
  Result<std::vector<uint8_t>> header = readHeader(*file);
  if (!header) return header.error();
  if (!looksLikePicture(*header))
    return Error{path.filename().string() + " is not a picture (PNG, JPEG, GIF, BMP, WebP or TIFF expected)"};
  if (file->size() > Image::kMaxFileBytes)
    return Error{path.filename().string() + " is too large to be a picture the app reads (" +
                 byteCountText(file->size()) + "; the limit is " + byteCountText(Image::kMaxFileBytes) + ")"};
  return file;
}

Result<Image> decodePictureFile(OpenFile file) {
  Result<std::vector<uint8_t>> bytes = file.readAll(Image::kMaxFileBytes);
  if (!bytes) return bytes.error();
  Result<Image> picture = Image::decode(*bytes);
  if (!picture) return Error{file.path().filename().string() + ": " + picture.error().message};
  return picture;
}

Result<Image> readPictureFile(const std::filesystem::path& path) {
  Result<OpenFile> file = openPictureFile(path);
  if (!file) return file.error();
  return decodePictureFile(std::move(*file));
}

}  // namespace quorlith
