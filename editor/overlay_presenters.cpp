/*
 * Draws the editor's modal dialogs and its progress indicator as plain views in two overlay
 * layers, each rebuilt from scratch whenever its state changes. OverlayAlertPresenter forwards
 * present, dismiss, press, cancel and typing to recording_. It then redraws the front alert over a
 * dimming backdrop, as a centred card or as a sheet at the bottom. Its buttons call press, the
 * same entry an outside caller uses. OverlayProgressHud keeps at most one message, schedules its
 * own dismissal when the message has a display time, and draws a rounded box with a symbol and
 * text. The helpers above the classes measure text, build labels, fields and badges, and stack
 * views from top to bottom.
 */
#include "editor/overlay_presenters.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "editor/editor_artwork.h"
#include "platform/gestures/tap_gesture_recognizer.h"
#include "platform/image/bitmap_context.h"
#include "platform/text/text_layout.h"
#include "platform/view/button.h"
#include "platform/view/image_view.h"
#include "platform/view/label.h"
#include "platform/view/text_view.h"

namespace quorlith {
namespace {

// Layout sizes in points, shared by cards, sheets, fields and the HUD text.
constexpr double kPadding = 16;
constexpr double kButtonHeight = 44;
constexpr double kGap = 8;
constexpr double kIconDiameter = 56;
constexpr double kFieldHeight = 36;
const Font kTitleFont{"Helvetica-Bold", 18};
const Font kMessageFont{"Helvetica", 15};
const Font kButtonFont{"Helvetica-Bold", 16};

// Rounded up, so the label is at least as tall as the measured text.
double textHeight(const std::string& text, const Font& font, double width) {
  TextAttributes attributes;
  attributes.font = font;
  return std::ceil(measureText(AttributedString(text, attributes), width).height);
}

// The label is sized to its wrapped text at this width. Zero lines lets it use as many lines as
// the text needs.
std::shared_ptr<Label> makeLabel(const std::string& text, const Font& font, Color color, double width) {
  auto label = std::make_shared<Label>(Rect::make(0, 0, width, textHeight(text, font, width)), text);
  label->setFont(font);
  label->setTextColor(color);
  label->setAlignment(LabelAlignment::Center);
  label->setNumberOfLines(0);
  return label;
}

// An explicit colour in the appearance wins over its look. The return after the switch covers
// values outside the listed looks.
Color lookColor(const StyledAppearance& look) {
  if (look.color) return *look.color;
  switch (look.look) {
    case StyledLook::Warning: return Color::fromRGB(0xFFA000);
    case StyledLook::Success: return Color::fromRGB(0x43A047);
    case StyledLook::Error: return Color::fromRGB(0xE53935);
    case StyledLook::Info: return Color::fromRGB(0x1E88E5);
    case StyledLook::Custom: return Color::fromRGB(0x444444);
  }
  return Color::fromRGB(0x444444);
}

// The coloured circle above a styled dialog's title, with its sign or picture.
std::shared_ptr<View> makeIconBadge(const StyledAppearance& look, double scale) {
  auto badge = std::make_shared<View>(Rect::make(0, 0, kIconDiameter, kIconDiameter));
  badge->setBackgroundColor(lookColor(look));
  badge->setCornerRadius(kIconDiameter / 2);
  const Color tint = look.iconTint.value_or(Color::white(1));
  // Custom shows a picture and ignores the tint. Every other look draws a character in the tint:
  // Success has its own, Info gets "i", and Warning and Error get "!".
  if (look.look == StyledLook::Custom) {
    auto picture = std::make_shared<ImageView>(editorIcon(EditorIcon::Photo, 30, scale));
    picture->setCenter({kIconDiameter / 2, kIconDiameter / 2});
    badge->addSubview(picture);
    return badge;
  }
  const char* sign = look.look == StyledLook::Success ? "\xE2\x9C\x93" : look.look == StyledLook::Info ? "i" : "!";
  auto mark = std::make_shared<Label>(Rect::make(0, 0, kIconDiameter, kIconDiameter), sign);
  mark->setFont(Font{"Helvetica-Bold", 30});
  mark->setTextColor(tint);
  mark->setAlignment(LabelAlignment::Center);
  badge->addSubview(mark);
  return badge;
}

// Only Default buttons take the accent; Cancel and Destructive have fixed colours.
void styleButton(Button& button, ButtonStyle style, Color accent) {
  button.setTitleFont(kButtonFont);
  button.setCornerRadius(6);
  switch (style) {
    case ButtonStyle::Cancel:
      button.setBackgroundColor(Color::white(0.88));
      button.setTitleColor(Color::white(0.2));
      break;
    case ButtonStyle::Destructive:
      button.setBackgroundColor(Color::fromRGB(0xE53935));
      button.setTitleColor(Color::white(1));
      break;
    case ButtonStyle::Default:
      button.setBackgroundColor(accent);
      button.setTitleColor(Color::white(1));
      break;
  }
}

// A one-line field with its placeholder, kept in step with the dialog's TextField both ways.
std::shared_ptr<View> makeField(const std::shared_ptr<TextField>& field, double width) {
  // Two-way binding: typing passes through accepts and into the model, onEdit may rewrite the
  // model, and the view is then set back to the model's text. Weak pointers keep the views from
  // holding the field alive.
  auto box = std::make_shared<View>(Rect::make(0, 0, width, kFieldHeight));
  box->setBackgroundColor(Color::white(1));
  box->setBorderColor(Color::white(0.75));
  box->setBorderWidth(1);
  box->setCornerRadius(4);
  auto placeholder = std::make_shared<Label>(Rect::make(8, 0, width - 16, kFieldHeight), field->placeholder);
  placeholder->setFont(kMessageFont);
  placeholder->setTextColor(Color::white(0.6));
  placeholder->setHidden(!field->text.empty());
  box->addSubview(placeholder);
  auto input = std::make_shared<TextView>(Rect::make(8, 8, width - 16, kFieldHeight - 8));
  input->setFont(kMessageFont);
  input->setText(field->text);
  std::weak_ptr<TextField> weakField = field;
  input->shouldChangeText = [weakField](TextView&, TextRange, std::string_view replacement) {
    auto model = weakField.lock();
    // Once the model is gone, every change is allowed.
    return !model || model->accepts(replacement);
  };
  std::weak_ptr<Label> weakPlaceholder = placeholder;
  input->onTextChanged = [weakField, weakPlaceholder](TextView& view) {
    auto model = weakField.lock();
    // If setText below calls back here, the texts then match and the call ends at once.
    if (!model || model->text == view.text()) return;
    model->text = view.text();
    if (model->onEdit) model->onEdit(*model);
    if (model->text != view.text()) view.setText(model->text);  // the screen may rewrite what was typed
    // The placeholder shows only while the model's text is empty.
    if (auto label = weakPlaceholder.lock()) label->setHidden(!model->text.empty());
  };
  box->addSubview(input);
  // A tap anywhere on the field gives it the keyboard.
  std::weak_ptr<TextView> weakInput = input;
  box->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([weakInput](GestureRecognizer&) {
    if (auto field = weakInput.lock()) field->beginEditing();
  }));
  return box;
}

// The dialog's fields in order.
void collectFields(View& view, std::vector<TextView*>& fields) {
  // Depth-first, parent before children, so fields come in the order they were stacked. redraw
  // relies on this to match indices across rebuilds.
  if (auto* field = dynamic_cast<TextView*>(&view)) fields.push_back(field);
  for (const auto& child : view.subviews()) collectFields(*child, fields);
}

std::vector<TextView*> fieldsOf(View& view) {
  std::vector<TextView*> fields;
  collectFields(view, fields);
  return fields;
}

void stack(View& parent, const std::shared_ptr<View>& child, double& y, double gapAfter) {
  Rect frame = child->frame();
  // Centres the child horizontally at y, keeping its size, and moves y past it plus gapAfter. A
  // 44-point button at y 100 with gap 8 leaves y at 152.
  child->setFrame(Rect::make((parent.bounds().width() - frame.width()) / 2, y, frame.width(), frame.height()));
  parent.addSubview(child);
  y += frame.height() + gapAfter;
}

// The spinner: twelve dots round a circle, fading towards the tail.
Image spinnerPicture(Color color, double scale) {
  constexpr double kSide = 40;
  BitmapContext ctx({kSide, kSide}, scale, Opacity::Transparent);
  // Dot i sits at i times 30 degrees on a 15-point radius inside a 40-point square. Its alpha
  // rises from 0.15 at i 0 to 1 at i 11. For example, i 6 is 15 points left of centre, with alpha
  // about 0.61.
  for (int i = 0; i < 12; ++i) {
    const double angle = i * std::numbers::pi / 6;
    Path dot;
    const Point c{kSide / 2 + 15 * std::cos(angle), kSide / 2 + 15 * std::sin(angle)};
    dot.addEllipse(Rect::make(c.x - 2.5, c.y - 2.5, 5, 5));
    ctx.fillPath(dot, color.withAlpha(0.15 + 0.85 * i / 11.0));
  }
  return ctx.takeImage();
}

}  // namespace

