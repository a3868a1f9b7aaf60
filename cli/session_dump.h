#pragma once
// What `{"dump": …}` prints in a session script: the editor's or the gallery's state, or the
// projects on disk, as stable JSON. Identifiers can be given short stand-ins ("#1", "#2", … in order of first
// appearance) so that expected output does not depend on the random ones.
//
//   IdAliases aliases(true);
//   out << dumpEditor(root, aliases, &picker).dump() << "\n";

#include <map>
#include <optional>
#include <string>

#include "app/app_root.h"
#include "cli/json_writer.h"
#include "platform/ui/image_picker.h"
#include "platform/ui/mail_composer.h"
#include "platform/ui/url_opener.h"

namespace quorlith::cli {

class IdAliases {
 public:
  explicit IdAliases(bool enabled) : enabled_(enabled) {}
  bool enabled() const { return enabled_; }
  // Replaces every identifier in the text by its stand-in (when enabled).
  std::string apply(const std::string& text);
  // The identifier a stand-in was given to; the text itself when it is none.
  std::string resolve(const std::string& text) const;

 private:
  bool enabled_;
  std::map<std::string, std::string> aliases_;  // identifier → "#n"
};

// `picker` is the recording picker of a headless run (its open request is shown), or null.
Json dumpEditor(AppRoot& root, IdAliases& aliases, const RecordingImagePicker* picker);
Json dumpProjects(IdAliases& aliases);
// The gallery: its items with their projects, the carousel's position, what covers it (dialog,
// indicator, size preview, delete button, swipe hint), the counters the app keeps. `mail` and
// `urls` are the recording composer and URL opener of a headless run, or null.
Json dumpGallery(AppRoot& root, IdAliases& aliases, const RecordingMailComposer* mail, const RecordingUrlOpener* urls);

}  // namespace quorlith::cli
