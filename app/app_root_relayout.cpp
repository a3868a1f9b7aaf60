// The root after the window changed size: every layer covers the new screen and each screen lays
// itself out again for it.

#include "app/app_root.h"
#include "app/layout_variant.h"

namespace quorlith {

void AppRoot::setScreen(const Screen& screen) {
  if (screen == services_.screen) return;
  services_.screen = screen;
  for (View* layer : {root_.get(), content_.get(), hints_.get(), topLayer_.get()}) layer->setFrame(screen.boundsRect());
  if (cameraPicker_) cameraPicker_->setFrame(screen.boundsRect());
  // The layout variant is the one a launch on this screen would choose.
  if (!layoutName_.empty()) layoutName_ = layoutVariantForScreen(screen, services_.configuration.defaultMainInterface);
  if (gallery_) gallery_->screenDidChange(screen);
  // An editor sliding away has finished; only the one on screen follows.
  if (editorIsOpen()) editor_->screenDidChange(screen);
  // Last, so that a dialog is drawn with what the screens changed in it (the size it proposes).
  alerts_.setScreen(screen);
  hud_.setScreen(screen);
}

}  // namespace quorlith
