#pragma once
// The document menu of the desktop, for an exported PDF: a small action sheet titled with the
// file's name that offers "Save As…" (a save dialog; the file copied there byte for byte) and
// "Open With…" (a private temporary copy opened in the desktop's handler for PDFs), and "Cancel".
// When the menu has done its work onDismiss hears the choice's title, or "" when the user
// cancelled (the sheet or the save dialog) or the choice failed (its reason shown in an alert).
//
//   DesktopDocumentMenu menu(alerts, {chooser, clipboard, launcher});
//   menu.present({.file = documents / "name.pdf", .onDismiss = [](const std::string& app) { … }});
//   alerts.press("Save As…");  chooser.answer("/tmp/out.pdf");

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/alert.h"
#include "platform/ui/desktop_sinks.h"
#include "platform/ui/document_menu.h"

namespace quorlith {

class DesktopDocumentMenu final : public DocumentMenuPresenter {
 public:
  static constexpr const char* kSaveAs = "Save As…";
  static constexpr const char* kOpenWith = "Open With…";
  static constexpr const char* kCancel = "Cancel";

  DesktopDocumentMenu(AlertPresenter& alerts, DesktopSinks sinks);
  ~DesktopDocumentMenu() override;
  DesktopDocumentMenu(const DesktopDocumentMenu&) = delete;
  DesktopDocumentMenu& operator=(const DesktopDocumentMenu&) = delete;

  void present(DocumentMenuRequest request) override;
  const DocumentMenuRequest* visible() const { return visible_ ? &*visible_ : nullptr; }
  // The sheet's title for the visible request (the file's name).
  std::string title() const;

 private:
  void run(const std::string& choice);
  void finish(const std::string& app);

  AlertPresenter& alerts_;
  DesktopSinks sinks_;
  std::optional<DocumentMenuRequest> visible_;
  bool sheetShowing_ = false;
  unsigned generation_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorlith
