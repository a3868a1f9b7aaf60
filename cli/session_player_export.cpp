// The session steps that answer the desktop's share sheet, the PDF's document menu and the print
// panel, as a person would: the choice on the drawn sheet, then the file in the save dialog. Each
// refuses when nothing of its kind is showing. Dumps list what of them is showing.
#include <QJsonArray>
#include <QJsonObject>

#include "cli/session_player.h"
#include "platform/files/file_reader.h"
#include "platform/image/image_source.h"
#include "platform/ui/print_layout.h"

namespace quorlith::cli {
namespace {
namespace fs = std::filesystem;

std::string text(const QJsonValue& value) { return value.toString().toStdString(); }

std::string itemText(const ActivityItem& item) {
  if (const Image* picture = std::get_if<Image>(&item)) {
    std::string described = "picture " + std::to_string(picture->pixelWidth()) + "x" + std::to_string(picture->pixelHeight());
    if (EncodedBytes source = encodedSourceOf(*picture))
      if (std::optional<ImageFormat> format = encodedFormatOf(*source))
        described += *format == ImageFormat::Jpeg ? " (JPEG)" : " (PNG)";
    return described;
  }
  if (const std::string* words = std::get_if<std::string>(&item)) return "text \"" + *words + "\"";
  return "file " + std::get<fs::path>(item).filename().string();
}

const char* duplexName(DuplexMode mode) {
  switch (mode) {
    case DuplexMode::LongEdge: return "longEdge";
    case DuplexMode::ShortEdge: return "shortEdge";
    case DuplexMode::None: break;
  }
  return "none";
}

}  // namespace

// {"choose": TITLE, "path": FILE} or "cancel": the frontmost dialog must be the sheet titled
// `title`; "Save As…" then answers the save dialog with the file, relative to the script's folder.
SessionPlayer::StepResult SessionPlayer::answerSheet(const std::string& step, const std::string& title,
                                                     const QJsonValue& value) {
  const std::string usage = step + " takes {\"choose\": \"Save As…\", \"path\": FILE}, {\"choose\": TITLE} or \"cancel\"";
  const QJsonObject request = value.toObject();
  const bool cancel = value.isString() && text(value) == "cancel";
  if (!cancel && !(value.isObject() && request.value("choose").isString())) return StepError{usage};
  const std::string choice = cancel ? std::string("Cancel") : text(request.value("choose"));
  const bool saving = choice == DesktopActivitySheet::kSaveAs;
  if (saving != request.value("path").isString() || (saving && request.value("path").toString().isEmpty()))
    return StepError{saving ? "\"Save As…\" needs the \"path\" to save to" : "only \"Save As…\" takes a path"};
  const Alert* shown = root_->alerts().visible();
  if (!shown || shown->kind != AlertKind::ActionSheet || shown->title != title)
    return StepError{"the " + step + " sheet is not in front"};
  if (!shown->button(choice)) return StepError{"the " + step + " sheet offers no \"" + choice + "\""};
  if (Result<void> pressed = root_->alerts().press(choice); !pressed) return StepError{pressed.error().message};
  if (!saving) return std::nullopt;
  // Like a screenshot, what the script saves lands relative to where it is played, never beside
  // the script (tests play theirs from the source tree).
  const fs::path file = text(request.value("path"));
  std::error_code ignored;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ignored);
  if (Result<void> answered = saveChooser_.answer(file); !answered) return StepError{answered.error().message};
  savedFiles_.push_back(file);
  return std::nullopt;
}

SessionPlayer::StepResult SessionPlayer::share(const QJsonValue& value) {
  const DesktopActivitySheet* sheet = root_->desktopSheet();
  if (!sheet || !sheet->visible()) return StepError{"no share sheet is showing"};
  return answerSheet("share", DesktopActivitySheet::kTitle, value);
}

SessionPlayer::StepResult SessionPlayer::documentMenu(const QJsonValue& value) {
  const DesktopDocumentMenu* menu = root_->desktopMenu();
  if (!menu || !menu->visible()) return StepError{"no document menu is showing"};
  return answerSheet("documentMenu", menu->title(), value);
}

