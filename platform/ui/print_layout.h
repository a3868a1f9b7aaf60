#pragma once
// What the desktop's print panel decides without a printer at hand: whether bytes can be printed
// at all (they decode as a picture), what the print dialog is set up with (the job's name as the
// document's name, the duplex mode, the page-range option, grey output when asked) and where the
// picture lands on the page: as large as fits, its aspect ratio kept, centred.
//
//   if (isPrintablePicture(job.item)) { PrintSettings s = printSettingsOf(job); … }
//   Rect target = fitPictureInPage(picture.size(), pageRect);

#include <cstdint>
#include <string>
#include <vector>

#include "platform/geometry/geometry.h"
#include "platform/ui/print_panel.h"

namespace quorlith {

struct PrintSettings {
  std::string documentName{};
  DuplexMode duplex = DuplexMode::None;
  bool showsPageRange = false;
  bool grayscale = false;
};

bool isPrintablePicture(const std::vector<std::uint8_t>& bytes);
PrintSettings printSettingsOf(const PrintJob& job);
// The largest rectangle of the picture's proportions inside `page`, centred in it; an empty
// rectangle at the page's centre for a picture without area.
Rect fitPictureInPage(Size picture, Rect page);

}  // namespace quorlith
