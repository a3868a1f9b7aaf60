/*
 * Builds and installs a user-level desktop entry for a given executable. desktopExecProgram()
 * turns the program's path into Exec form, and desktopEntryText() builds the entry around it with
 * one action section per quick action. installDesktopEntry() checks the executable, then writes
 * the text through a temporary file that is renamed over the final one.
 */
#include "app/app_delegate_desktop_entry.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>

#include "app/app_delegate.h"
#include "platform/log/log.h"

namespace quorlith {
namespace fs = std::filesystem;

namespace {

// The menu titles of the quick actions, in the order of kQuickActionNames.
constexpr std::array<std::string_view, 3> kActionTitles = {"New Flyer (Portrait)", "New Flyer (Landscape)",
                                                           "New Square Project"};
// Keeps the titles and the names the same length, since desktopEntryText() indexes both with one
// counter.
static_assert(kActionTitles.size() == kQuickActionNames.size());

// Characters that make an Exec argument need double quotes.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

fs::path dataHome() {
  // XDG_DATA_HOME is used only when it is an absolute path; otherwise HOME is used, or "/" when
  // HOME is unset or empty, which gives "/.local/share".
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return data;
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : "/") / ".local" / "share";
}

}  // namespace

Result<std::string> desktopExecProgram(const fs::path& path) {
  const std::string text = path.string();
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return Error{"the program's path holds a control character: it cannot go in a desktop entry"};

  std::string argument;
  // Quoting happens only when a reserved character appears; '%' is not one of them, so /opt/100%/q
  // stays unquoted and becomes /opt/100%%/q in the pass below.
  const bool quote = text.find_first_of(kReserved) != std::string::npos;
  for (char c : text) {
    // For a path such as /home/a b/q$x, the space triggers quoting and the dollar is written as
    // \$; the second pass then doubles that backslash.
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) argument += '\\';
    argument += c;
  }
  if (quote) argument = '"' + argument + '"';

  // The Exec value is itself a string value: its backslashes are escaped once more, and a
  // literal '%' is doubled so that it is not read as a field code.
  std::string value;
  for (char c : argument) {
    if (c == '\\') value += "\\\\";
    else if (c == '%') value += "%%";
    else value += c;
  }
  return value;
}

std::string desktopEntryText(std::string_view execProgram) {
  const std::string program(execProgram);
  std::string text =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Version=1.5\n"
      "Name=Quorlith\n"
      "GenericName=Flyer Designer\n"
      "Comment=Compose flyers, invitations and brand graphics\n"
      "Exec=" + program + "\n"
      "Terminal=false\n"
      "StartupNotify=true\n"
      "SingleMainWindow=true\n"
      "Categories=Graphics;2DGraphics;\n"
      "Actions=";
  for (std::string_view name : kQuickActionNames) text += std::string(name) + ";";
  text += "\n";
  for (std::size_t i = 0; i < kQuickActionNames.size(); ++i) {
    const std::string name(kQuickActionNames[i]);
    text += "\n[Desktop Action " + name + "]\n";
    text += "Name=" + std::string(kActionTitles[i]) + "\n";
    text += "Exec=" + program + " --action " + name + "\n";
  }
  return text;
}

Result<fs::path> installDesktopEntry(const fs::path& executablePath) {
  std::error_code ec;
  const fs::path program = fs::absolute(executablePath, ec);
  // The path is made absolute, so the Exec line does not depend on the working directory, and it
  // must be a regular file the current user may execute.
  if (ec || !fs::is_regular_file(program, ec) || ::access(program.c_str(), X_OK) != 0)
    return Error{"not an executable program: " + executablePath.string()};
  Result<std::string> exec = desktopExecProgram(program);
  if (!exec) return exec.error();

  const fs::path folder = dataHome() / "applications";
  fs::create_directories(folder, ec);
  if (ec) return Error{"cannot create " + folder.string() + ": " + ec.message()};
  const fs::path file = folder / kDesktopEntryFileName;
  // Writing to a ".part" file and renaming it over quorlith.desktop means an earlier entry is
  // replaced only once the new text is fully written.
  const fs::path part = folder / (std::string(kDesktopEntryFileName) + ".part");
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << desktopEntryText(*exec);
    out.close();
    // Checked after close(), so a failure while flushing also counts.
    if (!out) return Error{"cannot write " + part.string()};
  }
  fs::rename(part, file, ec);
  if (ec) {
    // On a failed rename the temporary file is removed and the error is returned.
    fs::remove(part, ec);
    return Error{"cannot write " + file.string()};
  }
  diagnostic("desktop entry written: " + file.string());
  return file;
}

}  // namespace quorlith
