/*
 * Builds and runs the drawing panel: a sliding view with the tool list, an optional colour strip
 * from the given maker, and the size and opacity sliders, each passing its choice on to
 * DrawingTools. Control frames come from the host's panel frame and the device, both when built
 * and on relayOut. open and close slide the panel between its home and a place below it. A slide
 * counter makes only the latest slide's completion act, while toolsMenuActive_ and
 * setVectorDismiss_ decide when colour picks count and when a tool choice closes the panels. Named
 * actions let scripts make the same choices with checked arguments.
 */
#include "drawing/drawing_panel.h"

#include <charconv>
#include <cmath>

#include "core/device_check.h"
#include "platform/log/log.h"
#include "platform/runloop/animation.h"

namespace quorlith {

// The size pop-up shows twice the slider value, cut toward zero: 7.8 gives 15.6, shown as 15.
long sizePopUpNumber(float sliderValue) {
  const float w = 2.0f * sliderValue;
  return static_cast<long>(std::trunc(w));
}

// The opacity pop-up counts down from 100 as the slider rises: 0.25 gives 75.
long opacityPopUpNumber(float sliderValue) {
  const float t = 100.0f - 100.0f * sliderValue;
  return static_cast<long>(std::trunc(t));
}

namespace {

// Gap at the panel's sides, between the two slider columns and at the tool list's edges.
constexpr double kMargin = 8;
constexpr double kCellSpacing = 8;

// A closed panel waits below the screen, its own height under its place.
Rect closedFrame(const Rect& home) { return home.offsetBy(0, 2 * home.height()); }

std::shared_ptr<Label> makeCaption(const std::string& text) {
  // build gives each caption its frame from frames() afterwards.
  auto caption = std::make_shared<Label>(Rect::make(0, 0, 100, 16), text);
  caption->setFont(Font{"Helvetica", 12});
  caption->setTextColor(Color::fromRGB(0x555555));
  caption->setAlignment(LabelAlignment::Center);
  return caption;
}

Result<long> wholeNumber(const std::vector<std::string>& args, const std::string& what) {
  long value = 0;
  if (args.size() != 1) return Error{"give one " + what};
  const std::string& arg = args[0];
  // from_chars must consume the whole text, so "12a" and " 12" fail, as does a number too large
  // for long; a minus sign passes and is left to the caller's range check.
  auto [end, error] = std::from_chars(arg.data(), arg.data() + arg.size(), value);
  if (error != std::errc() || end != arg.data() + arg.size()) return Error{"\"" + arg + "\" is not a " + what};
  return value;
}

Result<float> sliderNumber(const std::vector<std::string>& args) {
  if (args.size() != 1) return Error{"give one slider value"};
  char* end = nullptr;
  // strtod must use every character; empty text, trailing characters, infinity and NaN are
  // refused.
  const double value = std::strtod(args[0].c_str(), &end);
  if (args[0].empty() || *end != '\0' || !std::isfinite(value)) return Error{"\"" + args[0] + "\" is not a number"};
  return static_cast<float>(value);
}

}  // namespace

// Where the controls sit inside a panel of the given size: the tool list along the top, the
// colour strip under it, and the two sliders side by side with their captions.
struct DrawingPanelView::Frames {
  Size cell;
  Rect toolList, strip, sizeLabel, sizeSlider, opacityLabel, opacitySlider;
};

DrawingPanelView::Frames DrawingPanelView::frames() const {
  const Rect home = host_.drawingPanelFrame();
  const double width = home.width(), height = home.height();
  const bool tablet = CurrentDeviceCheck(host_.screen()).isTablet();
  Frames f;
  // Cells are square, 30 per cent of the panel's height: a 200-point phone panel gives 60-point
  // cells, a list 64 high at y 6, the strip from y 76, captions at 120 and sliders at 136.
  const double side = std::round(height * 0.3);
  f.cell = {side, side};
  // Room above and below the cells for the selected border.
  f.toolList = Rect::make(0, 6, width, side + 4);
  f.strip = Rect::make(kMargin, f.toolList.maxY() + 6, width - 2 * kMargin, tablet ? 52 : 40);
  // Two columns with margins around and between: a 320-point panel gives columns 148 wide at x 8
  // and x 164.
  const double half = (width - 3 * kMargin) / 2;
  f.sizeLabel = Rect::make(kMargin, f.strip.maxY() + 4, half, 16);
  f.opacityLabel = f.sizeLabel.offsetBy(half + kMargin, 0);
  f.sizeSlider = Rect::make(kMargin, f.sizeLabel.maxY(), half, 30);
  f.opacitySlider = f.sizeSlider.offsetBy(half + kMargin, 0);
  return f;
}

DrawingPanelView::DrawingPanelView(DrawingToolsHost& host, DrawingTools& tools, std::filesystem::path resources,
                                   const DrawingColorStripMaker& strips)
    : host_(host), tools_(tools), resources_(std::move(resources)) {
  build();
  // Without a maker, or when the maker gives none, the panel runs without colours.
  if (strips) {
    strip_ = strips(frames().strip, host_.mainQueue());
    if (strip_) {
      // The strip's cell index is ignored; only the colour is passed on.
      strip_->onPick = [this](std::size_t, const Color& color) { colorPicked(color); };
      panel_->addSubview(strip_->view());
    }
  }
  // The controls start hidden along with the hidden panel; open shows them.
  setControlsHidden(true);
}

DrawingPanelView::~DrawingPanelView() {
  // The strip's callback captures this, so it is cut before the panel goes.
  if (strip_) strip_->onPick = nullptr;
  panel_->removeFromSuperview();
}

void DrawingPanelView::build() {
  const Frames f = frames();
  // The panel starts hidden, in its closed place below its home, so open can slide it up.
  panel_ = std::make_shared<View>(closedFrame(host_.drawingPanelFrame()));
  panel_->setName("drawingPanel");
  panel_->setBackgroundColor(Color::fromRGB(0xE2E2E2));
  panel_->setHidden(true);

  toolList_ = std::make_shared<CollectionView>(f.toolList);
  toolList_->setName("toolsMenuCollectionView");
  toolList_->setItemSize(f.cell);
  toolList_->setSpacing(kCellSpacing);
  toolList_->setEdgeInset(kMargin);
  // Cells are made on demand by makeToolCell, one per tool item.
  toolList_->setCellFactory([this](std::size_t item) { return makeToolCell(item); });
  toolList_->setItemCount(static_cast<std::size_t>(DrawingToolItems::kCount));
  toolList_->onSelect = [this](std::size_t item) { collectionViewDidSelectItem(static_cast<long>(item)); };

  // Each slider shows its pop-up number through the functions above and reports changes to the
  // tools as a float.
  sizeSlider_ = ValuePopUpSlider::make(f.sizeSlider, sizePopUpNumber);
  sizeSlider_->setName("sizeToolsSlider");
  sizeSlider_->setRange(DrawingSliders::kSizeMinimum, DrawingSliders::kSizeMaximum);
  sizeSlider_->setValue(DrawingSliders::kSizeStart);
  sizeSlider_->onValueChanged = [this](double v) { sizeToolsSliderChanged(static_cast<float>(v)); };
  opacitySlider_ = ValuePopUpSlider::make(f.opacitySlider, opacityPopUpNumber);
  opacitySlider_->setName("transparencyToolsSlider");
  opacitySlider_->setRange(DrawingSliders::kOpacityMinimum, DrawingSliders::kOpacityMaximum);
  opacitySlider_->setValue(DrawingSliders::kOpacityStart);
  opacitySlider_->onValueChanged = [this](double v) { transparencyToolsSliderChanged(static_cast<float>(v)); };
  sizeLabel_ = makeCaption("Size");
  sizeLabel_->setFrame(f.sizeLabel);
  opacityLabel_ = makeCaption("Opacity");
  opacityLabel_->setFrame(f.opacityLabel);

  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{
           toolList_, sizeLabel_, opacityLabel_, sizeSlider_, opacitySlider_})
    panel_->addSubview(v);
}