// --- Dialogs ---

OverlayAlertPresenter::OverlayAlertPresenter(const Screen& screen)
    : screen_(screen), layer_(std::make_shared<View>(screen.boundsRect())) {
  // The layer covers the screen and stays hidden until an alert is visible.
  layer_->setName("alerts");
  layer_->setHidden(true);
}

void OverlayAlertPresenter::present(Alert alert) {
  // Each changing call goes to recording_ first and then rebuilds, so the layer always shows
  // recording_.visible().
  recording_.present(std::move(alert));
  redraw();
}

void OverlayAlertPresenter::dismissAll() {
  recording_.dismissAll();
  redraw();
}

void OverlayAlertPresenter::setScreen(const Screen& screen) {
  screen_ = screen;
  layer_->setFrame(screen.boundsRect());
  redraw();
}

Result<void> OverlayAlertPresenter::press(std::string_view title) {
  // The recording's result is passed back unchanged, and the redraw happens whether the press
  // succeeded or not.
  Result<void> pressed = recording_.press(title);
  redraw();
  return pressed;
}

Result<void> OverlayAlertPresenter::cancel() {
  Result<void> cancelled = recording_.cancel();
  redraw();
  return cancelled;
}

Result<void> OverlayAlertPresenter::typeText(std::size_t index, std::string text) {
  Result<void> typed = recording_.typeText(index, std::move(text));
  redraw();
  return typed;
}

