/*
 * Printer-free helpers for the print panel: a full decode test for printability, a copy of the
 * job's fields into dialog settings, and aspect-preserving placement of the picture on the page.
 */
#include "platform/ui/print_layout.h"

#include <algorithm>

#include "platform/image/image.h"

namespace quorlith {

bool isPrintablePicture(const std::vector<std::uint8_t>& bytes) {
  // A header alone is not enough: a cut-off file would only fail once the printer is chosen.
  return !bytes.empty() && Image::decode(bytes).ok();
}

PrintSettings printSettingsOf(const PrintJob& job) {
  return {job.jobName, job.duplex, job.showsPageRange, job.outputType == PrintOutputType::Grayscale};
}

Rect fitPictureInPage(Size picture, Rect page) {
  const Point centre{page.origin.x + page.size.width / 2, page.origin.y + page.size.height / 2};
  if (picture.width <= 0 || picture.height <= 0 || page.size.width <= 0 || page.size.height <= 0)
    return Rect::make(centre.x, centre.y, 0, 0);
  // Example: a 400 × 200 picture on a 100 × 100 page at the origin gives scale min(0.25, 0.5) =
  // 0.25, so a 100 × 50 rectangle at (0, 25).
  const double scale = std::min(page.size.width / picture.width, page.size.height / picture.height);
  const Size fitted{picture.width * scale, picture.height * scale};
  return Rect::make(centre.x - fitted.width / 2, centre.y - fitted.height / 2, fitted.width, fitted.height);
}

}  // namespace quorlith
