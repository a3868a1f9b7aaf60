/*
 * Implements the desktop's save chooser, clipboard and file launcher on Qt. The save chooser
 * builds a QFileDialog that deletes itself when closed and reports the chosen path, or nothing, to
 * the caller's callback once the dialog finishes. A picture reaches the clipboard by encoding it
 * to PNG and loading those bytes into a QImage, while text goes straight to the clipboard. Paths
 * pass between std::filesystem and QString through Qt's file-name encoding in both directions.
 */
#include "shell/desktop_sinks.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QStandardPaths>
#include <QUrl>
#include <memory>

namespace quorlith::shell {
namespace {

// Decodes the path's bytes with Qt's file-name codec, matching toPath below.
QString fromPath(const std::filesystem::path& path) { return QFile::decodeName(QByteArray::fromStdString(path.string())); }

std::filesystem::path toPath(const QString& name) {
  const QByteArray bytes = QFile::encodeName(name);
  // Builds the path from the encoded bytes with an explicit length, so they reach the path as Qt
  // encoded them.
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Only the extension decides, compared case-sensitively: "shot.png" is a picture, while "shot.PNG"
// has the extension ".PNG" and is not.
bool isPicture(const std::string& name) {
  const std::string extension = std::filesystem::path(name).extension().string();
  return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

}  // namespace

void QtSaveFileChooser::choose(SaveFileRequest request, std::function<void(std::optional<std::filesystem::path>)> done) {
  const auto place = isPicture(request.suggestedName) ? QStandardPaths::PicturesLocation : QStandardPaths::DocumentsLocation;
  QString folder = QStandardPaths::writableLocation(place);
  // Falls back to the home folder when Qt reports no such location, or reports one that does not
  // exist on disk.
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();  // not every home has one
  const QString start = QDir(folder).filePath(QString::fromStdString(request.suggestedName));
  // An empty filter leaves the dialog unfiltered; otherwise "All files (*)" follows the caller's
  // filter as a second choice, separated by Qt's ";;".
  const QString filter = request.filter.empty() ? QString() : QString::fromStdString(request.filter) + ";;All files (*)";
  auto* dialog = new QFileDialog(parent_, "Save As", start, filter);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  const QString suffix = QString::fromStdString(std::filesystem::path(request.suggestedName).extension().string());
  // extension() keeps the leading dot, so mid(1) drops it: "scan.pdf" gives ".pdf" and the default
  // suffix "pdf"; a name without an extension sets none.
  if (suffix.size() > 1) dialog->setDefaultSuffix(suffix.mid(1));
  // Shared so that every copy of the connected lambda calls the same callback, which is moved in
  // only once.
  auto answer = std::make_shared<std::function<void(std::optional<std::filesystem::path>)>>(std::move(done));
  // finished comes once, for a chosen file and for a cancel alike.
  QObject::connect(dialog, &QDialog::finished, dialog, [dialog, answer](int result) {
    const QStringList files = dialog->selectedFiles();
    std::optional<std::filesystem::path> chosen;
    // A cancel, or an accept with no selected file, leaves chosen empty, so done still runs, with
    // nullopt.
    if (result == QDialog::Accepted && !files.isEmpty()) chosen = toPath(files.front());
    if (*answer) (*answer)(std::move(chosen));
  });
  // open() shows the dialog and returns at once; done runs later, from finished.
  dialog->open();
}

Result<void> QtClipboard::setImage(const Image& picture) { return copyPictureToSystemClipboard(picture); }

Result<void> copyPictureToSystemClipboard(const Image& picture) {
  Result<std::vector<uint8_t>> png = picture.encode(ImageFormat::Png);
  if (!png) return png.error();
  QImage image;
  // The size is cast to int because loadFromData takes an int length.
  if (!image.loadFromData(png->data(), static_cast<int>(png->size()), "PNG")) return Error{"cannot copy the picture"};
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return Error{"there is no clipboard"};
  clipboard->setImage(image);
  return Result<void>::success();
}

Result<void> QtClipboard::setText(const std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return Error{"there is no clipboard"};
  clipboard->setText(QString::fromStdString(text));
  return Result<void>::success();
}

Result<void> QtFileLauncher::open(const std::filesystem::path& file) {
  // openUrl returns false when no handler takes the file; the message names only the file, not its
  // folder.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(fromPath(file))))
    return Error{"no application opens " + file.filename().string() + " on this desktop"};
  return Result<void>::success();
}

}  // namespace quorlith::shell
