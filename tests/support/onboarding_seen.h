#pragma once
// Preferences of someone who has seen the onboarding: no tutorial comes over the editor and no
// hint or first-run guide, so a test about something else taps the editor itself. A launch on a
// fresh home counts the tutorial from nought again: mark the home after launching.
//
//   root.launch();  testing::markOnboardingSeen(defaults);

#include "platform/defaults/user_defaults.h"

namespace quorlith::testing {

inline void markOnboardingSeen(UserDefaults& defaults) {
  defaults.setInteger("Tutorial", 3);
  defaults.setBool("ShowAnimatedInfoOnce", true);
}

}  // namespace quorlith::testing
