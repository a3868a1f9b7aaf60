/*
 * Builds the font list from the installed faces and shows it as a scroll view with one label per
 * face. fontWheelFaces drops placeholder faces, sorts by name and keeps one copy of each face.
 * FontWheel::make then creates the rows and attaches a tap recognizer that maps a point to a row.
 * Selection, whether from a tap or by name, moves the highlight and scrolls the row to the middle.
 * After every scroll or resize, rows well outside the visible window are hidden.
 */
#include "text/font_wheel.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <utility>

#include "platform/gestures/tap_gesture_recognizer.h"
#include "platform/text/face_listing.h"

namespace quorlith {

namespace {

// Placeholder faces some font packages register under machine-made names; nobody picks them.
constexpr std::string_view kPlaceholderPrefix = "font00";

const Color kSelectedRowColor = Color::fromRGB(0xD6E4F5);

// Compared as a tuple, name first, so the list is sorted by face name, and the later fields break
// ties.
auto faceOrder(const FontFace& f) {
  return std::tie(f.name, f.family, f.style, f.systemFamily, f.weight, f.italic, f.condensed);
}

}  // namespace

std::vector<FontFace> fontWheelFaces(std::span<const FontFace> installed) {
  std::vector<FontFace> faces;
  for (const FontFace& face : installed)
    if (!face.name.starts_with(kPlaceholderPrefix)) faces.push_back(face);
  // A total order, so which copy survives never depends on the listing's order.
  std::sort(faces.begin(), faces.end(), [](const FontFace& a, const FontFace& b) { return faceOrder(a) < faceOrder(b); });
  std::set<std::string> names;
  std::set<std::pair<std::string, std::string>> styles;  // plain family and style
  // A face is kept only when both its name and its (plain family, style) pair are new. Both sets
  // are updated for every face, even a dropped one. Two faces of the same family and style under
  // different names keep only the one whose name sorts first.
  std::erase_if(faces, [&](const FontFace& face) {
    const std::string family = plainFamilyName(face.systemFamily.empty() ? face.family : face.systemFamily);
    const bool newName = names.insert(face.name).second;
    const bool newStyle = styles.emplace(family, face.style).second;
    return !(newName && newStyle);
  });
  return faces;
}

std::vector<FontFace> fontWheelFaces() { return fontWheelFaces(FontBook::installedFaces()); }

FontWheel::FontWheel(const Rect& frame, std::vector<FontFace> faces) : ScrollView(frame), faces_(std::move(faces)) {
  setClipsToBounds(true);
  setBackgroundColor(Color::white(1));
  // Every scroll re-decides which rows are hidden.
  onDidScroll = [this](ScrollView&) { showRowsInView(); };
}

std::shared_ptr<FontWheel> FontWheel::make(const Rect& frame, std::vector<FontFace> faces) {
  // The constructor is private so that rows and the tap handler are only ever set up through make.
  std::shared_ptr<FontWheel> wheel(new FontWheel(frame, std::move(faces)));
  FontWheel* self = wheel.get();
  self->buildRows();
  self->showRowsInView();
  // The handler holds a raw pointer to the wheel, so the recognizer takes no ownership of the
  // wheel it belongs to.
  wheel->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([self](GestureRecognizer& tap) {
    if (tap.state() != GestureState::Recognized) return;
    if (auto row = self->rowAt(tap.locationInView(self))) self->pickRow(*row);
  }));
  return wheel;
}

// Padding above the first row and below the last lets either end scroll to the middle.
double FontWheel::topPadding() const { return std::max(0.0, (bounds().size.height - kRowHeight) / 2); }

void FontWheel::buildRows() {
  for (const FontFace& face : faces_) {
    // The width of 1 is temporary; placeRows gives each row the wheel's width.
    auto row = std::make_shared<Label>(Rect::make(0, 0, 1, kRowHeight), face.name);
    row->setFont(Font{face.name, kRowPointSize});
    row->setAlignment(LabelAlignment::Center);
    addSubview(row);
    rows_.push_back(std::move(row));
  }
  placeRows();
}

