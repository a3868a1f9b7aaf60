#pragma once
// What a test of the app root needs beside the root: a temporary home with its preferences, a
// virtual main queue installed for the test, and the recording photo picker, mail and links.
//
//   struct RootTest : ::testing::Test, AppRootTestHome {
//     AppRoot root{AppRootServices{queue, screen, defaults, picker, mail, urls, AppConfiguration{}, dir.path()}};
//   };

#include "platform/defaults/user_defaults.h"
#include "platform/runloop/main_queue.h"
#include "platform/ui/image_picker.h"
#include "platform/ui/mail_composer.h"
#include "platform/ui/url_opener.h"
#include "tests/support/temp_dir.h"

namespace quorlith {

struct AppRootTestHome {
  testing::TempDir dir;
  MainQueue queue{ClockKind::Virtual};
  ScopedMainQueue installed{queue};
  UserDefaults defaults{dir.path() / "preferences.plist"};
  RecordingImagePicker picker;
  RecordingMailComposer mail;
  RecordingUrlOpener urls;
};

}  // namespace quorlith
