/*
 * Reads the files of a project folder (the layer list, per-layer geometry and label records, layer
 * pictures and the title) and names the files they live in. Each reader first checks presence with
 * links counted, then reads with a byte cap. It reports problems either as an Error or as a line
 * added to LoadNotes, so the load can continue without that part. Layer IDs become file names, so
 * isUsableLayerID guards every per-layer path against separators, hidden names and the project's
 * fixed files.
 */
#include "core/project_files.h"

#include "platform/archive/keyed_unarchiver.h"
#include "platform/archive/property_list_io.h"
#include "platform/files/file_reader.h"
#include "platform/image/image_source.h"

namespace quorlith {
namespace fs = std::filesystem;
namespace {

// The title read is capped at 64 KiB, which keeps a stray large file from being loaded as a title.
constexpr size_t kMaxTitleBytes = 64 * 1024;

bool isValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The lead byte gives the sequence length: 0xxxxxxx one, 110xxxxx two, 1110xxxx three,
    // 11110xxx four; anything else, including a stray continuation byte, gives 0 and fails.
    size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    // The mask keeps the lead byte's payload bits: 0x7F >> 2 = 0x1F for a two-byte lead, 0x0F for
    // three, 0x07 for four.
    uint32_t code = length == 1 ? byte : byte & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Each length has a smallest code point it may carry, so an overlong form is refused, as are
    // values past the Unicode range and UTF-16 surrogates; for example, C0 80 decodes to 0, below
    // 0x80, and fails.
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// Whether the folder has an entry of that name, a link or a FIFO included: those are then
// refused by the reader, with a note, instead of passing for missing files.
bool present(const fs::path& file) {
  std::error_code error;
  // On a status error, exists() reports false, so an unreadable entry counts as absent.
  return fs::exists(fs::symlink_status(file, error));
}

std::string quotedName(const fs::path& file) { return "\"" + file.filename().string() + "\""; }

}  // namespace

bool isPlainFileName(std::string_view name) {
  // For example, "layer 1" passes, while ".hidden", "a/b" and any name over 200 bytes fail; the
  // three-character set includes NUL, which a plain literal would end at.
  if (name.empty() || name.size() > 200 || name.front() == '.') return false;
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool isUsableLayerID(std::string_view layerID) {
  // A layer ID is used directly as a file name in the folder, so it may not equal the layer list,
  // title or flattened picture file names.
  return isPlainFileName(layerID) && layerID != ProjectFile::kLayers && layerID != ProjectFile::kTitle &&
         layerID != ProjectFile::kFlat;
}

std::string pictureFileName(const MVDrawingLayer& layer) {
  // Wallpaper layers are stored as JPEG; every other layer is stored as PNG.
  return layer.layerID + (layer.isWallpaper() ? ".jpg" : ".png");
}

std::string labelFileName(std::string_view layerID) {
  return std::string(layerID) + std::string(ProjectFile::kLabelSuffix);
}

Result<ArchiveValue> readArchiveFile(const fs::path& file) { return KeyedUnarchiver::unarchiveFile(file); }

Result<std::vector<MVDrawingLayer>> readLayerListFile(const fs::path& folder, LoadNotes& notes) {
  const fs::path file = folder / ProjectFile::kLayers;
  // A missing layer list means the folder is not a project at all, unlike the per-layer readers,
  // which treat a missing file as nothing to read.
  if (!present(file)) return Error{"not a project folder: it has no layers.txt"};
  Result<ArchiveValue> root = readArchiveFile(file);
  if (!root) return Error{"layers.txt cannot be read: " + root.error().message};
  Result<std::vector<MVDrawingLayer>> layers = decodeLayerList(*root, notes);
  if (!layers) return Error{"layers.txt cannot be read: " + layers.error().message};
  return layers;
}

std::optional<LayerStateRecord> readLayerStateFile(const fs::path& folder, std::string_view layerID, LoadNotes* notes) {
  // An unusable ID or a missing file gives nothing without a note; only a file that is present but
  // unreadable is noted.
  if (!isUsableLayerID(layerID)) return std::nullopt;
  const fs::path file = folder / std::string(layerID);
  if (!present(file)) return std::nullopt;
  LoadNotes local;
  // When the caller passes no list, notes go to a local one and are dropped.
  LoadNotes& out = notes ? *notes : local;
  Result<ArchiveValue> root = readArchiveFile(file);
  if (!root) {
    out.push_back("layer record " + std::string(layerID) + " cannot be read: " + root.error().message);
    return std::nullopt;
  }
  Result<LayerStateRecord> record = decodeLayerStateRecord(*root, out);
  if (!record) {
    out.push_back("layer record " + std::string(layerID) + ": " + record.error().message);
    return std::nullopt;
  }
  return *record;
}

std::optional<Result<LabelStateRecord>> readLabelStateFile(const fs::path& folder, std::string_view layerID,
                                                           const LabelStateRecord& base, LoadNotes& notes) {
  // The outer optional is empty when there is no label file; the inner Result carries a read or
  // decode failure, so a caller can tell no label from a broken one.
  if (!isUsableLayerID(layerID)) return std::nullopt;
  const fs::path file = folder / labelFileName(layerID);
  if (!present(file)) return std::nullopt;
  Result<ArchiveValue> root = readArchiveFile(file);
  if (!root) return Result<LabelStateRecord>(Error{"label record cannot be read: " + root.error().message});
  Result<LabelStateRecord> record = decodeLabelStateRecord(*root, base, notes);
  // An over-long text does not fail the label: it is cut to the cap and noted.
  if (record && record->text.size() > kMaxLabelTextBytes) {
    notes.push_back("the label text of layer " + std::string(layerID) + " is " + std::to_string(record->text.size()) +
                    " bytes long; a label keeps " + byteCountText(kMaxLabelTextBytes) + ", the rest is cut off");
    record->text = std::string(labelTextWithinCap(record->text));
  }
  return record;
}

bool withinPictureLimits(int width, int height) {
  // The product is computed in long long so two in-range sides cannot overflow int; for example,
  // 50000 × 50000 is 2.5 × 10^9, past INT_MAX.
  return width > 0 && height > 0 && width <= LayerPictureLimits::kMaxSide && height <= LayerPictureLimits::kMaxSide &&
         static_cast<long long>(width) * height <= LayerPictureLimits::kMaxPixels;
}

bool isCreatableCanvasSize(double width, double height) {
  constexpr double kMax = LayerPictureLimits::kMaxCanvasSide;
  // The sides are doubles: 0.5 fails the lower bound, and NaN fails every comparison.
  return width >= 1 && height >= 1 && width <= kMax && height <= kMax;
}

Result<Image> readLayerPicture(const fs::path& file) {
  Result<std::optional<std::vector<uint8_t>>> bytes = readFileIfPresent(file, LayerPictureLimits::kMaxFileBytes);
  if (!bytes) return Error{quotedName(file) + " cannot be read: " + bytes.error().message};
  // A missing file is not an error; the layer gets an empty picture.
  if (!*bytes) return Image();
  const std::vector<uint8_t>& data = **bytes;
  // Only the header is probed at this point, so a declared size beyond the limits is refused
  // before any decoding.
  Result<PixelRect> header = Image::probe(data);
  if (!header) return Error{quotedName(file) + " cannot be read: " + header.error().message};
  if (!withinPictureLimits(header->width, header->height))
    return Error{quotedName(file) + " declares " + std::to_string(header->width) + " × " +
                 std::to_string(header->height) + " pixels, more than a layer can hold"};
  // The file's bytes stay with the picture, so that a picture saved again unchanged is written as
  // it was read instead of being encoded again: a wallpaper's JPEG as its source, a PNG as the
  // picture's remembered encoding.
  auto kept = std::make_shared<const std::vector<uint8_t>>(std::move(**bytes));
  // The format is judged from the bytes themselves, not from the file name's extension.
  Result<Image> picture = encodedFormatOf(*kept) == ImageFormat::Jpeg ? decodeKeepingSource(std::move(kept), 1)
                                                                      : decodeRememberingPng(std::move(kept), 1);
  if (!picture) return Error{quotedName(file) + " cannot be read: " + picture.error().message};
  return picture;
}

std::optional<std::string> readTitleFile(const fs::path& folder, LoadNotes* notes) {
  // The lambda returns nullopt, so each failure can add its note and end the read in a single
  // return.
  auto note = [&](const std::string& line) {
    if (notes) notes->push_back(line);
    return std::nullopt;
  };
  Result<std::optional<std::vector<uint8_t>>> bytes = readFileIfPresent(folder / ProjectFile::kTitle, kMaxTitleBytes);
  if (!bytes) return note("title.txt is not a short text file, no title (" + bytes.error().message + ")");
  // No title file means no title, and no note is added.
  if (!*bytes) return std::nullopt;
  std::string title((*bytes)->begin(), (*bytes)->end());
  if (!isValidUtf8(title)) return note("title.txt is not UTF-8 text, no title");
  return title;
}

}  // namespace quorlith