void FontWheel::placeRows() {
  const double width = bounds().size.width;
  const double top = topPadding();
  for (std::size_t i = 0; i < rows_.size(); ++i)
    rows_[i]->setFrame(Rect::make(0, top + kRowHeight * static_cast<double>(i), width, kRowHeight));
  setContentSize(Size{width, 2 * top + kRowHeight * static_cast<double>(rows_.size())});
}

// A new size moves the padding and the rows' width; the picked row is centred again.
void FontWheel::boundsSizeDidChange(Size oldSize) {
  ScrollView::boundsSizeDidChange(oldSize);
  // With no rows there is nothing to lay out, and the content size is left as it was.
  if (rows_.empty()) return;
  placeRows();
  if (selected_)
    centreRow(*selected_);
  else
    showRowsInView();
}

// Rows far outside the window are hidden, so a frame draws the few rows on show, not hundreds.
void FontWheel::showRowsInView() {
  // One row of margin on each side keeps a row that is partly scrolled into view visible.
  const double top = contentOffset().y - kRowHeight, bottom = contentOffset().y + bounds().size.height + kRowHeight;
  for (const auto& row : rows_) {
    const Rect f = row->frame();
    row->setHidden(f.maxY() < top || f.minY() > bottom);
  }
}

std::string FontWheel::selectedFaceName() const { return selected_ ? faces_[*selected_].name : std::string(); }

std::optional<std::size_t> FontWheel::rowAt(Point point) const {
  // The point is in content coordinates, so only the top padding is subtracted. y = 63 + 34 * 2 +
  // 5 gives floor(73 / 34) = 2, so row 2.
  const double y = point.y - topPadding();
  if (y < 0 || rows_.empty()) return std::nullopt;
  const auto index = static_cast<std::size_t>(std::floor(y / kRowHeight));
  if (index >= rows_.size()) return std::nullopt;
  return index;
}

bool FontWheel::selectFaceNamed(std::string_view name) {
  auto rowNamed = [&](std::string_view wanted) -> std::optional<std::size_t> {
    auto it = std::find_if(faces_.begin(), faces_.end(), [&](const FontFace& f) { return f.name == wanted; });
    if (it == faces_.end()) return std::nullopt;
    return static_cast<std::size_t>(it - faces_.begin());
  };
  std::optional<std::size_t> row = rowNamed(name);
  if (!row) {
    // A stored name the phone knew ("HelveticaNeue-Bold") shows the face standing in for it.
    const ResolvedFace resolved = FontBook::resolve(name);
    // A fallback resolution is treated as no match. Even a resolved name selects a row only if
    // that face is in the list; otherwise the selection is cleared below.
    if (resolved.match != FontMatch::Fallback) row = rowNamed(resolved.face.name);
  }
  highlight(row);
  if (row) centreRow(*row);
  return row.has_value();
}

void FontWheel::pickRow(std::size_t index) {
  // An out-of-range index is ignored, and the delegate hears nothing.
  if (index >= faces_.size()) return;
  highlight(index);
  centreRow(index);
  if (delegate_) delegate_->fontWheelDidSelectFont(*this, faces_[index]);
}

void FontWheel::centreRow(std::size_t index) {
  // Only the vertical offset changes. Scrolling to 34 * index puts that row in the middle, thanks
  // to the top padding.
  setContentOffset(Point{contentOffset().x, kRowHeight * static_cast<double>(index)});
  showRowsInView();
}

void FontWheel::highlight(std::optional<std::size_t> index) {
  // The old highlight is cleared before the index is replaced, so at most one row is ever
  // coloured.
  if (selected_ && *selected_ < rows_.size()) rows_[*selected_]->setBackgroundColor(std::nullopt);
  selected_ = index;
  if (selected_) rows_[*selected_]->setBackgroundColor(kSelectedRowColor);
}

}  // namespace quorlith
