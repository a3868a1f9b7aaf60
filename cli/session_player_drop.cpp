// The "drop" step and the picture "paste": files dropped on the window and Ctrl+V outside typing,
// handed by name to the screen in view exactly as the window hands them (shell/drop_and_paste.cpp).
#include <QJsonArray>
#include <QJsonObject>
#include <charconv>

#include "app/window_actions.h"
#include "cli/session_player.h"
#include "platform/image/picture_file.h"
#include "platform/view/text_input.h"

namespace quorlith::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDropUsage = "drop takes {\"files\": [\"file\", …], \"at\": [x, y]}";
constexpr const char* kPasteUsage = "paste takes {} (the text being edited), {\"picture\": \"file\"} or {\"files\": [\"file\", …]}";

// Not printf: the locale may write a decimal comma.
std::string number(double value) {
  char digits[32];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  return error == std::errc() ? std::string(digits, end) : "0";
}

std::optional<Point> pointOf(const QJsonValue& value) {
  const QJsonArray pair = value.toArray();
  if (!value.isArray() || pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble()) return std::nullopt;
  return Point{pair[0].toDouble(), pair[1].toDouble()};
}

// A non-empty list of file names, relative ones taken from `folder`.
std::optional<std::vector<fs::path>> filesOf(const QJsonValue& value, const fs::path& folder) {
  if (!value.isArray() || value.toArray().isEmpty()) return std::nullopt;
  std::vector<fs::path> files;
  for (const QJsonValue& entry : value.toArray()) {
    if (!entry.isString() || entry.toString().isEmpty()) return std::nullopt;
    fs::path file = entry.toString().toStdString();
    files.push_back(file.is_relative() ? folder / file : file);
  }
  return files;
}

}  // namespace

SessionPlayer::StepResult SessionPlayer::drop(const QJsonValue& value) {
  const QJsonObject step = value.toObject();
  if (!value.isObject() || step.size() != 2) return StepError{kDropUsage};
  auto files = filesOf(step.value("files"), folder_);
  auto at = pointOf(step.value("at"));
  if (!files || !at) return StepError{kDropUsage};
  std::vector<std::string> args{number(at->x), number(at->y)};
  for (const fs::path& file : *files) args.push_back(file.string());
  if (Result<void> done = runWindowAction(*root_, "importDroppedFiles:", args); !done)
    return StepError{done.error().message};
  return std::nullopt;
}

// What another app left on the clipboard, then Ctrl+V outside typing.
SessionPlayer::StepResult SessionPlayer::pastePicture(const QJsonValue& value) {
  const QJsonObject step = value.toObject();
  if (step.size() != 1) return StepError{kPasteUsage};
  if (focusedTextView(*root_->root()))
    return StepError{"a text is being edited, where Ctrl+V pastes text ({\"paste\": {}}); end typing first"};
  if (step.contains("picture")) {
    if (!step.value("picture").isString()) return StepError{kPasteUsage};
    fs::path file = step.value("picture").toString().toStdString();
    if (file.is_relative()) file = folder_ / file;
    Result<Image> picture = readPictureFile(file);
    if (!picture) return StepError{"cannot copy " + file.string() + ": " + picture.error().message};
    if (Result<void> copied = pictureClipboard_.setPicture(*picture); !copied) return StepError{copied.error().message};
  } else if (auto files = filesOf(step.value("files"), folder_)) {
    pictureClipboard_.setFiles(std::move(*files));
  } else {
    return StepError{kPasteUsage};
  }
  if (Result<void> done = runWindowAction(*root_, "pasteImage"); !done) return StepError{done.error().message};
  return std::nullopt;
}

}  // namespace quorlith::cli
