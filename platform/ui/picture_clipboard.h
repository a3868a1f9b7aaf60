#pragma once
// The clipboard as the editor's picture copy and paste see it: a picture, or files copied in a
// file manager, or neither. The window installs the system's; session scripts and tests a
// MemoryPictureClipboard of their own, so the system's stays untouched. Without an installed
// one, a process-wide memory clipboard stands in.
//
//   ScopedPictureClipboard use(memory);
//   PictureClipboard::current().setPicture(layerPicture);

#include <filesystem>
#include <vector>

#include "platform/image/image.h"
#include "platform/result/result.h"

namespace quorlith {

struct ClipboardContent {
  Image picture;  // null when the clipboard holds none
  std::vector<std::filesystem::path> files;
};

class PictureClipboard {
 public:
  virtual ~PictureClipboard() = default;
  virtual ClipboardContent content() const = 0;
  virtual Result<void> setPicture(const Image& picture) = 0;

  // The installed clipboard, or the stand-in. install returns the one installed before.
  static PictureClipboard& current();
  static PictureClipboard* install(PictureClipboard* clipboard);
};

class MemoryPictureClipboard final : public PictureClipboard {
 public:
  ClipboardContent content() const override { return content_; }
  Result<void> setPicture(const Image& picture) override;
  void setFiles(std::vector<std::filesystem::path> files);
  void setText() { content_ = {}; }  // something that is not a picture

 private:
  ClipboardContent content_;
};

class ScopedPictureClipboard {
 public:
  explicit ScopedPictureClipboard(PictureClipboard& clipboard) : previous_(PictureClipboard::install(&clipboard)) {}
  ~ScopedPictureClipboard() { PictureClipboard::install(previous_); }
  ScopedPictureClipboard(const ScopedPictureClipboard&) = delete;
  ScopedPictureClipboard& operator=(const ScopedPictureClipboard&) = delete;

 private:
  PictureClipboard* previous_;
};

}  // namespace quorlith
