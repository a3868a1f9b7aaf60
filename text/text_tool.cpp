// The text tool's life, adding a text layer, and keeping the layer's picture view on its label.
#include "text/text_tool.h"

#include <charconv>

#include "core/device_check.h"
#include "core/layer_file_names.h"
#include "platform/log/log.h"

namespace quorlith {

TextTool::TextTool(TextToolHost& host) : host_(host) { buildPanel(); }

// Clears the flag first so that any step already queued through `later` is skipped. It then
// detaches the tool from the strip, the wheel and every label whose delegate is still this tool,
// so none of them calls back into a destroyed object.
TextTool::~TextTool() {
  *alive_ = false;
  controls_.colorStrip->setDelegate(nullptr);
  controls_.fontWheel->setDelegate(nullptr);
  for (const auto& label : host_.layerStack().labels)
    if (auto* view = dynamic_cast<StickerLabelView*>(label.get()); view && view->delegate() == this)
      view->setDelegate(nullptr);
}

// Runs `work` on the host's main queue after `delay`, but only while this tool lives: the lambda
// holds only a weak pointer to `alive_`, which the destructor sets to false before the flag itself
// goes away, so a late step finds either no flag or a false one and does nothing.
void TextTool::later(double delay, std::function<void()> work) {
  host_.mainQueue().runAfter(delay, [alive = std::weak_ptr<bool>(alive_), work = std::move(work)] {
    if (auto flag = alive.lock(); flag && *flag) work();
  });
}

// --- Adding a text layer ---

// The canvas width in screen pixels' points; 667-point-high phones start a third smaller.
double TextTool::newLabelSide() const {
  // A scale of zero or below is treated as 1. For example, a container 750 wide at scale 2 gives a
  // side of 375, and on a 667-point-high phone 375 / 1.35 ≈ 277.8.
  const double scale = host_.screen().scale > 0 ? host_.screen().scale : 1;
  double side = host_.layerStack().layerContainerViewMain->bounds().width() / scale;
  if (CurrentDeviceCheck(host_.screen()).is667High()) side /= 1.35;
  return side;
}

// Ends editing on the label being edited and takes its touches away before the new square label is
// made. The new label takes the field values through the same setters a user's picks go through,
// with the text colour marked as coming from its field.
void TextTool::textButtonAddAction() {
  LayerStack& stack = host_.layerStack();
  stack.didUserMakeChanges = true;
  if (auto previous = stack.currentlyEditingLabel) {
    previous->endEditing();
    previous->setUserInteractionEnabled(false);
  }
  stack.host().hideResizeBorder();

  const double side = newLabelSide();
  auto label = StickerLabelView::make(Rect::make(0, 0, side, side));
  stack.addTextLayer(label);
  label->setDelegate(this);
  label->setFontName(defaultFontName);
  setLabelColor(ColorField::Text, defaultLabelColor, true);
  // The alignment new labels take, given first so the refresh below reads it back unchanged.
  label->setTextAlignment(currentTextAligment);
  label->setShowsContentShadow(true);
  label->setUserInteractionEnabled(false);
  stack.updateLayerTapGestures();
  // The label stays hidden until `addTextFinish` has given it its stroke and shadow colours and
  // synced the picture view.
  label->setHidden(true);
  label->setUserInteractionEnabled(true);
  label->labelTextView().beginEditing();

  label->setUnderlineStyle(defaultUnderlineStyle);
  controls_.fontWheel->selectFaceNamed(label->fontName());
  LayerShadow shadow = label->shadow();
  // The field holds a percentage, while the layer shadow takes 0–1: 100 becomes an opacity of 1.0.
  shadow.opacity = defaultShadowTransparency / 100;
  label->setShadow(shadow);

  // Opens the title segment only when it is not already open, and leaves only title editing
  // active.
  if (!titleEditingActive) {
    titleEditingActive = true;
    shadowEditingActive = strokeEditingActive = false;
    showSegmentButtons(TextSegment::Title);
  }
  host_.setUpGestures();
  label->setUserInteractionEnabled(true);
  label->labelTextView().beginEditing();

  // The two follow-up steps hold the label weakly, so a label deleted in the meantime is simply
  // skipped. The placement runs on the next turn, and the finish runs `kNewLabelSteps` later.
  std::weak_ptr<StickerLabelBase> weak = std::static_pointer_cast<StickerLabelBase>(label);
  later(0, [this, weak] { addTextNextTurn(weak); });
  later(kNewLabelSteps, [this, weak] { addTextFinish(weak); });
}

// The new label goes where the picture view is, or to the middle of the visible canvas when
// zoomed in; undoing the placement parks it.
void TextTool::addTextNextTurn(std::weak_ptr<StickerLabelBase> weak) {
  auto label = weak.lock();
  LayerStack& stack = host_.layerStack();
  auto picture = stack.activeImageView();
  if (!label || !picture) return;
  const Point centre = picture->center();
  stack.host().setTranslate(centre, label, LayerStack::kParkingPoint);
  // Undoing this label's deletion will put it back at the parking point.
  stack.deletedUndoLayerCenterPoint = LayerStack::kParkingPoint;
  if (!host_.isZoomedInBeyondOpening()) return;
  const Rect visible = host_.visibleCanvasRect();
  // The centre of the visible canvas, except on an axis where the visible rect starts at zero:
  // there the label keeps its coordinate. For example, a visible rect at (0, 120) sized 400 × 300
  // gives x = the label's own x and y = 270.
  Point place{visible.minX() + visible.width() / 2, visible.minY() + visible.height() / 2};
  if (visible.minY() == 0) place.y = label->center().y;
  if (visible.minX() == 0 && visible.minY() != 0) place.x = label->center().x;
  label->setCenter(place);
  picture->setCenter(place);  // the pair stays together
  stack.host().updateStrokeBorder();
}

void TextTool::addTextFinish(std::weak_ptr<StickerLabelBase> weak) {
  auto label = weak.lock();
  // If the user has moved to another label during the delay, this one is left as it is.
  if (!label || label != currentLabel()) return;
  setLabelColor(ColorField::Stroke, defaultStrokeLabelColor, true);
  setLabelColor(ColorField::Shadow, defaultShadowLabelColor, true);
  label->setStrokeWidth(-strokeLabelWidth);
  setUpTextToolPickersValues();
  label->setTextAlignment(currentTextAligment);
  label->setHidden(false);
  // Once the label is fully styled, moves and resizes the picture view onto it.
  labelTextChanged(*label);
  host_.setUpResizingStrokeBorderOnly();
}

// --- The labels' delegate ---

void TextTool::labelViewDidStartEditing(StickerLabelView& label) {
  // Stores the stack's own shared pointer for this label; a label the stack does not hold leaves
  // the current label unchanged.
  LayerStack& stack = host_.layerStack();
  for (const auto& held : stack.labels)
    if (held.get() == &label) stack.currentlyEditingLabel = held;
}

void TextTool::labelTextChanged(StickerLabelView& label) { labelTextChanged(static_cast<StickerLabelBase&>(label)); }

// Runs on each of the label's layout passes: the host lays out the resize buttons again and the
// settings take touches again.
void TextTool::setUpResizeButtonsAndView(StickerLabelView& label) {
  host_.setUpResizeButtonsAndView(label);
  enableTextSettingsInteraction(true);
}

// Settings stay disabled until the label's next layout pass re-enables them through
// `setUpResizeButtonsAndView`.
void TextTool::labelSelected(const std::shared_ptr<StickerLabelBase>& label) {
  enableTextSettingsInteraction(false);
  if (auto* view = dynamic_cast<StickerLabelView*>(label.get())) {
    view->setDelegate(this);
    view->labelTextView().beginEditing();
  }
  seUpforTitleEditing();
}

// --- The picture view follows the label ---

// Only the current label of the active text layer moves the picture view: other labels' layout
// passes (a project opening) leave the layers alone.
void TextTool::labelTextChanged(StickerLabelBase& label) {
  LayerStack& stack = host_.layerStack();
  auto picture = stack.activeImageView();
  auto layer = stack.activeLayer();
  // Another label's change, or an active layer that is not text, leaves the picture view
  // untouched.
  if (!picture || !layer || !layer->isText() || currentLabel().get() != &label) return;
  // The transform is reset before the bounds are set, so the bounds are taken unscaled and
  // unrotated. The label's transform is put back in the delayed step of `upDateActiveTextLayer`.
  picture->setTransform(AffineTransform::identity());
  picture->setBounds(Rect{{0, 0}, label.textViewBounds().size});
  picture->setCenter(label.center());
  upDateActiveTextLayer();
}

void TextTool::upDateActiveTextLayer() {
  auto label = currentLabel();
  if (!label) return;
  // Fits the label's width to its text but never its font size. The picture view is re-synced 0.01
  // later, after the label's layout has settled.
  if (auto* view = dynamic_cast<StickerLabelView*>(label.get())) view->updateFont();
  host_.hideResizeBorderKeepingEditing();
  std::weak_ptr<StickerLabelBase> weak = label;
  later(0.01, [this, weak] {
    auto label = weak.lock();
    auto picture = host_.layerStack().activeImageView();
    if (!label || !picture || label != currentLabel()) return;
    host_.setUpResizingStrokeBorderOnly();
    picture->setTransform(AffineTransform::identity());
    picture->setBounds(Rect{{0, 0}, label->textViewBounds().size});
    picture->setTransform(label->transform());
    picture->setCenter(label->center());
    host_.layerStack().host().updateStrokeBorder();
  });
}

// --- Actions by name ---

namespace {

// Succeeds only for exactly one argument that parses as a whole number: "1.5" passes, while
// "1.5x", " 2" and "+2" fail, since `from_chars` accepts neither leading spaces nor a plus sign.
Result<double> number(const std::vector<std::string>& args, const char* name) {
  double value = 0;
  if (args.size() == 1) {
    const auto& text = args[0];
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size()) return value;
  }
  return Error{std::string(name) + " takes one number"};
}

}  // namespace