void OverlayAlertPresenter::redraw() {
  // A dialog drawn again (the window resized) keeps the field being typed in and its caret.
  std::optional<std::size_t> typing;
  TextRange caret{};
  const std::vector<TextView*> before = fieldsOf(*layer_);
  for (std::size_t i = 0; i < before.size(); ++i) {
    // If several fields report editing, the last one wins.
    if (!before[i]->isEditing()) continue;
    typing = i;
    caret = before[i]->selectedRange();
  }
  // The subview list is copied first, because removing views changes the layer's own list.
  for (auto child : std::vector(layer_->subviews())) child->removeFromSuperview();
  const Alert* front = recording_.visible();
  layer_->setHidden(front == nullptr);
  if (!front) {
    drawnField_.reset();
    return;
  }
  // The backdrop takes every touch that misses the dialog, as a modal dialog does.
  auto backdrop = std::make_shared<View>(layer_->bounds());
  backdrop->setBackgroundColor(Color::black().withAlpha(0.4));
  layer_->addSubview(backdrop);
  layer_->addSubview(front->kind == AlertKind::ActionSheet ? makeSheet(*front) : makeCard(*front));
  // As on the phone, the first field has the keyboard when the dialog appears.
  const std::vector<TextView*> fields = fieldsOf(*layer_);
  // The same dialog is recognised by its first TextField object, compared before drawnField_ is
  // updated. A new dialog, a dialog without fields, or a typing index past the fields puts the
  // keyboard on the first field instead of restoring the caret.
  const bool sameDialog = !front->textFields.empty() && drawnField_.lock() == front->textFields.front();
  drawnField_ = front->textFields.empty() ? nullptr : front->textFields.front();
  if (fields.empty()) return;
  if (!typing || *typing >= fields.size() || !sameDialog) {
    fields.front()->beginEditing();
    return;
  }
  fields[*typing]->beginEditing();
  fields[*typing]->setSelectedRange(caret);
}

