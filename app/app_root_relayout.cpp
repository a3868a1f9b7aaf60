// The root after the window changed size: every layer covers the new screen and each screen lays
// itself out again for it.

#include "app/app_root.h"

namespace quorlith {

void AppRoot::setScreen(const Screen& screen) {
  if (screen == services_.screen) return;
  services_.screen = screen;
  for (View* layer : {root_.get(), content_.get(), topLayer_.get()}) layer->setFrame(screen.boundsRect());
  alerts_.setScreen(screen);
  hud_.setScreen(screen);
  if (gallery_) gallery_->screenDidChange(screen);
  // An editor sliding away has finished; only the one on screen follows.
  if (editorIsOpen()) editor_->screenDidChange(screen);
}

}  // namespace quorlith