// The cell's picture is read on the turn after the cell is made, so building the list stays quick.
std::shared_ptr<View> DrawingPanelView::makeToolCell(std::size_t item) {
  auto cell = std::make_shared<ImageView>(Rect::make(0, 0, toolList_->itemSize().width, toolList_->itemSize().height));
  cell->setName("toolsIcon" + std::to_string(item));
  cell->setUserInteractionEnabled(true);  // a finger on the cell picks it, as on the strip's cells
  cell->setCornerRadius(kCellCornerRadius);
  cell->setClipsToBounds(true);
  cell->setBackgroundColor(Color::white(1));
  cell->setBorderColor(kCellBorderColor);
  cell->setBorderWidth(kCellBorderWidth);
  if (auto known = icons_.find(item); known != icons_.end()) {
    cell->setImage(known->second);
  } else {
    // The task holds weak handles only: it does nothing once the panel is gone (its alive_
    // released) or the list has dropped the cell.
    host_.mainQueue().runNextTurn([this, alive = std::weak_ptr<int>(alive_), weak = std::weak_ptr<ImageView>(cell), item] {
      auto shown = weak.lock();
      if (!alive.lock() || !shown) return;
      const std::filesystem::path file = resources_ / ("toolsIcon" + std::to_string(item) + ".jpg");
      Result<Image> icon = Image::decodeFile(file);
      // A failed read is logged and not cached, so the next cell made for this item tries again.
      if (!icon) {
        diagnostic("tool icon " + file.string() + ": " + icon.error().message);
        return;
      }
      // Cached by item, so cells remade on scrolling show the icon without another read.
      icons_[item] = *icon;
      shown->setImage(*icon);
    });
  }
  if (selectedToolsItem_ && *selectedToolsItem_ == static_cast<long>(item)) {
    cell->setBorderColor(kSelectedBorderColor);
    cell->setBorderWidth(selectedBorderWidth());
  }
  return cell;
}

