#pragma once
// The desktop entry: how the desktop starts the app and offers its three quick actions
// ("New Flyer (Portrait)", "New Flyer (Landscape)", "New Square Project"), each running the app
// with `--action NAME`. The installed entry (app/quorlith.desktop.in) runs `quorlith` from the
// PATH; installDesktopEntry() writes a user-level entry that runs a given executable, for a build
// that is not installed.
//
//   Result<std::filesystem::path> written = installDesktopEntry("/home/me/quorlith/build/cli/quorlith");
//
// The executable's path goes into the entry's Exec lines quoted by the desktop entry rules, so a
// path with spaces, quotes, '$' or '%' runs that very file and nothing else; a path with control
// characters is refused.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/result/result.h"

namespace quorlith {

inline constexpr std::string_view kDesktopEntryFileName = "quorlith.desktop";

// `path` as the program of an Exec line: quoted and escaped when it needs to be.
Result<std::string> desktopExecProgram(const std::filesystem::path& path);
// The whole entry, its Exec lines starting with `execProgram` (already in Exec form).
std::string desktopEntryText(std::string_view execProgram);
// Writes the entry for `executablePath` to ($XDG_DATA_HOME or ~/.local/share)/applications, replacing
// an earlier one; returns the file written.
Result<std::filesystem::path> installDesktopEntry(const std::filesystem::path& executablePath);

}  // namespace quorlith