std::shared_ptr<View> OverlayAlertPresenter::makeCard(const Alert& alert) {
  // Cards are 300 points wide on screens 340 or more wide. A 320-point screen gives 280, with 248
  // inside the padding.
  const double width = std::min(300.0, screen_.bounds.width - 40);
  const double inner = width - 2 * kPadding;
  // A tall provisional height lets stack place the children. The real height is set once y is
  // known.
  auto card = std::make_shared<View>(Rect::make(0, 0, width, 1000));
  card->setName("alert card");
  card->setBackgroundColor(Color::white(1));
  card->setCornerRadius(12);
  card->setShadow(LayerShadow{Color::black(), {0, 4}, 0.3, 12});
  double y = kPadding;
  // Styled dialogs take their look's colour for Default buttons; other kinds use a fixed colour.
  const Color accent = alert.kind == AlertKind::Styled ? lookColor(alert.appearance) : Color::fromRGB(0x1E88E5);
  if (alert.kind == AlertKind::Styled) stack(*card, makeIconBadge(alert.appearance, screen_.scale), y, 10);
  if (!alert.title.empty()) stack(*card, makeLabel(alert.title, kTitleFont, Color::white(0.1), inner), y, 6);
  if (!alert.message.empty()) stack(*card, makeLabel(alert.message, kMessageFont, Color::white(0.35), inner), y, 6);
  y += 6;
  for (const auto& field : alert.textFields) stack(*card, makeField(field, inner), y, kGap);
  for (const AlertButton& item : alert.buttons) {
    auto button = std::make_shared<Button>(Rect::make(0, 0, inner, kButtonHeight));
    button->setTitle(item.title);
    styleButton(*button, item.style, accent);
    // press's result is dropped here; the tap still redraws the layer.
    button->setAction("alert", [this, title = item.title] { (void)press(title); });
    stack(*card, button, y, kGap);
  }
  // The last gap is taken back and the bottom padding added. If the last button leaves y at 252,
  // the card is 260 tall and ends 16 below that button.
  const double height = y - kGap + kPadding;
  card->setBounds(Rect::make(0, 0, width, height));
  card->setCenter(layer_->bounds().center());
  return card;
}

std::shared_ptr<View> OverlayAlertPresenter::makeSheet(const Alert& alert) {
  // Sheets are 420 points wide, or the screen width less 16 when that is narrower.
  const double width = std::min(420.0, screen_.bounds.width - 16);
  const double inner = width - 2 * kPadding;
  auto sheet = std::make_shared<View>(Rect::make(0, 0, width, 1000));
  sheet->setName("action sheet");
  sheet->setBackgroundColor(Color::white(0.97));
  sheet->setCornerRadius(12);
  double y = kPadding;
  if (!alert.title.empty()) stack(*sheet, makeLabel(alert.title, kMessageFont, Color::white(0.4), inner), y, 10);
  for (const AlertButton& item : alert.buttons) {
    auto button = std::make_shared<Button>(Rect::make(0, 0, inner, kButtonHeight));
    button->setTitle(item.title);
    styleButton(*button, item.style, Color::fromRGB(0x1E88E5));
    button->setAction("alert", [this, title = item.title] { (void)press(title); });
    stack(*sheet, button, y, kGap);
  }
  const double height = y - kGap + kPadding;
  sheet->setBounds(Rect::make(0, 0, width, height));
  // The sheet sits 8 points above the layer's bottom: its centre is maxY minus 8 minus half its
  // height.
  sheet->setCenter({layer_->bounds().midX(), layer_->bounds().maxY() - 8 - height / 2});
  return sheet;
}

// --- The progress indicator ---

