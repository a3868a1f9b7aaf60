#pragma once
// What the share sheet and the document menu do with a shared file: save it where the user says,
// or open it in the desktop's handler for its type. A failure is shown to the user in a plain
// alert with its reason; the caller only hears whether the file went anywhere.
//
//   saveSharedFileAs(file, sinks, alerts, [](SharedFileDone done) { … });
//   if (openSharedFile(file, sinks, alerts) == SharedFileDone::Yes) …

#include <functional>

#include "platform/ui/alert.h"
#include "platform/ui/desktop_sinks.h"
#include "platform/ui/shared_file.h"

namespace quorlith {

enum class SharedFileDone { No, Yes };

// Asks the save dialog for a path and writes the file there; No when the user cancelled or the
// write failed.
void saveSharedFileAs(SharedFile file, DesktopSinks sinks, AlertPresenter& alerts,
                      std::function<void(SharedFileDone)> done);

// Writes a private temporary copy and hands its path to the launcher.
SharedFileDone openSharedFile(const SharedFile& file, DesktopSinks sinks, AlertPresenter& alerts);

// A plain alert with the reason and "OK".
void showShareFailure(AlertPresenter& alerts, const std::string& title, const std::string& reason);

}  // namespace quorlith
