#pragma once
// The files of a project folder, one at a time: their names, and reading each of them with the
// checks that files from elsewhere (premade projects, copied folders) need. Reading never
// throws; what cannot be read is reported, or noted for the developer log where the project
// still opens without it.
//
//   std::optional<LayerStateRecord> state = readLayerStateFile(folder, layer.layerID);
//   Result<Image> picture = readLayerPicture(folder / pictureFileName(layer));

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/drawing_layer.h"
#include "core/label_state.h"
#include "core/layer_state.h"
#include "core/state_records_codec.h"
#include "platform/archive/archive_value.h"
#include "platform/image/image.h"
#include "platform/result/result.h"

namespace quorlith {

namespace ProjectFile {
inline constexpr std::string_view kLayers = "layers.txt";
inline constexpr std::string_view kTitle = "title.txt";
inline constexpr std::string_view kFlat = "flat.png";
inline constexpr std::string_view kLabelSuffix = "Label";
inline constexpr std::string_view kBackupSuffix = "_bak";
}  // namespace ProjectFile

// How large a project and its pictures may be, kept here alone so that what the app creates is
// always what its reader takes back. A canvas is at most kMaxCanvasSide pixels a side (the
// custom-size dialog stops lower; scripts and the window's size option are refused above it).
// A picture is read only within kMaxSide (what the decoder takes) and kMaxPixels, a picture of
// the largest square canvas; anything larger counts as missing rather than being decoded.
struct LayerPictureLimits {
  static constexpr int kMaxCanvasSide = 7000;
  static constexpr int kMaxSide = 16384;
  static constexpr long long kMaxPixels = static_cast<long long>(kMaxCanvasSide) * kMaxCanvasSide;
  static constexpr size_t kMaxFileBytes = Image::kMaxFileBytes;
};
// A picture of this size in pixels that a project may hold.
bool withinPictureLimits(int width, int height);
// A canvas of this size in pixels that the app may create: 1 to kMaxCanvasSide a side.
bool isCreatableCanvasSize(double width, double height);

// A name that stays inside the folder it is used in: not empty, not "." or "..", no "/", "\"
// or NUL, no leading "." (kept for temporary files), at most 200 bytes so that the longest
// derived name still fits the file system.
bool isPlainFileName(std::string_view name);
// A plain file name that is not one of the project's own files.
bool isUsableLayerID(std::string_view layerID);

// "<layerID>.jpg" for wallpapers, "<layerID>.png" for all other layers.
std::string pictureFileName(const MVDrawingLayer& layer);
std::string labelFileName(std::string_view layerID);

// A keyed archive file, decoded.
Result<ArchiveValue> readArchiveFile(const std::filesystem::path& file);

// The layer list of "layers.txt"; an error when it is missing or is not a list.
Result<std::vector<MVDrawingLayer>> readLayerListFile(const std::filesystem::path& folder, LoadNotes& notes);
// The record, or nothing when there is none or it cannot be read (noted).
std::optional<LayerStateRecord> readLayerStateFile(const std::filesystem::path& folder, std::string_view layerID,
                                                   LoadNotes* notes = nullptr);
// The record over `base`, nothing when there is no record, an error when it cannot be read.
std::optional<Result<LabelStateRecord>> readLabelStateFile(const std::filesystem::path& folder,
                                                           std::string_view layerID, const LabelStateRecord& base,
                                                           LoadNotes& notes);
// Every reader here opens files as OpenFile does: a symbolic link, a folder, a FIFO or device is
// never read and counts as a file that cannot be read (so the project opens without it, noted).

// The picture at scale 1, decoded from the file's bytes in memory; the null picture when the file
// does not exist; an error when it is not a regular file, is larger than
// LayerPictureLimits::kMaxFileBytes, cannot be decoded or its header declares a size beyond
// LayerPictureLimits.
Result<Image> readLayerPicture(const std::filesystem::path& file);
// The title, or nothing when the file is missing, not a short regular file, or not UTF-8 text.
std::optional<std::string> readTitleFile(const std::filesystem::path& folder, LoadNotes* notes = nullptr);

}  // namespace quorlith
