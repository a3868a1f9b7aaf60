/*
 * Brings dropped picture files and pasted pictures onto the canvas through PhotoImport.
 * importFiles opens every path at once and gathers open failures into one alert. It then decodes
 * the accepted files either in the call or on a detached thread whose results are posted to the
 * main queue. placeBatch places each result in order.
 */
#include "content/picture_file_import.h"

#include <thread>

#include "platform/image/picture_file.h"
#include "platform/log/log.h"

namespace quorlith {
namespace {

// Keeps one result per file, in the given order, so failed decodes reach placeBatch as errors
// rather than vanishing.
std::vector<Result<Image>> decodeAll(std::vector<OpenFile> files) {
  std::vector<Result<Image>> pictures;
  for (OpenFile& file : files) pictures.push_back(decodePictureFile(std::move(file)));
  return pictures;
}

}  // namespace

PictureFileImport::PictureFileImport(PhotoImport& import, PhotoImportHost& host, ProgressHud& hud,
                                     DecodeThread thread)
    : import_(import), host_(host), hud_(hud), thread_(thread) {}

// A batch posted after destruction finds this flag false and returns before touching `this`.
PictureFileImport::~PictureFileImport() { *alive_ = false; }

void PictureFileImport::showRefusal(const std::string& reason) {
  host_.alertPresenter().present(Alert::plain("Photo not imported", reason, {{"OK", ButtonStyle::Cancel}}));
}

void PictureFileImport::importFiles(const std::vector<std::filesystem::path>& files, std::optional<Point> centre) {
  // The headers are checked here, at once; only pictures are read.
  std::vector<OpenFile> pictures;
  std::string refusals;
  for (const auto& path : files) {
    Result<OpenFile> file = openPictureFile(path);
    if (file) {
      pictures.push_back(std::move(*file));
    } else {
      // Reasons are joined by newlines so a drop of several bad files raises one alert, not one
      // each.
      refusals += (refusals.empty() ? "" : "\n") + file.error().message;
    }
  }
  // The refusal is shown even when some files passed; those still go on to decoding.
  if (!refusals.empty()) showRefusal(refusals);
  if (pictures.empty()) return;

  // In the Caller case the pictures are placed before returning, with no progress indicator and no
  // change to pendingBatches_.
  if (thread_ == DecodeThread::Caller) {
    placeBatch(decodeAll(std::move(pictures)), centre);
    return;
  }
  // Counts batches in flight so overlapping drops share the indicator: two drops give 2, the first
  // finishing leaves 1 and the indicator up, the second dismisses it.
  ++pendingBatches_;
  hud_.show(HudMessage::busy());
  CrossThreadPoster poster = host_.mainQueue().crossThreadPoster();
  std::weak_ptr<bool> alive = alive_;
  std::thread([this, poster, alive, centre, files = std::move(pictures)]() mutable {
    auto decoded = std::make_shared<std::vector<Result<Image>>>(decodeAll(std::move(files)));
    // Back on the main thread; an import that went away meanwhile places nothing.
    poster.post([this, alive, centre, decoded] {
      // Checked on the main thread before `this` or hud_ is used; a destroyed import leaves the
      // flag false or already released.
      if (auto flag = alive.lock(); !flag || !*flag) return;
      if (--pendingBatches_ == 0) hud_.dismiss();
      placeBatch(std::move(*decoded), centre);
    });
  }).detach();
}

void PictureFileImport::importPicture(const Image& picture) {
  // A null picture raises a refusal instead of placing an empty layer.
  if (picture.isNull()) {
    showRefusal("The clipboard holds no picture.");
    return;
  }
  import_.placePicture(picture, std::nullopt);
}

void PictureFileImport::placeBatch(std::vector<Result<Image>> decoded, std::optional<Point> centre) {
  std::string failures;
  // Successes are placed as they come, so a failure in the middle does not stop the pictures after
  // it.
  for (Result<Image>& picture : decoded) {
    if (picture) {
      import_.placePicture(*picture, centre);
    } else {
      diagnostic("dropped picture not imported: " + picture.error().message);
      failures += (failures.empty() ? "" : "\n") + picture.error().message;
    }
  }
  if (!failures.empty()) showRefusal(failures);
}

}  // namespace quorlith
