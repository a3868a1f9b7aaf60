#pragma once
// The desktop's print panel: Qt's print dialog, set up from the job (its name as the document's
// name, the duplex mode, the page-range option, grey output when asked), and the picture printed
// on one page, as large as the printable area allows with its aspect ratio kept. The completion
// reports done, cancelled, or failed with the printer's domain and state code.
//
// The dialog is injected so that tests can answer it without showing anything; the window's shows
// a QPrintDialog that does not block the main queue.
//
//   shell::QtPrintPanel printer(&window);
//   if (printer.canPrint(png)) printer.present({.jobName = "Quorlith", .item = png, …});

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/ui/print_layout.h"
#include "platform/ui/print_panel.h"

class QPrinter;

namespace quorlith::shell {

// Shows the dialog for `printer` and answers whether the user chose to print.
using PrintDialogRunner =
    std::function<void(QPrinter& printer, const PrintSettings& settings, std::function<void(bool accepted)> answer)>;

class QtPrintPanel final : public PrintPanelPresenter {
 public:
  static constexpr const char* kFailureDomain = "QPrinter";

  explicit QtPrintPanel(QWidget* parent = nullptr, PrintDialogRunner dialog = {});
  void setParent(QWidget* parent) { parent_ = parent; }

  bool canPrint(const std::vector<std::uint8_t>& item) const override;
  void present(PrintJob job) override;

  static std::shared_ptr<QPrinter> makePrinter(const PrintSettings& settings);
  // Prints the encoded picture on one page of `printer`.
  static PrintOutcome printPicture(QPrinter& printer, const std::vector<std::uint8_t>& item);

 private:
  void showDialog(QPrinter& printer, const PrintSettings& settings, std::function<void(bool)> answer);

  QPointer<QWidget> parent_;
  PrintDialogRunner dialog_;
};

}  // namespace quorlith::shell
