#include "platform/render/renderer.h"

namespace quorlith {

// The text engine draws the text of labels, text views and button titles; until it offers its
// drawing call this hook draws nothing, and callers may set their own painter meanwhile.
void drawViewText(const View&, const Rect&, BitmapContext&) {}

}  // namespace quorlith
