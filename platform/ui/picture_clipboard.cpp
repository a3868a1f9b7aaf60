/*
 * Keeps one process-wide pointer to the installed clipboard. current() falls back to a static
 * memory clipboard when none is installed. install swaps the pointer and returns the old one,
 * which ScopedPictureClipboard puts back.
 */
#include "platform/ui/picture_clipboard.h"

namespace quorlith {
namespace {
PictureClipboard* installed = nullptr;
}  // namespace

PictureClipboard& PictureClipboard::current() {
  static MemoryPictureClipboard standIn;
  return installed ? *installed : standIn;
}

PictureClipboard* PictureClipboard::install(PictureClipboard* clipboard) {
  PictureClipboard* previous = installed;
  installed = clipboard;
  return previous;
}

Result<void> MemoryPictureClipboard::setPicture(const Image& picture) {
  if (picture.isNull()) return Error{"there is no picture to copy"};
  // Copying a picture clears any file list held before.
  content_ = {picture, {}};
  return Result<void>::success();
}

void MemoryPictureClipboard::setFiles(std::vector<std::filesystem::path> files) { content_ = {Image(), std::move(files)}; }

}  // namespace quorlith
