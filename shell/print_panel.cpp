/*
 * Implements the print panel on QPrinter and QPrintDialog. present turns the job into settings,
 * makes a high-resolution printer, and hands it to the injected dialog runner or to the panel's
 * own dialog. The answer callback holds shared ownership of the printer and the job, so both
 * outlive present. Acceptance prints the picture scaled into the page's viewport, refusal reports
 * cancelled, and a failure carries the printer's state as its code under kFailureDomain.
 */
#include "shell/print_panel.h"

#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/log/log.h"

namespace quorlith::shell {
namespace {

// DuplexMode::None, and any value outside the enum, fall through to DuplexNone.
QPrinter::DuplexMode qtDuplex(DuplexMode mode) {
  switch (mode) {
    case DuplexMode::LongEdge: return QPrinter::DuplexLongSide;
    case DuplexMode::ShortEdge: return QPrinter::DuplexShortSide;
    case DuplexMode::None: break;
  }
  return QPrinter::DuplexNone;
}

PrintOutcome failure(const QPrinter& printer) {
  // The printer's state is its error code; QPrinter::Error when nothing more precise is known.
  const long state = printer.printerState() == QPrinter::Idle ? QPrinter::Error : printer.printerState();
  return PrintOutcome::failed({QtPrintPanel::kFailureDomain, state});
}

}  // namespace

QtPrintPanel::QtPrintPanel(QWidget* parent, PrintDialogRunner dialog) : parent_(parent), dialog_(std::move(dialog)) {}

bool QtPrintPanel::canPrint(const std::vector<std::uint8_t>& item) const { return isPrintablePicture(item); }

std::shared_ptr<QPrinter> QtPrintPanel::makePrinter(const PrintSettings& settings) {
  auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  printer->setDocName(QString::fromStdString(settings.documentName));
  // Qt keeps a duplex mode only for a printer that can print both sides (not for a PDF file).
  printer->setDuplex(qtDuplex(settings.duplex));
  printer->setColorMode(settings.grayscale ? QPrinter::GrayScale : QPrinter::Color);
  return printer;
}

PrintOutcome QtPrintPanel::printPicture(QPrinter& printer, const std::vector<std::uint8_t>& item) {
  QImage picture;
  // Bytes Qt cannot decode fail before any painting begins.
  if (!picture.loadFromData(item.data(), static_cast<int>(item.size()))) return failure(printer);
  QPainter painter;
  if (!painter.begin(&printer)) return failure(printer);
  // The viewport is the printable area in the printer's device coordinates; fitPictureInPage
  // places the picture inside it.
  const QRect area = painter.viewport();
  const Rect target = fitPictureInPage({static_cast<double>(picture.width()), static_cast<double>(picture.height())},
                                       Rect::make(area.x(), area.y(), area.width(), area.height()));
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(target.origin.x, target.origin.y, target.size.width, target.size.height), picture);
  // end() finishes the page; a false result, or an Error state afterwards, counts as a failure.
  if (!painter.end() || printer.printerState() == QPrinter::Error) return failure(printer);
  return PrintOutcome::done();
}

void QtPrintPanel::showDialog(QPrinter& printer, const PrintSettings& settings, std::function<void(bool)> answer) {
  auto* dialog = new QPrintDialog(&printer, parent_);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle("Print");
  dialog->setOption(QAbstractPrintDialog::PrintPageRange, settings.showsPageRange);
  QObject::connect(dialog, &QDialog::finished, dialog,
                   [answer = std::move(answer)](int result) { answer(result == QDialog::Accepted); });
  dialog->open();
}

void QtPrintPanel::present(PrintJob job) {
  const PrintSettings settings = printSettingsOf(job);
  std::shared_ptr<QPrinter> printer = makePrinter(settings);
  diagnostic("print dialog shown for \"" + job.jobName + "\"");
  // The printer and the job live until the dialog has answered.
  auto held = std::make_shared<PrintJob>(std::move(job));
  auto answer = [printer, held](bool accepted) {
    const PrintOutcome outcome = accepted ? printPicture(*printer, held->item) : PrintOutcome::cancelled();
    // The completion is optional; without one the outcome is dropped.
    if (held->completion) held->completion(outcome);
  };
  if (dialog_)
    dialog_(*printer, settings, std::move(answer));
  else
    showDialog(*printer, settings, std::move(answer));
}

}  // namespace quorlith::shell
