/*
 * Tests three things: how desktopExecProgram quotes a program path for a desktop entry's Exec
 * line, that desktopEntryText gives the installed template's exact text, and that
 * installDesktopEntry writes the entry under XDG_DATA_HOME and rejects a path that is not an
 * executable program.
 */
#include "app/app_delegate_desktop_entry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {
namespace fs = std::filesystem;
using testing::TempDir;

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DesktopEntry, TheProgramPathIsQuotedByTheEntryRules) {
  struct Case {
    std::string path;
    std::string exec;  // as written in the file
  };
  // Plain paths are written bare, and a space forces double quotes. Inside the quotes, '$', '"'
  // and '\' each get a backslash, which the file's string escaping doubles again. So in the file
  // '$' is preceded by two backslashes, and a backslash becomes four. '%' is doubled whether
  // quoted or not.
  for (const Case& c : std::vector<Case>{
           {"/usr/bin/quorlith", "/usr/bin/quorlith"},
           {"/home/me/my apps/quorlith", "\"/home/me/my apps/quorlith\""},
           {"/opt/a$(reboot)/quorlith", "\"/opt/a\\\\$(reboot)/quorlith\""},
           {"/opt/say \"hi\"/q", "\"/opt/say \\\\\"hi\\\\\"/q\""},
           {"/opt/back\\slash/q", "\"/opt/back\\\\\\\\slash/q\""},
           {"/opt/100%/q", "/opt/100%%/q"},
           {"/opt/100% sure/q", "\"/opt/100%% sure/q\""},
       }) {
    Result<std::string> exec = desktopExecProgram(c.path);
    ASSERT_TRUE(exec) << c.path;
    EXPECT_EQ(*exec, c.exec) << c.path;
  }
  // A newline cannot be written in an Exec line, so the call fails instead of quoting it.
  EXPECT_FALSE(desktopExecProgram("/opt/two\nlines/q"));
}

TEST(DesktopEntry, TheInstalledTemplateIsTheSameEntry) {
  const fs::path source = fs::path(QUORLITH_TEST_FIXTURES_DIR) / ".." / ".." / "app" / "quorlith.desktop.in";
  // The template with its placeholder must equal the generated text byte for byte.
  EXPECT_EQ(readText(source), desktopEntryText("@QUORLITH_EXEC@"));
  const std::string text = desktopEntryText("quorlith");
  for (const char* line : {"Name=Quorlith\n", "Exec=quorlith\n", "Actions=FlyerPortrait;FlyerLandscape;NewProjectBox;\n",
                           "[Desktop Action FlyerLandscape]\nName=New Flyer (Landscape)\nExec=quorlith --action FlyerLandscape\n",
                           "Name=New Square Project\nExec=quorlith --action NewProjectBox\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(DesktopEntry, InstallingWritesAUserEntryForTheBuiltProgram) {
  TempDir dir;
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::optional<std::string> previous = old ? std::optional<std::string>(old) : std::nullopt;
  // The variable is set directly and restored right after both calls, before any ASSERT can return
  // early and leave it changed.
  setenv("XDG_DATA_HOME", (dir.path() / "data").c_str(), 1);
  const fs::path program = dir.path() / "my build" / "quorlith";
  fs::create_directories(program.parent_path());
  // A shell stub with owner permissions stands in as the built program. The space in its folder
  // name makes the Exec lines quote the path.
  std::ofstream(program) << "#!/bin/sh\n";
  fs::permissions(program, fs::perms::owner_all);

  Result<fs::path> written = installDesktopEntry(program);
  Result<fs::path> missing = installDesktopEntry(dir.path() / "absent");
  if (previous) setenv("XDG_DATA_HOME", previous->c_str(), 1);
  else unsetenv("XDG_DATA_HOME");

  ASSERT_TRUE(written) << written.error().message;
  EXPECT_EQ(*written, dir.path() / "data" / "applications" / "quorlith.desktop");
  const std::string text = readText(*written);
  // The desktop actions use the same quoted program path, followed by their --action argument.
  EXPECT_NE(text.find("\nExec=\"" + program.string() + "\" --action NewProjectBox\n"), std::string::npos) << text;
  ASSERT_FALSE(missing);
  // A path with no file behind it is rejected with this message.
  EXPECT_NE(missing.error().message.find("not an executable program"), std::string::npos);
}

}  // namespace
}  // namespace quorlith
