/*
 * Records each picker request and answers it by hand: pickFile decodes a file and passes it to
 * pick, pickPath hands the path itself to onPickedFile when set and otherwise goes through
 * pickFile, and pick and cancel close the picker before calling the handler. Each answer fails
 * when no picker is showing.
 */
#include "platform/ui/image_picker.h"

#include "platform/image/picture_file.h"
#include "platform/log/log.h"

namespace quorlith {

void RecordingImagePicker::setSourceAvailable(PickerSource source, bool available) {
  (source == PickerSource::Camera ? camera_ : library_) = available;
}

bool RecordingImagePicker::isSourceAvailable(PickerSource source) const {
  return source == PickerSource::Camera ? camera_ : library_;
}

void RecordingImagePicker::present(PickerRequest request) {
  diagnostic(request.source == PickerSource::Camera ? "image picker shown on the camera"
                                                    : "image picker shown on the photo library");
  history_.push_back(request);
  visible_ = std::move(request);
}

Result<void> RecordingImagePicker::pickFile(const std::filesystem::path& file) {
  if (!visible_) return Error{"no image picker is showing"};
  // The file was chosen by the user: a link to a picture is followed, a folder or FIFO refused,
  // and a file that does not start like a picture is refused unread.
  Result<Image> picture = readPictureFile(file);
  // On failure visible_ is untouched, so the picker stays open for another answer.
  if (!picture) return Error{"cannot pick " + file.string() + ": " + picture.error().message};
  return pick(std::move(picture).value());
}

Result<void> RecordingImagePicker::pickPath(const std::filesystem::path& file) {
  if (!visible_) return Error{"no image picker is showing"};
  // A request without onPickedFile is read and decoded here instead.
  if (!visible_->onPickedFile) return pickFile(file);
  auto onPickedFile = std::move(visible_->onPickedFile);
  // Closed before the callback so it may present again.
  visible_.reset();
  onPickedFile(file);
  return Result<void>::success();
}

Result<void> RecordingImagePicker::pick(Image picture) {
  if (!visible_) return Error{"no image picker is showing"};
  auto onPicked = std::move(visible_->onPicked);
  // Closed before onPicked, so a callback that presents again is not cleared.
  visible_.reset();
  if (onPicked) onPicked(std::move(picture));
  return Result<void>::success();
}

Result<void> RecordingImagePicker::cancel() {
  if (!visible_) return Error{"no image picker is showing"};
  auto onCancel = std::move(visible_->onCancel);
  visible_.reset();
  if (onCancel) onCancel();
  return Result<void>::success();
}

}  // namespace quorlith
