#pragma once
// The document menu: offers a file (an exported PDF) to the apps that can take it, anchored at a
// rectangle of the presenting screen. The screen holds the request for as long as the menu shows.
//
//   menu.present({.file = pdfPath, .anchor = {screenBounds}, .onDismiss = [&](auto& app) { … }});
//   recording.choose("Files");

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/result/result.h"
#include "platform/ui/popover_anchor.h"

namespace quorlith {

struct DocumentMenuRequest {
  std::filesystem::path file{};
  PopoverAnchor anchor{};
  // After the menu closes: the app the file went to, or empty when the user closed the menu.
  std::function<void(const std::string& app)> onDismiss{};
};

class DocumentMenuPresenter {
 public:
  virtual ~DocumentMenuPresenter() = default;
  virtual void present(DocumentMenuRequest request) = 0;  // replaces a menu already showing
};

class RecordingDocumentMenu final : public DocumentMenuPresenter {
 public:
  void present(DocumentMenuRequest request) override;

  const DocumentMenuRequest* visible() const { return visible_ ? &*visible_ : nullptr; }
  const std::vector<DocumentMenuRequest>& history() const { return history_; }
  Result<void> choose(std::string app);
  Result<void> close();

 private:
  std::optional<DocumentMenuRequest> visible_;
  std::vector<DocumentMenuRequest> history_;
};

}  // namespace quorlith
