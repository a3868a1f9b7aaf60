#pragma once
// The share ring in a dump, only while it is open or its full-screen preview is up (so dumps of
// screens without it stay as they were): whether it is open, where and how large, its bubbles in
// ring order, and whether the preview is up.
//
//   addShareRing(state, editor->shareTools());   // "shareRing": {"showing": true, …}

#include "cli/json_writer.h"
#include "core/export_tools.h"

namespace quorlith::cli {

Json shareRingJson(const ShareRingState& ring);
// Sets "shareRing" on `state` when `tools` shows anything; a null `tools` adds nothing.
void addShareRing(Json& state, const ShareTools* tools);

}  // namespace quorlith::cli
