// Pictures from outside the editor: files dropped on it, the clipboard's picture, and copying the
// selected picture layer out.
#include <charconv>

#include "editor/drawing_view_controller.h"
#include "platform/ui/picture_clipboard.h"

namespace quorlith {
namespace {

std::optional<double> number(const std::string& text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

void MVDrawingViewController::registerDropAndPasteActions() {
  actions_.addWithArguments("importDroppedFiles:", "X Y FILE…", [this](const ActionArgs& args) -> Result<void> {
    if (args.size() < 3) return Error{"importDroppedFiles: takes the drop point and at least one file"};
    auto x = number(args[0]), y = number(args[1]);
    if (!x || !y) return Error{"importDroppedFiles: the drop point is two numbers, not " + args[0] + " " + args[1]};
    importDroppedFiles({args.begin() + 2, args.end()}, {*x, *y});
    return Result<void>::success();
  });
  actions_.add("pasteImage", [this] { pasteImage(); });
  // A file chosen in the desktop's file chooser goes the same way as a dropped one: its header
  // checked at once, the picture decoded on a worker while the progress indicator shows.
  photoImport_->setPickedFileImport(
      [this](const std::filesystem::path& file) { pictureFiles().importFiles({file}, std::nullopt); });
  actions_.addWithArguments("copySelectedLayer", "", [this](const ActionArgs& args) -> Result<void> {
    if (!args.empty()) return Error{"copySelectedLayer takes no arguments"};
    return copySelectedLayer();
  });
}

PictureFileImport& MVDrawingViewController::pictureFiles() {
  if (!pictureFiles_) {
    // Scripts and tests on the virtual clock decode in the call, so they stay deterministic.
    const DecodeThread thread = services_.queue.isVirtual() ? DecodeThread::Caller : DecodeThread::Worker;
    pictureFiles_ = std::make_unique<PictureFileImport>(*photoImport_, *this, services_.presenters.hud, thread);
  }
  return *pictureFiles_;
}

void MVDrawingViewController::importDroppedFiles(const std::vector<std::filesystem::path>& files, Point point) {
  const Point onCanvas = layerContainerView->convertPointFrom(point, nullptr);
  pictureFiles().importFiles(files, onCanvas);
}

void MVDrawingViewController::pasteImage() {
  const ClipboardContent content = PictureClipboard::current().content();
  if (!content.picture.isNull()) {
    pictureFiles().importPicture(content.picture);
  } else if (!content.files.empty()) {
    pictureFiles().importFiles(content.files, std::nullopt);
  } else {
    pictureFiles().showRefusal("The clipboard holds no picture.");
  }
}

Result<void> MVDrawingViewController::copySelectedLayer() {
  std::shared_ptr<ImageView> layer = stack_->activeImageView();
  if (!isBorderVisible() || !layer || layer->image().isNull()) return Error{"no picture layer is selected"};
  return PictureClipboard::current().setPicture(layer->image());
}

}  // namespace quorlith
