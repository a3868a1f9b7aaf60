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

// Pictures larger than this are treated as missing rather than decoded: a side beyond what the
// picture decoder takes, or more pixels than any layer of the largest canvas could need (a
// picture twice the largest canvas in both directions).
struct LayerPictureLimits {
  static constexpr int kMaxSide = 16384;
  static constexpr long long kMaxPixels = 7000LL * 7000LL;
};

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
// The picture at scale 1; the null picture when the file does not exist; an error when it cannot
// be decoded or its header declares a size beyond LayerPictureLimits.
Result<Image> readLayerPicture(const std::filesystem::path& file);
// The title, or nothing when the file is missing or not UTF-8 text.
std::optional<std::string> readTitleFile(const std::filesystem::path& folder, LoadNotes* notes = nullptr);

}  // namespace quorlith