OverlayProgressHud::OverlayProgressHud(MainQueue& queue, const Screen& screen)
    : queue_(queue), screen_(screen), layer_(std::make_shared<View>(screen.boundsRect())) {
  layer_->setName("hud");
  // The HUD layer takes no touches, so they reach the views beneath it.
  layer_->setUserInteractionEnabled(false);
  layer_->setHidden(true);
}

void OverlayProgressHud::show(HudMessage message) {
  // displayTime is given the appearance's minimum. With no value, the message stays until dismiss,
  // which also invalidates the stored timer.
  const std::optional<double> stay = message.displayTime(appearance_.minimumDisplayTime);
  current_ = std::move(message);
  autoDismiss_ = stay ? queue_.scheduleTimer(*stay, Repeat::No, [this] { dismiss(); }) : Timer();
  redraw();
}

void OverlayProgressHud::dismiss() {
  autoDismiss_.invalidate();
  current_.reset();
  redraw();
}

void OverlayProgressHud::setAppearance(const HudAppearance& appearance) {
  appearance_ = appearance;
  redraw();
}

void OverlayProgressHud::setScreen(const Screen& screen) {
  screen_ = screen;
  layer_->setFrame(screen.boundsRect());
  redraw();
}

void OverlayProgressHud::redraw() {
  for (auto child : std::vector(layer_->subviews())) child->removeFromSuperview();
  layer_->setHidden(!current_);
  if (!current_) return;
  const HudMessage& message = *current_;
  // Text wraps at 240 points, or at the screen width less 80 when that is narrower.
  const double maxText = std::min(240.0, screen_.bounds.width - 80);
  auto box = std::make_shared<View>();
  box->setBackgroundColor(appearance_.background);
  box->setCornerRadius(10);
  double width = 0, y = 16;
  std::shared_ptr<View> symbol;
  // Spinner variants get a box 100 points wide. Busy draws the dot spinner, Success the Ok icon,
  // and any other kind the Close icon.
  if (message.variant() == HudVariant::Spinner) {
    Image picture = message.kind == HudKind::Busy      ? spinnerPicture(appearance_.foreground, screen_.scale)
                    : message.kind == HudKind::Success ? editorIcon(EditorIcon::Ok, 40, screen_.scale)
                                                       : editorIcon(EditorIcon::Close, 40, screen_.scale);
    symbol = std::make_shared<ImageView>(picture);
    width = 100;
  }
  std::shared_ptr<Label> text;
  if (!message.text.empty()) {
    TextAttributes attributes;
    attributes.font = kMessageFont;
    // The label is the measured width plus 2, capped at maxText, and the box adds 16 on each side.
    // Text measuring 120 gives a 122-point label and a 154-point box, wider than the 100 a symbol
    // alone gives.
    const double measured = std::ceil(measureText(AttributedString(message.text, attributes), maxText).width);
    text = makeLabel(message.text, kMessageFont, appearance_.foreground, std::min(maxText, measured + 2));
    width = std::max(width, text->bounds().width() + 32);
  }
  // With neither symbol nor text, the box is an empty 100 points wide.
  if (width == 0) width = 100;
  box->setBounds(Rect::make(0, 0, width, 1000));
  if (symbol) stack(*box, symbol, y, 10);
  if (text) stack(*box, text, y, 10);
  // The height is the content plus 16 at the top and bottom, and a box with a symbol is at least
  // 100 tall. With a symbol 40 tall and no text, the content needs 72, so the box is 100 tall and
  // each child moves down 14.
  const double height = std::max(y - 10 + 16, symbol ? 100.0 : 0.0);
  box->setBounds(Rect::make(0, 0, width, height));
  if (symbol && height > y - 10 + 16) {  // centre the content in a square box
    const double shift = (height - (y - 10 + 16)) / 2;
    for (const auto& child : box->subviews()) child->setCenter(child->center() + Point{0, shift});
  }
  // The appearance's vertical offset moves the box away from the layer's centre.
  box->setCenter(layer_->bounds().center() + Point{0, appearance_.verticalOffset});
  layer_->addSubview(box);
}

}  // namespace quorlith
