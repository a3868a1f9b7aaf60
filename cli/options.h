#pragma once
// Command-line options shared by the window and the headless commands.
//
//   auto options = parseWindowOptions({"--device", "ipad"}, std::cerr);
//   if (!options) return kExitUsage;

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "platform/device/screen.h"

namespace quorlith::cli {

struct WindowCommandOptions {
  Screen screen = Screen::desktopDefault();
  bool namedDevice = false;  // --device was given: the window keeps that profile's fixed size
  std::optional<double> zoom;  // unset: fit the desktop
  bool listDevices = false;
  std::string screenshot;  // when set: save what the display shows of the window there, then quit
  double screenshotDelay = 0.5;  // seconds after the window shows
  std::vector<std::string> calls;  // actions of the visible screen run once the app has launched
};

// --device NAME (without it a desktop larger than a tablet opens the resizable desktop window),
// --zoom FACTOR (0.1–4), --list-devices, --screenshot FILE, --wait SECONDS (before the
// screenshot, 0–60), --call ACTION (repeatable). Prints the problem and returns nothing on a bad command line.
std::optional<WindowCommandOptions> parseWindowOptions(const Args& args, std::ostream& err);

// Reads the value after an option ("--out FILE"); prints a message when it is missing.
std::optional<std::string> optionValue(const Args& args, std::size_t& i, std::ostream& err);

int listDevices(std::ostream& out);

}  // namespace quorlith::cli
