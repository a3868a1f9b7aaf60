/*
 * Builds the full-screen help overlay: a translucent view carrying kShortcutHelpTag, a centred
 * title, then one row per entry of shortcuts(), with the description in the left 58% of the width
 * and the keys, as keysText writes them, in the right 42%. Rows are at most 26 points tall and
 * shrink so that every row fits below the title, and the font follows the row height.
 */
#include "shell/shortcut_help.h"

#include <algorithm>

#include "platform/view/label.h"
#include "shell/shortcuts.h"

namespace quorlith::shell {
namespace {

constexpr double kMargin = 16;
constexpr double kTitleHeight = 44;
constexpr double kLargestRow = 26;

std::shared_ptr<Label> label(const Rect& frame, std::string text, Font font, Color color, LabelAlignment alignment) {
  auto made = std::make_shared<Label>(frame, std::move(text));
  made->setFont(std::move(font));
  made->setTextColor(color);
  made->setAlignment(alignment);
  return made;
}

}  // namespace

std::shared_ptr<View> makeShortcutHelp(Size screen) {
  auto overlay = std::make_shared<View>(Rect::make(0, 0, screen.width, screen.height));
  overlay->setTag(kShortcutHelpTag);
  overlay->setBackgroundColor(Color::white(0.08, 0.92));
  const double width = screen.width - 2 * kMargin;
  overlay->addSubview(label(Rect::make(kMargin, kMargin, width, kTitleHeight), "Keyboard Shortcuts",
                            Font{"Helvetica-Bold", 20}, Color::white(1), LabelAlignment::Center));
  const auto& all = shortcuts();
  // Rows shrink to fit a phone-sized window; the text shrinks with them.
  const double top = kMargin + kTitleHeight;
  // Example: on a 480-point-high screen the rows start at 60 and have 404 points, so 18 shortcuts
  // get rows of about 22.4 points. An empty table divides by zero, which gives infinity, so the
  // minimum keeps 26 and the loop adds no rows.
  const double row = std::min(kLargestRow, (screen.height - top - kMargin) / static_cast<double>(all.size()));
  // Rows at the 26-point cap would give 14.3, clamped to 14. Rows under about 14.5 points get the
  // 8-point floor.
  const Font font{"Helvetica", std::clamp(row * 0.55, 8.0, 14.0)};
  for (std::size_t i = 0; i < all.size(); ++i) {
    const double y = top + row * static_cast<double>(i);
    overlay->addSubview(label(Rect::make(kMargin, y, width * 0.58, row), all[i].description, font,
                              Color::white(0.85), LabelAlignment::Left));
    overlay->addSubview(label(Rect::make(kMargin + width * 0.58, y, width * 0.42, row), keysText(all[i]).toStdString(),
                              font, Color::fromRGB(0x8CC8FF), LabelAlignment::Right));
  }
  return overlay;
}

}  // namespace quorlith::shell
