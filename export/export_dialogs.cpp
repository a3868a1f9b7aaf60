// The export dialogs: the custom size with its two fields kept in proportion, and the export
// options offered once a size was accepted.
#include "core/device_check.h"
#include "export/export_tool.h"
#include "platform/paths/paths.h"

namespace quorlith {
namespace {

// Puts the value, truncated, in place of the pattern's first "%lu": ("Width: %lu pixels", 1080.7)
// gives "Width: 1080 pixels"; the pattern must hold "%lu".
std::string pixelsText(const char* pattern, double value) {
  std::string text(pattern);
  text.replace(text.find("%lu"), 3, std::to_string(static_cast<unsigned long>(value)));
  return text;
}

const Color kEditorExportTint = Color::fromRGB(0xffffff);
const Color kEditorDialogColor = Color::fromRGB(0x444444);
const Color kGalleryExportTint = Color::fromRGB(0x5ca4d7);

// Narrows to unsigned by clamping at 0xFFFFFFFF, so a saturated leadingNumber cannot wrap to a
// small side.
unsigned asSide(unsigned long value) {
  return value > 0xFFFFFFFFul ? 0xFFFFFFFFu : static_cast<unsigned>(value);
}

}  // namespace

// Built again for each edit from the host's current displayed frame and screen scale; capText is
// the cap's own digits, so a capped field shows 4800 in the editor and 3500 in the gallery.
CustomSizeRules ExportTool::sizeRules() const {
  CustomSizeRules rules;
  rules.reference = {host_.displayedSourceFrame().width(), host_.displayedSourceFrame().height()};
  rules.scale = host_.screen().scale;
  rules.cap = isEditor() ? kEditorExportSizeCap : kGalleryExportSizeCap;
  rules.capText = std::to_string(rules.cap);
  rules.device = isTablet() ? SizeFieldDevice::Tablet : SizeFieldDevice::Phone;
  return rules;
}

void ExportTool::widthTextFieldDidChange() {
  // The fields are gone after Back or export; both texts are written back because edited may
  // rewrite the typed field too.
  if (!widthField_ || !heightField_) return;
  SizeFieldTexts shown = sizeRules().edited({widthField_->text, heightField_->text}, SizeField::Width);
  widthField_->text = shown.width;
  heightField_->text = shown.height;
}

// Same as the width handler, with the height as the edited field.
void ExportTool::heighTextFieldDidChange() {
  if (!widthField_ || !heightField_) return;
  SizeFieldTexts shown = sizeRules().edited({widthField_->text, heightField_->text}, SizeField::Height);
  widthField_->text = shown.width;
  heightField_->text = shown.height;
}

void ExportTool::customSizeAction() {
  const Size pixels = host_.sourcePixelSize();
  widthField_ = std::make_shared<TextField>(pixelsText("Width: %lu pixels", pixels.width), KeyboardType::NumberPad);
  heightField_ = std::make_shared<TextField>(pixelsText("Height: %lu pixels", pixels.height), KeyboardType::NumberPad);
  // Each button and edit handler runs its work only while alive_ still exists and holds true;
  // holding it weakly keeps the closures from keeping the flag alive.
  auto guarded = [alive = std::weak_ptr<bool>(alive_)](std::function<void()> work) {
    return [alive, work = std::move(work)] {
      if (auto held = alive.lock(); held && *held) work();
    };
  };
  widthField_->onEdit = [run = guarded([this] { widthTextFieldDidChange(); })](TextField&) { run(); };
  heightField_->onEdit = [run = guarded([this] { heighTextFieldDidChange(); })](TextField&) { run(); };
  Alert dialog = Alert::styled(StyledAppearance{.look = StyledLook::Info}, "Custom Size",
                               "Export your Project in specific size.",
                               {AlertButton("Export in this Size", guarded([this] { exportInThisSize(); })),
                                AlertButton("Back", ButtonStyle::Cancel, guarded([this] {
                                              // Dropping the fields makes later edit handlers
                                              // return early.
                                              widthField_.reset();
                                              heightField_.reset();
                                            }))});
  // The dialog shows the same fields that the handlers and exportInThisSize read.
  dialog.textFields = {widthField_, heightField_};
  host_.presenters().alerts.present(std::move(dialog));
}

void ExportTool::exportInThisSize() {
  // A missing field, or one without leading digits, gives 0.
  const unsigned width = widthField_ ? asSide(leadingNumber(widthField_->text)) : 0;
  const unsigned height = heightField_ ? asSide(leadingNumber(heightField_->text)) : 0;
  widthField_.reset();
  heightField_.reset();
  // Stored before the check below, which lets a 0 width through whatever the height says;
  // otherwise both sides must reach kSmallestExportSide.
  setCustomSize(width, height);
  // An empty or 0 width exports at the source's own size.
  if (width == 0 || (width >= kSmallestExportSide && height >= kSmallestExportSide)) {
    exportWithNewSize();
    return;
  }
  Alert warning = Alert::warning("Exporting Error", "Please input exporting size greater than 200 pixels", {{"Ok"}});
  // Only the gallery's warning plays a sound.
  if (!isEditor()) warning.appearance.soundFile = (Paths::resources() / "right_answer.wav").string();
  host_.presenters().alerts.present(std::move(warning));
  // The refused size is used by no later export.
  setCustomSize(0, 0);
}

void ExportTool::exportWithNewSize() {
  if (isEditor()) host_.presenters().activitySheet.dismiss();  // its pop-over, if one shows
  // Makes a button action that checks alive_ at the tap and then schedules the member function
  // through later after delay; the check is not repeated when that scheduled call runs.
  auto queued = [this, alive = std::weak_ptr<bool>(alive_)](void (ExportTool::*operation)(), double delay) {
    return [this, alive, operation, delay] {
      if (auto held = alive.lock(); held && *held) later(delay, [this, operation] { (this->*operation)(); });
    };
  };
  // The gallery's tint colours the circle and the buttons. The editor's white would leave the
  // buttons' white titles unreadable, so it tints the icon on the editor's dark grey instead.
  StyledAppearance look{.look = StyledLook::Custom,
                        .iconName = "exportIcon.png",
                        .color = isEditor() ? kEditorDialogColor : kGalleryExportTint,
                        .iconTint = isEditor() ? std::optional<Color>(kEditorExportTint) : std::nullopt,
                        .animationStyle = 6};
  // The options run JPG, PNG, PDF, the optional print-quality PDF, AirPrint, then Back.
  std::vector<AlertButton> choices{AlertButton("JPG", queued(&ExportTool::shareJPGDrawingTapped, 0)),
                                   AlertButton("PNG", queued(&ExportTool::pngShareDrawingTapped, 0)),
                                   AlertButton("PDF", queued(&ExportTool::PdfSave, 0))};
  // Only a screen with the design's views can draw it as vectors.
  if (host_.printableCanvas()) choices.emplace_back("PDF (print quality)", queued(&ExportTool::printQualityPdfSave, 0));
  // Only AirPrint waits kPrintOptionDelay; the others are scheduled with no delay.
  choices.emplace_back("Print via AirPrint", queued(&ExportTool::saveMenuActionAirprint, kPrintOptionDelay));
  // Back carries no action.
  choices.emplace_back("Back", ButtonStyle::Cancel);
  Alert dialog = Alert::styled(look, "Export Options", "Export as:", std::move(choices));
  host_.presenters().alerts.present(std::move(dialog));
}

}  // namespace quorlith