void DrawingPanelView::styleCell(std::size_t item) {
  auto cell = toolList_->cellAt(item);
  // A cell the list has not made has nothing to style; makeToolCell applies the same styling when
  // it is made.
  if (!cell) return;
  const bool selected = selectedToolsItem_ && *selectedToolsItem_ == static_cast<long>(item);
  cell->setBorderColor(selected ? kSelectedBorderColor : kCellBorderColor);
  cell->setBorderWidth(selected ? selectedBorderWidth() : kCellBorderWidth);
}

double DrawingPanelView::selectedBorderWidth() const {
  const CurrentDeviceCheck device(host_.screen());
  if (device.is568High()) return 1.5;
  if (device.isLargeTablet()) return 4.5;
  return 3;
}

void DrawingPanelView::setControlsHidden(bool hidden) {
  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{
           toolList_, sizeLabel_, opacityLabel_, sizeSlider_, opacitySlider_})
    v->setHidden(hidden);
  if (strip_) strip_->view()->setHidden(hidden);
}

// --- Opening and closing ---

void DrawingPanelView::prepareAtStart() {
  // The tool list's first item and the strip's light blue, chosen without opening the panel.
  toolsMenuActive_ = true;
  // Choosing item 0 passes the first tool to the tools now; toolsMenuActive_ is on only for this,
  // so the strip's pick can reach setBrushColor.
  collectionViewDidSelectItem(0);
  if (strip_) strip_->selectCellAtIndex(kStartColorCell);
  toolsMenuActive_ = false;
}

long DrawingPanelView::openingColorCell() const {
  // Gives the first cell with the remembered colour; the start cell when there is no strip, no
  // remembered colour or no match.
  if (!strip_ || !defaultToolsColor_) return kStartColorCell;
  const std::vector<Color> colours = strip_->colors();
  for (std::size_t i = 0; i < colours.size(); ++i)
    if (colours[i] == *defaultToolsColor_) return static_cast<long>(i);
  return kStartColorCell;
}

