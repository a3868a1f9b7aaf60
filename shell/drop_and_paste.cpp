#include "shell/drop_and_paste.h"

#include <QBuffer>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

#include <charconv>

#include "shell/desktop_sinks.h"

namespace quorlith::shell {
namespace {

// Not printf: the desktop's locale may write a decimal comma.
std::string number(double value) {
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : "0";
}

// Through PNG, so the picture keeps its alpha exactly as the codecs read it.
Image imageOf(const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (image.isNull() || !image.save(&buffer, "PNG")) return Image();
  Result<Image> decoded =
      Image::decode({reinterpret_cast<const uint8_t*>(png.constData()), static_cast<size_t>(png.size())});
  return decoded ? *decoded : Image();
}

}  // namespace

std::vector<std::filesystem::path> localFilesOf(const QMimeData& data) {
  std::vector<std::filesystem::path> files;
  for (const QUrl& url : data.urls()) {
    if (!url.isLocalFile()) continue;
    // As bytes: names that are not UTF-8 reach the file system as they are.
    const QByteArray name = QFile::encodeName(url.toLocalFile());
    files.emplace_back(std::string(name.constData(), static_cast<size_t>(name.size())));
  }
  return files;
}

ClipboardContent QtPictureClipboard::content() const {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (!data) return {};
  if (data->hasImage()) return {imageOf(qvariant_cast<QImage>(data->imageData())), {}};
  return {Image(), localFilesOf(*data)};
}

Result<void> QtPictureClipboard::setPicture(const Image& picture) { return copyPictureToSystemClipboard(picture); }

DropAndPaste::DropAndPaste(AppWindow& window, MainQueue& queue) : window_(window), queue_(queue) {
  window_.setAcceptDrops(true);
  window_.installEventFilter(this);
  // On the worker's thread: ask the Qt loop to touch the queue on the main thread, which re-arms
  // the window's timer for the posted work (a call queued to a gone object is dropped).
  queue_.setCrossThreadWakeUp([this] {
    QMetaObject::invokeMethod(this, [this] { queue_.runNextTurn([] {}); }, Qt::QueuedConnection);
  });
}

DropAndPaste::~DropAndPaste() {
  queue_.setCrossThreadWakeUp({});
  window_.removeEventFilter(this);
}

bool DropAndPaste::handleKey(const QKeyEvent& key) {
  if (window_.editingTextView() || !window_.onAction) return false;  // the text's own copy and paste
  if (key.matches(QKeySequence::Paste)) {
    window_.onAction("pasteImage", {});
    return true;
  }
  if (key.matches(QKeySequence::Copy)) {
    window_.onAction("copySelectedLayer", {});
    return true;
  }
  return false;
}

bool DropAndPaste::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &window_) return false;
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDropEvent*>(event);
      if (!drag->mimeData() || !drag->mimeData()->hasUrls()) return false;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const std::vector<std::filesystem::path> files = drop->mimeData() ? localFilesOf(*drop->mimeData())
                                                                        : std::vector<std::filesystem::path>{};
      if (files.empty() || !window_.onAction) return false;
      const Point at = window_.toPoints(drop->position());
      std::vector<std::string> args{number(at.x), number(at.y)};
      for (const auto& file : files) args.push_back(file.string());
      window_.onAction("importDroppedFiles:", args);
      drop->acceptProposedAction();
      return true;
    }
    case QEvent::KeyPress:
      return handleKey(*static_cast<QKeyEvent*>(event));
    default:
      return false;
  }
}

}  // namespace quorlith::shell
