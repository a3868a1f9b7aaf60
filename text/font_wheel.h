#pragma once
// FontWheel: the text tool's font list. One row per installed face (every face of every family,
// placeholder faces named "font00…" left out), each row drawn in its own face, sorted by face
// name. A tap on a row picks that face: the row is centred and highlighted and the delegate
// hears of it. The owner can select a face by name (a label's stored font name), which centres
// and highlights the row without telling the delegate. Rows span the wheel's width; when its size
// changes they are laid out again and the selected row stays in the middle.
//
//   auto wheel = FontWheel::make(Rect::make(0, 0, 240, 160));
//   wheel->setDelegate(&textTool);  wheel->selectFaceNamed(label->fontName());

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/font_book.h"
#include "platform/view/label.h"
#include "platform/view/scroll_view.h"

namespace quorlith {

class FontWheel;

class FontWheelDelegate {
 public:
  virtual ~FontWheelDelegate() = default;
  // The user picked a face; its name is face.name.
  virtual void fontWheelDidSelectFont(FontWheel& wheel, const FontFace& face) = 0;
};

// The wheel's rows from a listing of installed faces: "font00…" faces left out, copies of one
// face (the same family and style under several foundry tags, or the same name) kept once,
// sorted by face name.
std::vector<FontFace> fontWheelFaces(std::span<const FontFace> installed);
// The same for the faces installed on this system.
std::vector<FontFace> fontWheelFaces();

class FontWheel : public ScrollView {
 public:
  static constexpr double kRowHeight = 34;
  static constexpr double kRowPointSize = 20;

  // The wheel listens for taps on itself, so it is made shared from the start.
  static std::shared_ptr<FontWheel> make(const Rect& frame, std::vector<FontFace> faces = fontWheelFaces());

  const std::vector<FontFace>& faces() const { return faces_; }
  std::optional<std::size_t> selectedIndex() const { return selected_; }
  // The selected face's name, empty when no row is selected.
  std::string selectedFaceName() const;

  // Selects the row of that face name; a name that is no row of its own (a phone name such as
  // "HelveticaNeue") selects the face it resolves to. A name that resolves to nothing installed
  // clears the selection. The delegate is not told. Returns whether a row is selected.
  bool selectFaceNamed(std::string_view name);
  // What a tap on row `index` does: select it and tell the delegate.
  void pickRow(std::size_t index);
  // The row under a point in the wheel's own (scrolled) coordinates.
  std::optional<std::size_t> rowAt(Point point) const;

  void setDelegate(FontWheelDelegate* delegate) { delegate_ = delegate; }

 protected:
  void boundsSizeDidChange(Size oldSize) override;

 private:
  FontWheel(const Rect& frame, std::vector<FontFace> faces);
  void buildRows();
  void placeRows();
  void centreRow(std::size_t index);
  void highlight(std::optional<std::size_t> index);
  void showRowsInView();
  double topPadding() const;

  std::vector<FontFace> faces_;
  std::vector<std::shared_ptr<Label>> rows_;
  std::optional<std::size_t> selected_;
  FontWheelDelegate* delegate_ = nullptr;
};

}  // namespace quorlith