SessionPlayer::StepResult SessionPlayer::print(const QJsonValue& value) {
  const QJsonArray failure = value.toObject().value("fail").toArray();
  PrintOutcome outcome;
  if (value.isString() && text(value) == "done")
    outcome = PrintOutcome::done();
  else if (value.isString() && text(value) == "cancel")
    outcome = PrintOutcome::cancelled();
  else if (value.isObject() && failure.size() == 2 && failure[0].isString() && failure[1].isDouble())
    outcome = PrintOutcome::failed({text(failure[0]), static_cast<long>(failure[1].toDouble())});
  else
    return StepError{"print takes \"done\", \"cancel\" or {\"fail\": [DOMAIN, CODE]}"};
  if (Result<void> finished = root_->recordings().printPanel.finish(outcome); !finished)
    return StepError{finished.error().message};
  return std::nullopt;
}

namespace {

// What a file saved through a sheet holds, as far as a dump needs it: "PNG 600x800", "PDF".
std::string savedFileText(const fs::path& file) {
  Result<std::vector<uint8_t>> bytes = readWholeFile(file, size_t{512} << 20, LinkPolicy::Follow);
  if (!bytes) return "unreadable: " + bytes.error().message;
  const std::string head(bytes->begin(), bytes->begin() + static_cast<long>(std::min<size_t>(5, bytes->size())));
  if (head == "%PDF-") return "PDF";
  std::optional<ImageFormat> format = encodedFormatOf(*bytes);
  Result<PixelRect> pixels = Image::probe(*bytes);
  if (!format || !pixels) return "not a picture";
  return std::string(*format == ImageFormat::Jpeg ? "JPEG " : "PNG ") + std::to_string(pixels->width) + "x" +
         std::to_string(pixels->height);
}

}  // namespace

// Only what is showing is listed, so dumps of sessions that show none of these stay as they were.
void SessionPlayer::addSystemScreens(Json& state) const {
  const SaveFileRequest* saving = saveChooser_.visible();
  if (const DesktopActivitySheet* sheet = root_->desktopSheet(); sheet && sheet->visible()) {
    std::vector<std::string> items;
    for (const ActivityItem& item : sheet->visible()->items) items.push_back(itemText(item));
    Json shown = Json::object();
    shown.set("items", Json::strings(items))
        .set("choices", Json::strings(sheet->choices()))
        .set("saveDialog", saving ? Json(saving->suggestedName) : Json());
    state.set("shareSheet", std::move(shown));
  }
  if (const DesktopDocumentMenu* menu = root_->desktopMenu(); menu && menu->visible()) {
    Json shown = Json::object();
    shown.set("file", menu->title()).set("saveDialog", saving ? Json(saving->suggestedName) : Json());
    state.set("documentMenu", std::move(shown));
  }
  if (const PrintJob* job = root_->recordings().printPanel.visible()) {
    Json shown = Json::object();
    shown.set("jobName", job->jobName)
        .set("duplex", duplexName(job->duplex))
        .set("showsPageRange", job->showsPageRange)
        .set("printable", isPrintablePicture(job->item));
    state.set("printPanel", std::move(shown));
  }
  if (shareClipboard_.image())
    state.set("clipboardPicture", Json::numbers({double(shareClipboard_.image()->pixelWidth()),
                                                 double(shareClipboard_.image()->pixelHeight())}));
  if (!savedFiles_.empty()) {
    Json saved = Json::object();
    for (const fs::path& file : savedFiles_) saved.set(file.string(), savedFileText(file));
    state.set("savedFiles", std::move(saved));
  }
  if (!launcher_.opened().empty()) {
    std::vector<std::string> names;
    for (const fs::path& file : launcher_.opened()) names.push_back(file.filename().string());
    state.set("openedWith", Json::strings(names));
  }
}

}  // namespace quorlith::cli
