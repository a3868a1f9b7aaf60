/*
 * Parses the options of the app window command. Options that take a value call `optionValue`,
 * which advances the caller's loop index past the value, so the loop's own increment lands on the
 * next option. When an option is repeated, the last value wins, except `--call`, which collects
 * every value in order. The first problem is printed and ends parsing with no result.
 */
#include "cli/options.h"

#include <charconv>

namespace quorlith::cli {

// `i` must index the option itself. Example: with {"--zoom", "2"} and i = 0, this returns "2" and
// leaves i at 1, so the loop moves on to index 2.
std::optional<std::string> optionValue(const Args& args, std::size_t& i, std::ostream& err) {
  if (i + 1 >= args.size()) {
    err << "quorlith: " << args[i] << " needs a value\n";
    return std::nullopt;
  }
  return args[++i];
}

std::optional<WindowCommandOptions> parseWindowOptions(const Args& args, std::ostream& err) {
  WindowCommandOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--list-devices") {
      options.listDevices = true;
    } else if (arg == "--device") {
      auto name = optionValue(args, i, err);
      if (!name) return std::nullopt;
      // A name that `Screen::profile` does not know is an error. A known one also sets
      // `namedDevice`.
      auto screen = Screen::profile(*name);
      if (!screen) {
        err << "quorlith: unknown device '" << *name << "' (see quorlith --list-devices)\n";
        return std::nullopt;
      }
      options.screen = *screen;
      options.namedDevice = true;
    } else if (arg == "--screenshot") {
      auto file = optionValue(args, i, err);
      if (!file) return std::nullopt;
      options.screenshot = *file;
    } else if (arg == "--zoom") {
      auto text = optionValue(args, i, err);
      if (!text) return std::nullopt;
      double zoom = 0;
      // The whole text must parse: "2x" stops early and is rejected. The negated range test also
      // rejects NaN, which `from_chars` can produce from "nan".
      auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), zoom);
      if (ec != std::errc() || end != text->data() + text->size() || !(zoom >= 0.1 && zoom <= 4)) {
        err << "quorlith: --zoom takes a number from 0.1 to 4, not '" << *text << "'\n";
        return std::nullopt;
      }
      options.zoom = zoom;
    } else if (arg == "--wait") {
      auto text = optionValue(args, i, err);
      if (!text) return std::nullopt;
      double wait = -1;
      auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), wait);
      // Same checks as `--zoom`, with 0 to 60 seconds. For example, "0" is accepted and "61" is
      // rejected.
      if (ec != std::errc() || end != text->data() + text->size() || !(wait >= 0 && wait <= 60)) {
        err << "quorlith: --wait takes seconds from 0 to 60, not '" << *text << "'\n";
        return std::nullopt;
      }
      options.screenshotDelay = wait;
    } else if (arg == "--call") {
      auto action = optionValue(args, i, err);
      if (!action) return std::nullopt;
      // Each `--call` is appended, so repeated calls keep the order they were given in.
      options.calls.push_back(*action);
    } else {
      err << "quorlith: unknown option '" << arg << "' (see quorlith --help)\n";
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace quorlith::cli
