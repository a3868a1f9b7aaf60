#pragma once
// The Qt application object a headless command needs, made only when none exists yet (tests call
// the commands from inside their own application).
//
//   auto application = makeHeadlessApplication(HeadlessNeeds::Rendering);
//   SessionPlayer player(…);   // pictures, fonts and rendering work from here on

#include <memory>

#include <QCoreApplication>

namespace quorlith::cli {

enum class HeadlessNeeds {
  Pictures,   // reading picture headers and files: the image plugins want an application object
  Rendering,  // drawing text and views: a GUI application on the offscreen platform
};

// Null when an application object is already there; keep the result alive while working.
std::unique_ptr<QCoreApplication> makeHeadlessApplication(HeadlessNeeds needs);

}  // namespace quorlith::cli
