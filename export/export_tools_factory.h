#pragma once
// The export subsystem's factory, which app/ hands to the screens: it makes an ExportTool for a
// screen and, over it, the screen's share ring.
//
//   EditorServices services{…, &exportToolsFactory()};
//   auto exports = exportToolsFactory().makeExportTools(host);

#include "core/export_tools.h"

namespace quorlith {

ExportToolsFactory& exportToolsFactory();

}  // namespace quorlith
