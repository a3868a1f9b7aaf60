#pragma once
// Picture files and pictures from outside the picker: dropped files, a pasted picture. Each file
// becomes one layer, placed as a picked photo is (PhotoImport), in the order given, centred where
// it was dropped. Every file's header is checked first, at once: a file that is not a picture is
// refused without being read and the import's error ("Photo not imported" and the reason) is
// shown. The pictures are then read and decoded off the main thread while the progress indicator
// shows, and placed on the main queue; on the virtual clock (scripts, tests) they are decoded in
// the call itself, so what happens stays deterministic.
//
//   PictureFileImport files(import, host, hud, DecodeThread::Worker);
//   files.importFiles({"a.png", "b.jpg"}, Point{120, 80});   // two layers at (120, 80)

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/photo_import.h"
#include "platform/ui/progress_hud.h"

namespace quorlith {

enum class DecodeThread { Worker, Caller };

class PictureFileImport {
 public:
  PictureFileImport(PhotoImport& import, PhotoImportHost& host, ProgressHud& hud, DecodeThread thread);
  ~PictureFileImport();
  PictureFileImport(const PictureFileImport&) = delete;
  PictureFileImport& operator=(const PictureFileImport&) = delete;

  // `centre` in canvas points; nothing: the canvas centre.
  void importFiles(const std::vector<std::filesystem::path>& files, std::optional<Point> centre);
  // A picture that is already decoded (pasted), at the canvas centre.
  void importPicture(const Image& picture);
  // The import's error, as for a file that is not a picture.
  void showRefusal(const std::string& reason);
  // Whether decoding is under way.
  bool isDecoding() const { return pendingBatches_ > 0; }

 private:
  void placeBatch(std::vector<Result<Image>> decoded, std::optional<Point> centre);

  PhotoImport& import_;
  PhotoImportHost& host_;
  ProgressHud& hud_;
  DecodeThread thread_;
  int pendingBatches_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorlith
