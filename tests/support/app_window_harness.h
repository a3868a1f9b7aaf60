#pragma once
// The whole app in a real window for tests: an app root on the virtual clock with recording
// services, its gesture router and the window that shows it on the "iphone6" profile. Tests
// let time pass with `queue.advance()`; there are no resources, and the screens work without
// their pictures.
#include <QtGlobal>

#include "app/app_root.h"
#include "platform/gestures/gesture_router.h"
#include "shell/app_window.h"
#include "tests/support/temp_dir.h"

namespace quorlith::testing {

struct AppWindowHarness {
  TempDir dir;
  MainQueue queue{ClockKind::Virtual};
  ScopedMainQueue installed{queue};
  Screen screen = *Screen::profile("iphone6");
  UserDefaults defaults{dir.path() / "preferences.plist"};
  RecordingImagePicker picker;
  RecordingMailComposer mail;
  RecordingUrlOpener urls;
  AppRoot root{AppRootServices{queue, screen, defaults, picker, mail, urls, AppConfiguration{}, dir.path()}};
  GestureRouter router{queue, root.root()};
  shell::AppWindow window{queue, router, {screen, 1.0, "Quorlith"}};
};

}  // namespace quorlith::testing
