#pragma once
// The desktop's own places where an exported picture or file can go: a save dialog that names a
// file, the system clipboard, and the handler the desktop opens a file type with. The window fills
// them with native dialogs and services (shell/); tests and session scripts with the recording
// ones here, which keep what they were given and are answered by hand.
//
//   RecordingSaveFileChooser chooser;  chooser.choose({"Quorlith.png"}, [](auto path) { … });
//   chooser.answer("/tmp/out.png");

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "platform/result/result.h"

namespace quorlith {

struct SaveFileRequest {
  std::string suggestedName{};  // "Quorlith.png"
  std::string filter{};         // what the dialog lists, e.g. "PNG picture (*.png)"
};

// Asks where to save a file; the answer is the path, or nothing when the user cancelled.
class SaveFileChooser {
 public:
  virtual ~SaveFileChooser() = default;
  virtual void choose(SaveFileRequest request, std::function<void(std::optional<std::filesystem::path>)> done) = 0;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual Result<void> setImage(const Image& picture) = 0;
  virtual Result<void> setText(const std::string& text) = 0;
};

// Opens a file in the application the desktop chooses for its type.
class FileLauncher {
 public:
  virtual ~FileLauncher() = default;
  virtual Result<void> open(const std::filesystem::path& file) = 0;
};

class RecordingSaveFileChooser final : public SaveFileChooser {
 public:
  void choose(SaveFileRequest request, std::function<void(std::optional<std::filesystem::path>)> done) override;
  const SaveFileRequest* visible() const { return pending_ ? &pending_->request : nullptr; }
  // Closes the dialog with that file chosen, or cancelled with nothing.
  Result<void> answer(std::optional<std::filesystem::path> file);

 private:
  struct Pending {
    SaveFileRequest request;
    std::function<void(std::optional<std::filesystem::path>)> done;
  };
  std::optional<Pending> pending_;
};

class RecordingClipboard final : public Clipboard {
 public:
  Result<void> setImage(const Image& picture) override;
  Result<void> setText(const std::string& text) override;
  const std::optional<Image>& image() const { return image_; }
  const std::optional<std::string>& text() const { return text_; }
  void refuse(std::string reason) { refusal_ = std::move(reason); }

 private:
  std::optional<Image> image_;
  std::optional<std::string> text_;
  std::string refusal_;
};

class RecordingFileLauncher final : public FileLauncher {
 public:
  Result<void> open(const std::filesystem::path& file) override;
  const std::vector<std::filesystem::path>& opened() const { return opened_; }
  void refuse(std::string reason) { refusal_ = std::move(reason); }

 private:
  std::vector<std::filesystem::path> opened_;
  std::string refusal_;
};

// The three together, as the share sheet and the document menu take them.
struct DesktopSinks {
  SaveFileChooser& saveChooser;
  Clipboard& clipboard;
  FileLauncher& launcher;
};

}  // namespace quorlith
