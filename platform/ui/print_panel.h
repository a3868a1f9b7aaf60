#pragma once
// The print panel: prints one item (encoded picture bytes) with a job description. Screens ask
// canPrint first and show nothing when printing is not possible. The completion says whether the
// job went to a printer, or why it failed.
//
//   if (printer.canPrint(png)) printer.present({.jobName = "Quorlith", .item = png, …});
//   recording.finish(PrintOutcome::done());

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/result/result.h"

namespace quorlith {

enum class PrintOutputType { General, Photo, Grayscale };
enum class DuplexMode { None, LongEdge, ShortEdge };

struct PrintFailure {
  std::string domain{};
  long code = 0;
};

struct PrintOutcome {
  bool printed = false;
  std::optional<PrintFailure> failure{};
  static PrintOutcome done() { return {true, std::nullopt}; }
  static PrintOutcome cancelled() { return {false, std::nullopt}; }
  static PrintOutcome failed(PrintFailure why) { return {false, std::move(why)}; }
};

struct PrintJob {
  std::string jobName{};
  PrintOutputType outputType = PrintOutputType::General;
  DuplexMode duplex = DuplexMode::None;
  bool showsPageRange = false;
  std::vector<std::uint8_t> item{};  // PNG or JPEG bytes
  std::function<void(PrintOutcome)> completion{};
};

class PrintPanelPresenter {
 public:
  virtual ~PrintPanelPresenter() = default;
  virtual bool canPrint(const std::vector<std::uint8_t>& item) const = 0;
  virtual void present(PrintJob job) = 0;
};

class RecordingPrintPanel final : public PrintPanelPresenter {
 public:
  // Printing is available unless a test says otherwise; an empty item never prints.
  void setAvailable(bool available) { available_ = available; }
  bool canPrint(const std::vector<std::uint8_t>& item) const override;
  void present(PrintJob job) override;

  const PrintJob* visible() const { return visible_ ? &*visible_ : nullptr; }
  const std::vector<PrintJob>& history() const { return history_; }
  Result<void> finish(PrintOutcome outcome);  // closes the panel and reports

 private:
  bool available_ = true;
  std::optional<PrintJob> visible_;
  std::vector<PrintJob> history_;
};

}  // namespace quorlith
