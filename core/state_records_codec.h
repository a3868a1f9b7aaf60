#pragma once
// The three kinds of keyed-archive root a project folder holds, as archive values: the layer
// list ("layers.txt": a mutable array of MVDrawingLayer objects), the layer-state record and the
// label-state record (mutable dictionaries keyed by the stored names). Encoding writes exactly
// the stored keys and kinds; decoding takes what is sound, keeps the given base values for the
// rest and says in `notes` what it passed over. Nothing here touches files.
//
//   ArchiveValue list = encodeLayerList(stack.layers);
//   Result<std::vector<MVDrawingLayer>> layers = decodeLayerList(root, notes);

#include <memory>
#include <string>
#include <vector>

#include "core/drawing_layer.h"
#include "core/label_state.h"
#include "core/layer_state.h"
#include "platform/archive/archive_value.h"
#include "platform/result/result.h"

namespace quorlith {

// Lines for the developer log, one per thing skipped or repaired.
using LoadNotes = std::vector<std::string>;

inline constexpr std::string_view kLayerClassName = "MVDrawingLayer";

ArchiveValue encodeLayerList(const std::vector<std::shared_ptr<MVDrawingLayer>>& layers);
// Layers without their picture views. Entries that are not layer objects, whose identifier
// cannot name a file, or that would share a file with an earlier layer (LayerFileNames), are
// skipped; a root that is not an array is an error.
Result<std::vector<MVDrawingLayer>> decodeLayerList(const ArchiveValue& root, LoadNotes& notes);

ArchiveValue encodeLayerStateRecord(const LayerStateRecord& record);
// A root that is not a dictionary is an error; unreadable entries are left out of the record.
Result<LayerStateRecord> decodeLayerStateRecord(const ArchiveValue& root, LoadNotes& notes);

ArchiveValue encodeLabelStateRecord(const LabelStateRecord& record);
// Keys that are missing or unreadable keep their value from `base`.
Result<LabelStateRecord> decodeLabelStateRecord(const ArchiveValue& root, const LabelStateRecord& base,
                                                LoadNotes& notes);

// Number text as the records store it: "%f" for reals, "%ld" for integers.
std::string decimalString(double value);
std::string integerString(long value);

}  // namespace quorlith