// The last colour picked, found from the last cell to the first; every equal cell is picked in
// turn, so the first of them ends picked. Without one, light blue.
void DrawingPanelView::pickOpeningColor() {
  if (!strip_) return;
  if (!defaultToolsColor_) {
    strip_->selectCellAtIndex(kStartColorCell);
    return;
  }
  const Color wanted = *defaultToolsColor_;
  const std::vector<Color> colours = strip_->colors();
  for (std::size_t i = colours.size(); i-- > 0;)
    if (colours[i] == wanted) strip_->selectCellAtIndex(static_cast<long>(i));
}

void DrawingPanelView::open() {
  open_ = true;
  setVectorDismiss_ = false;
  // Colour picks count from now on; close turns this off only after its slide ends.
  toolsMenuActive_ = true;
  // Each open and close numbers its slide, and a completion whose number is no longer the latest
  // does nothing.
  const unsigned slide = ++slides_;
  panel_->setHidden(false);
  // With the pen or nothing selected, the pen is passed to the tools again; any other selected
  // tool stays as it was.
  if (!selectedToolsItem_ || *selectedToolsItem_ == 0) collectionViewDidSelectItem(0);  // the pen, again
  setControlsHidden(false);
  pickOpeningColor();
  if (selectedToolsItem_) toolList_->scrollToItem(static_cast<std::size_t>(*selectedToolsItem_));
  const Rect home = host_.drawingPanelFrame();
  // Each opening starts from below, so the panel slides up even if a close was halfway through.
  panel_->setFrame(closedFrame(home));
  panel_->animate(host_.mainQueue(), AnimationTiming{kPanelSlide}, [&] { panel_->setFrame(home); },
                  [this, alive = std::weak_ptr<int>(alive_), slide](Finished) {
                    // Only the slide of the opening still in force arms the closing tool choice.
                    if (alive.lock() && slide == slides_ && open_) setVectorDismiss_ = true;
                  });
}

void DrawingPanelView::close() {
  open_ = false;
  // Disarmed at once, so no tool choice during the closing slide closes the panels.
  setVectorDismiss_ = false;
  const unsigned slide = ++slides_;
  const Rect away = closedFrame(host_.drawingPanelFrame());
  panel_->animate(host_.mainQueue(), AnimationTiming{kPanelSlide}, [&] { panel_->setFrame(away); },
                  [this, alive = std::weak_ptr<int>(alive_), slide](Finished) {
                    if (!alive.lock() || slide != slides_) return;  // opened again meanwhile
                    // Picks stay live until the slide ends; a panel reopened meanwhile keeps them
                    // on, since its slide number differs.
                    toolsMenuActive_ = false;
                    setControlsHidden(true);
                    panel_->setHidden(true);
                  });
}

void DrawingPanelView::relayOut() {
  const Frames f = frames();
  const Rect home = host_.drawingPanelFrame();
  // After a size change the panel stays where its state puts it, home or below.
  panel_->setFrame(open_ ? home : closedFrame(home));
  toolList_->setFrame(f.toolList);
  toolList_->setItemSize(f.cell);
  if (strip_) {
    strip_->view()->setFrame(f.strip);
    strip_->layOut();
  }
  sizeLabel_->setFrame(f.sizeLabel);
  opacityLabel_->setFrame(f.opacityLabel);
  sizeSlider_->setFrame(f.sizeSlider);
  opacitySlider_->setFrame(f.opacitySlider);
  // Every made cell is restyled, since the selected border width depends on the device.
  for (std::size_t i = 0; i < toolList_->itemCount(); ++i) styleCell(i);
}

// --- Choices ---

void DrawingPanelView::collectionViewDidSelectItem(long item) {
  // Out-of-range items are ignored, and the selection is left unchanged.
  if (item < 0 || item >= DrawingToolItems::kCount) return;
  const std::optional<long> previous = selectedToolsItem_;
  selectedToolsItem_ = item;
  toolList_->setSelectedIndex(static_cast<std::size_t>(item));
  setUpAnimationIndex(item);
  // The previous cell loses its selected border and the new one gains it.
  if (previous) styleCell(static_cast<std::size_t>(*previous));
  styleCell(static_cast<std::size_t>(item));
}

