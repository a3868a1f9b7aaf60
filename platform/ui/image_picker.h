#pragma once
// The image picker: lets the user take a photo or choose one from the photo library, and hands
// back the picture as picked (not edited). Picking or cancelling closes the picker before the
// callback runs. Screens ask isSourceAvailable first.
//
//   picker.present({.source = PickerSource::PhotoLibrary, .onPicked = placePhoto});
//   recording.pickFile("photo.jpg");   // decodes the file and hands it over
//   recording.pickPath("photo.jpg");   // hands the file itself over when the screen takes files

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "platform/image/image.h"
#include "platform/result/result.h"

namespace quorlith {

enum class PickerSource { PhotoLibrary, Camera };
enum class PickerPresentation { FullScreen, OverCurrentContext };

struct PickerRequest {
  PickerSource source = PickerSource::PhotoLibrary;
  PickerPresentation presentation = PickerPresentation::FullScreen;
  std::function<void(Image)> onPicked{};
  std::function<void()> onCancel{};
  bool allowsEditing = false;
  // When set, a picker that hands over files (the desktop's file chooser) gives the chosen file
  // here unread instead of decoding it itself, so the screen can check it at once and decode it
  // off the main thread.
  std::function<void(std::filesystem::path)> onPickedFile{};
};

class ImagePicker {
 public:
  virtual ~ImagePicker() = default;
  virtual bool isSourceAvailable(PickerSource source) const = 0;
  virtual void present(PickerRequest request) = 0;
};

class RecordingImagePicker final : public ImagePicker {
 public:
  // The photo library is available and there is no camera, as on a desktop, unless set.
  void setSourceAvailable(PickerSource source, bool available);
  bool isSourceAvailable(PickerSource source) const override;
  void present(PickerRequest request) override;

  const PickerRequest* visible() const { return visible_ ? &*visible_ : nullptr; }
  const std::vector<PickerRequest>& history() const { return history_; }
  // Answers the open picker with the picture in `file`; an unreadable file leaves it open.
  Result<void> pickFile(const std::filesystem::path& file);
  // Answers it with a file as the desktop's file chooser does: handed over unread when the
  // screen takes files (onPickedFile), otherwise read here as by pickFile.
  Result<void> pickPath(const std::filesystem::path& file);
  Result<void> pick(Image picture);
  Result<void> cancel();

 private:
  bool library_ = true;
  bool camera_ = false;
  std::optional<PickerRequest> visible_;
  std::vector<PickerRequest> history_;
};

}  // namespace quorlith