// Each action pairs a name with an argument hint and a runner returning a Result. The names are
// kept exactly as given, colons included.
std::vector<TextToolAction> TextTool::actions() {
  std::vector<TextToolAction> list;
  // Plain actions ignore any arguments they are given.
  auto plain = [&](std::string name, std::function<void()> run) {
    list.push_back({std::move(name), "", [run = std::move(run)](const std::vector<std::string>&) -> Result<void> {
                      run();
                      return {};
                    }});
  };
  auto numeric = [&](std::string name, std::function<void(double)> run) {
    list.push_back({name, "NUMBER", [name, run = std::move(run)](const std::vector<std::string>& args) -> Result<void> {
                      auto value = number(args, name.c_str());
                      if (!value) return value.error();
                      run(*value);
                      return {};
                    }});
  };
  plain("textButtonAddAction", [this] { textButtonAddAction(); });
  plain("seUpforTitleEditing", [this] { seUpforTitleEditing(); });
  plain("seUpForShadowEditing", [this] { seUpForShadowEditing(); });
  plain("seUpforStrokeEditing", [this] { seUpforStrokeEditing(); });
  plain("setUpTextToolPickersValues", [this] { setUpTextToolPickersValues(); });
  plain("setUnderlineStyleNone", [this] { setUnderlineStyleNone(); });
  plain("setUnderlineStyleSingle", [this] { setUnderlineStyleSingle(); });
  plain("setUnderlineStyleDouble", [this] { setUnderlineStyleDouble(); });
  plain("setTextAlignLeft:", [this] { setTextAlignLeft(); });
  plain("setTextAlignCenter:", [this] { setTextAlignCenter(); });
  plain("setTextAlignRight:", [this] { setTextAlignRight(); });
  plain("upDateActiveTextLayer", [this] { upDateActiveTextLayer(); });
  // The keyboard bar's "Done" on the current label.
  plain("setUpResizeButtonsAndView:", [this] {
    // Does nothing when there is no current label or it is not a StickerLabelView.
    if (auto* view = dynamic_cast<StickerLabelView*>(currentLabel().get())) view->doneBtnFromKeyboardClicked();
  });
  // The stepper as the user moves it: the control takes the value, then reports it.
  numeric("stepperValueChanged:", [this](double v) { controls_.stepper->setValue(v); });
  numeric("sizeSliderChanged:", [this](double v) {
    // Passes on the value the slider holds after `setValue` rather than `v`, so the handler sees
    // whatever the control kept.
    controls_.sizeSlider->setValue(v);
    sizeSliderChanged(controls_.sizeSlider->value());
  });
  numeric("offsetWidthSliderChanged:", [this](double v) {
    controls_.offsetXSlider->setValue(v);
    offsetWidthSliderChanged(controls_.offsetXSlider->value());
  });
  numeric("offsetHeightSliderChanged:", [this](double v) {
    controls_.offsetYSlider->setValue(v);
    offsetHeightSliderChanged(controls_.offsetYSlider->value());
  });
  // A tap on a cell of the colour strip.
  numeric("didSelectColorAtIndex:index:color:", [this](double v) {
    // A fractional index is truncated (2.7 taps cell 2). An index outside the strip is ignored but
    // still reports success.
    if (v >= 0 && v < static_cast<double>(controls_.colorStrip->colors().size()))
      controls_.colorStrip->cellTapped(static_cast<std::size_t>(v));
  });
  list.push_back({"fontWheel:didSelectFont:", "FACE",
                  [this](const std::vector<std::string>& args) -> Result<void> {
                    if (args.size() != 1 || args[0].empty()) return Error{"fontWheel:didSelectFont: takes one face name"};
                    fontPicked(args[0]);
                    return {};
                  }});
  list.push_back({"enableTextSettingsInteraction:", "true|false",
                  [this](const std::vector<std::string>& args) -> Result<void> {
                    // Only the exact words "true" and "false" are accepted.
                    if (args.size() != 1 || (args[0] != "true" && args[0] != "false"))
                      return Error{"enableTextSettingsInteraction: takes true or false"};
                    enableTextSettingsInteraction(args[0] == "true");
                    return {};
                  }});
  return list;
}

TextToolFactory& textToolFactory() {
  // A single function-local maker, built on first use and shared by every caller.
  static TextToolMaker maker;
  return maker;
}

}  // namespace quorlith