void DrawingPanelView::setUpAnimationIndex(long item) {
  // The tool is chosen with the opacity slider's current value.
  tools_.chooseTool(item, static_cast<float>(opacitySlider_->value()));
  if (!setVectorDismiss_) return;
  // Disarmed before closing, so only the first choice after the opening slide closes the panels; a
  // choice made during the slide, while unarmed, leaves them open.
  setVectorDismiss_ = false;
  host_.closeAllPanels();
}

void DrawingPanelView::sizeToolsSliderChanged(float value) { tools_.sizeSliderChanged(value); }

void DrawingPanelView::transparencyToolsSliderChanged(float value) { tools_.opacitySliderChanged(value); }

void DrawingPanelView::colorPicked(const Color& color) {
  // Picks made while the menu is inactive change nothing, not even the remembered colour.
  if (!toolsMenuActive_) return;
  // Remembered so that pickOpeningColor selects it on the next open.
  defaultToolsColor_ = color;
  tools_.setBrushColor(color);
}

// --- Named actions ---

Result<void> DrawingPanelView::runChooseTool(const std::vector<std::string>& args) {
  Result<long> item = wholeNumber(args, "tool item number");
  if (!item) return item.error();
  // Unlike collectionViewDidSelectItem, which ignores a bad item, a script gets an error naming
  // the range.
  if (*item < 0 || *item >= DrawingToolItems::kCount)
    return Error{"tool items run from 0 to " + std::to_string(DrawingToolItems::kCount - 1)};
  toolList_->scrollToItem(static_cast<std::size_t>(*item));
  collectionViewDidSelectItem(*item);
  return {};
}

Result<void> DrawingPanelView::runPickColor(const std::vector<std::string>& args) {
  Result<long> cell = wholeNumber(args, "colour cell number");
  if (!cell) return cell.error();
  if (!strip_) return Error{"the drawing panel has no colour strip"};
  const std::size_t count = strip_->colors().size();
  if (*cell < 0 || static_cast<std::size_t>(*cell) >= count)
    return Error{"colour cells run from 0 to " + std::to_string(count == 0 ? 0 : count - 1)};
  strip_->selectCellAtIndex(*cell);
  return {};
}

Result<void> DrawingPanelView::runSlider(const std::vector<std::string>& args, bool size) {
  Result<float> value = sliderNumber(args);
  if (!value) return value.error();
  ValuePopUpSlider& slider = size ? *sizeSlider_ : *opacitySlider_;
  // Values outside the slider's range are refused, not clamped.
  if (*value < slider.minimumValue() || *value > slider.maximumValue())
    return Error{"the slider runs from " + std::to_string(slider.minimumValue()) + " to " +
                 std::to_string(slider.maximumValue())};
  slider.setValue(*value);
  // The slider's value after setValue goes through the same callback a finger's change would use,
  // reaching the tools.
  if (slider.onValueChanged) slider.onValueChanged(slider.value());
  return {};
}

std::vector<DrawingToolAction> DrawingPanelView::actions() {
  // Four named actions for scripts; each parses its text arguments and returns the Error on bad
  // input.
  return {
      {"collectionView:didSelectItemAtIndexPath:", "ITEM (0-138)",
       [this](const std::vector<std::string>& args) { return runChooseTool(args); }},
      {"pickDrawingColor", "CELL",
       [this](const std::vector<std::string>& args) { return runPickColor(args); }},
      {"sizeToolsSliderChanged:", "VALUE",
       [this](const std::vector<std::string>& args) { return runSlider(args, true); }},
      {"transparencyToolsSliderChanged:", "VALUE (0-1)",
       [this](const std::vector<std::string>& args) { return runSlider(args, false); }},
  };
}

}  // namespace quorlith
