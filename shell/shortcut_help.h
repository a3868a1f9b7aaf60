#pragma once
// The help overlay: every shortcut with its keys as the desktop writes them, drawn as a view over
// the whole screen. The window adds it in front of everything and takes it away again on Escape,
// a click or the help key.
//
//   root->addSubview(makeShortcutHelp(screen.bounds));

#include <memory>

#include "platform/geometry/geometry.h"
#include "platform/view/view.h"

namespace quorlith::shell {

// The overlay's tag, so the window and tests can find it in the tree.
inline constexpr int kShortcutHelpTag = 0x4B455953;

std::shared_ptr<View> makeShortcutHelp(Size screen);

}  // namespace quorlith::shell
