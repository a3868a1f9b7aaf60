#pragma once
// The share ring of a screen and the hand-offs it offers: the social targets, the exports of the
// screen's ExportTools, the photo album, the full-screen preview and (editor) mail.
//
//   std::unique_ptr<ShareTools> share = makeShareTargets(host, exports);
//   share->shareDrawingTapped();

#include <memory>

#include "core/export_tools.h"

namespace quorlith {

std::unique_ptr<ShareTools> makeShareTargets(ExportHost& host, ExportTools& exports);

}  // namespace quorlith
