// quorlith effects: lists the filter catalogue and applies one of its entries to a picture file.
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>

#include "cli/commands.h"
#include "cli/options.h"
#include "effects/filter.h"
#include "effects/filter_generator.h"
#include "effects/wrapper/effect_library.h"
#include "platform/device/screen.h"
#include "platform/image/image.h"
#include "platform/log/log.h"

namespace quorlith::cli {
namespace {

// Printed after every usage error and for --help. Its option list must match what runList and
// runApply accept: --device and --json for list, --set and --size for apply.
constexpr std::string_view kUsage =
    "Usage: quorlith effects list [--device NAME] [--json]\n"
    "       quorlith effects apply NAME IN OUT [--set KEY=VALUE ...] [--size WxH]\n"
    "\n"
    "list    prints the catalogue of effects in the order the effects screen shows them, for the\n"
    "        device (a phone when not given): each entry's title and its sliders with their\n"
    "        minimum, maximum and default.\n"
    "apply   applies the entry NAME (its name, such as CIGaussianBlur, or its title, GaussianBlur)\n"
    "        to the PNG or JPEG picture IN and writes OUT (PNG or JPEG, by its extension).\n"
    "\n"
    "  --set KEY=VALUE  a slider (inputRadius=25) or another input: a number, a point x,y, a\n"
    "                   rectangle x,y,w,h, a vector a,b,c..., a colour r,g,b[,a] (0-1), a\n"
    "                   transform a,b,c,d,tx,ty or true/false. Positions are in points from the\n"
    "                   picture's bottom-left corner. In a group, name the member: CIBoxBlur.inputRadius\n"
    "  --size WxH       the picture size the entry is made for (centres, rectangles); the\n"
    "                   picture's own size when not given\n";

// Prints the reason, a blank line and the whole usage text, then returns kExitUsage so callers can
// return its result directly.
int usageError(std::ostream& err, const std::string& why) {
  err << "quorlith effects: " << why << "\n\n" << kUsage;
  return kExitUsage;
}

std::string number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

std::string jsonString(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    // The cast to unsigned char keeps bytes above 0x7F, which are negative where char is signed,
    // out of the escape branch.
    if (static_cast<unsigned char>(c) < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
      out += buffer;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

int runList(const Args& args, std::ostream& out, std::ostream& err) {
  // Dereferenced without a check, so the iphone6 profile must always exist.
  Screen device = *Screen::profile("iphone6");
  bool json = false;
  // Options may come in any order; when --device is repeated, the last one wins.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--json") {
      json = true;
    } else if (args[i] == "--device") {
      auto name = optionValue(args, i, err);
      // optionValue has already reported the missing value, so only the exit code is returned
      // here.
      if (!name) return kExitUsage;
      auto screen = Screen::profile(*name);
      if (!screen) return usageError(err, "unknown device '" + *name + "' (see quorlith --list-devices)");
      device = *screen;
    } else {
      return usageError(err, "unknown option '" + args[i] + "'");
    }
  }
  // The lambda scopes the LogCapture so that it swallows only the log lines written while the
  // catalogue is built. The empty size argument means no particular picture size.
  Catalogue catalogue = [&] {
    LogCapture quiet;  // the device rule's note about the tablet class
    return FilterGenerator::makeCatalogue(device, {});
  }();
  // One object per line. The last entry gets no comma because i + 1 < size is false for it, which
  // keeps the array valid JSON.
  if (json) {
    out << "[\n";
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
      const auto& entry = catalogue[i];
      out << "  {\"name\": " << jsonString(entry->name()) << ", \"title\": " << jsonString(titleOf(entry->name()))
          << ", \"sliders\": [";
      for (std::size_t k = 0; k < entry->sliders().size(); ++k) {
        const auto& s = entry->sliders()[k];
        // The k ? ", " : "" puts a separator before every slider except the first.
        out << (k ? ", " : "") << "{\"name\": " << jsonString(s->name()) << ", \"minimum\": " << number(s->minimum())
            << ", \"maximum\": " << number(s->maximum()) << ", \"default\": " << number(s->defaultValue()) << "}";
      }
      out << "]}" << (i + 1 < catalogue.size() ? "," : "") << "\n";
    }
    out << "]\n";
    return kExitOk;
  }
  // The plain listing numbers entries from 1 and indents each slider, with its range and default,
  // under its entry.
  out << catalogue.size() << " effects on " << device.name << "\n";
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    const auto& entry = catalogue[i];
    out << i + 1 << ". " << titleOf(entry->name()) << "  (" << entry->name() << ")\n";
    for (const auto& s : entry->sliders()) {
      out << "     " << s->name() << "  " << number(s->minimum()) << " to " << number(s->maximum()) << ", default "
          << number(s->defaultValue()) << "\n";
    }
  }
  return kExitOk;
}

// Accepts only comma-separated finite numbers with nothing between them. "1,2.5" gives {1, 2.5}.
// An empty text, spaces, a leading '+', a leading, doubled or trailing comma, and inf or nan all
// give nothing.
std::optional<std::vector<double>> numbers(const std::string& text) {
  std::vector<double> values;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    double v = 0;
    auto [next, ec] = std::from_chars(p, end, v);
    // from_chars accepts "inf" and "nan", so the finiteness check is what refuses them.
    if (ec != std::errc() || !std::isfinite(v)) return std::nullopt;
    values.push_back(v);
    p = next;
    if (p < end) {
      if (*p != ',') return std::nullopt;
      ++p;
      // A comma at the very end, as in "1,2,", is refused here; otherwise the loop would end and
      // accept it.
      if (p == end) return std::nullopt;
    }
  }
  if (values.empty()) return std::nullopt;
  return values;
}

// Parses VALUE as the kind of input `current` is; a message saying what was expected otherwise.
Result<InputValue> parseInput(const InputValue& current, const std::string& text) {
  auto values = numbers(text);
  auto need = [&](std::size_t count) { return values && values->size() == count; };
  // Cases go by the index of the current value's alternative in InputValue. Any index without a
  // case falls to default and cannot be set from the command line.
  switch (current.index()) {
    case 0:
      if (need(1)) return InputValue((*values)[0]);
      return Error{"a number"};
    case 1:
      if (need(2)) return InputValue(Point{(*values)[0], (*values)[1]});
      return Error{"a point x,y"};
    case 2:
      if (need(4)) return InputValue(Rect::make((*values)[0], (*values)[1], (*values)[2], (*values)[3]));
      return Error{"a rectangle x,y,width,height"};
    case 3:
      // A vector keeps the length of its current value: if the current value has three numbers,
      // "1,2" is refused.
      if (values && values->size() == std::get<std::vector<double>>(current).size()) return InputValue(*values);
      return Error{"a vector of " + std::to_string(std::get<std::vector<double>>(current).size()) + " numbers"};
    case 4:
      // Three or four components, each from 0 to 1. Alpha defaults to 1, so "0.2,0.4,1" gives an
      // opaque colour.
      if (values && (values->size() == 3 || values->size() == 4)) {
        auto& v = *values;
        for (double c : v)
          if (c < 0 || c > 1) return Error{"a colour r,g,b[,a] with components from 0 to 1"};
        return InputValue(Color::rgba(v[0], v[1], v[2], v.size() == 4 ? v[3] : 1));
      }
      return Error{"a colour r,g,b[,a] with components from 0 to 1"};
    case 5:
      if (need(6)) {
        auto& v = *values;
        return InputValue(AffineTransform{v[0], v[1], v[2], v[3], v[4], v[5]});
      }
      return Error{"a transform a,b,c,d,tx,ty"};
    case 7:
      // Flags read the raw text rather than going through numbers, so "1.0" or "yes" is refused.
      if (text == "true" || text == "1") return InputValue(true);
      if (text == "false" || text == "0") return InputValue(false);
      return Error{"true or false"};
    default:
      return Error{"nothing: this input cannot be set here"};
  }
}

// The wrappers behind an entry: itself, or a group's members.
std::vector<std::shared_ptr<EffectWrapper>> wrappersOf(const Filter& filter) {
  // An entry of neither kind yields no wrappers, so setInput then reports that it has no inputs
  // ("it has none").
  if (auto single = std::dynamic_pointer_cast<EffectWrapper>(filter.internalFilter())) return {single};
  if (auto group = std::dynamic_pointer_cast<EffectGroup>(filter.internalFilter())) return group->members();
  return {};
}

// Applies KEY=VALUE to the entry; a message for the user when it cannot.
std::optional<std::string> setInput(const Filter& filter, const std::string& assignment) {
  auto equals = assignment.find('=');
  // An '=' at the start means an empty key. An empty value after the '=' gets through here and is
  // refused later by its parser.
  if (equals == std::string::npos || equals == 0) return "--set takes KEY=VALUE, not '" + assignment + "'";
  std::string key = assignment.substr(0, equals), text = assignment.substr(equals + 1);
  std::string member;
  // Only the first dot splits the key: "CIBoxBlur.inputRadius" gives member CIBoxBlur and key
  // inputRadius.
  if (auto dot = key.find('.'); dot != std::string::npos) member = key.substr(0, dot), key = key.substr(dot + 1);
  std::vector<std::shared_ptr<EffectWrapper>> matches;
  // Without a member, every wrapper that holds the key as a slider or an input matches. A key
  // found in two group members is therefore ambiguous until a member name narrows the match.
  for (const auto& wrapper : wrappersOf(filter)) {
    if (!member.empty() && wrapper->name() != member) continue;
    if (wrapper->slider(key) || wrapper->input(key)) matches.push_back(wrapper);
  }
  if (matches.empty()) {
    std::string known;
    // The help text lists the inputKeys of every wrapper, whatever member was named, so the user
    // sees all the keys that could be written.
    for (const auto& wrapper : wrappersOf(filter))
      for (const auto& k : wrapper->inputKeys()) known += (known.empty() ? "" : ", ") + k;
    return filter.name() + " has no input '" + assignment.substr(0, equals) + "'" +
           (known.empty() ? std::string(" (it has none)") : " (it has " + known + ")");
  }
  if (matches.size() > 1) return "'" + key + "' is in more than one member of " + filter.name() + ": write MEMBER." + key;
  const auto& wrapper = matches.front();
  // Sliders are checked before other inputs. A slider takes one number within its range and stores
  // it as a float: on a slider from 0 to 100, inputRadius=25 sets 25 and 150 is refused.
  if (auto slider = wrapper->slider(key)) {
    auto values = numbers(text);
    if (!values || values->size() != 1) return "bad value for " + key + ": '" + text + "' (expects a number)";
    double v = (*values)[0];
    if (v < slider->minimum() || v > slider->maximum())
      return "bad value for " + key + ": " + text + " is outside " + number(slider->minimum()) + " to " +
             number(slider->maximum());
    slider->setValue(static_cast<float>(v));
    return std::nullopt;
  }
  // input(key) exists here, because the key matched without being a slider. The value is parsed as
  // the kind of the current value, and the wrapper may still refuse a parsed value.
  Result<InputValue> value = parseInput(*wrapper->input(key), text);
  if (!value) return "bad value for " + key + ": '" + text + "' (expects " + value.error().message + ")";
  if (!wrapper->setInput(key, *value)) return "bad value for " + key + ": '" + text + "'";
  return std::nullopt;
}

std::optional<ImageFormat> formatOf(const std::filesystem::path& path) {
  // Only the last extension counts, compared case-insensitively: "out.JPG" is JPEG, "a.tar.png" is
  // PNG, and a name with no extension gives nothing.
  std::string ext = path.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".png") return ImageFormat::Png;
  if (ext == ".jpg" || ext == ".jpeg") return ImageFormat::Jpeg;
  return std::nullopt;
}

int runApply(const Args& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> positional, assignments;
  std::optional<Size> size;
  // An argument starting with '-', other than a lone "-", is an option. All other arguments are
  // NAME, IN and OUT in order, so options may sit between them.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--set") {
      auto value = optionValue(args, i, err);
      if (!value) return kExitUsage;
      assignments.push_back(*value);
    } else if (args[i] == "--size") {
      auto value = optionValue(args, i, err);
      if (!value) return kExitUsage;
      int w = 0, h = 0;
      char x = 0, extra = 0;
      // Exactly three fields must be filled. "640x480" passes; "640x480x" fills the fourth field
      // and is refused. Sides of 0 to 100000 are allowed.
      if (std::sscanf(value->c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 0 || h < 0 ||
          w > 100000 || h > 100000)
        return usageError(err, "--size takes WIDTHxHEIGHT, not '" + *value + "'");
      // A given size replaces the picture's own size when the catalogue is built.
      size = Size{static_cast<double>(w), static_cast<double>(h)};
    } else if (!args[i].empty() && args[i][0] == '-' && args[i] != "-") {
      return usageError(err, "unknown option '" + args[i] + "'");
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.size() != 3) return usageError(err, "apply takes NAME IN OUT");
  const std::string& name = positional[0];
  std::filesystem::path input = positional[1], output = positional[2];
  // OUT is checked before IN is read, so a bad extension fails before any decoding.
  auto format = formatOf(output);
  if (!format) return usageError(err, "OUT must end in .png, .jpg or .jpeg: " + output.string());

  // A file named on the command line may be reached through a link; it must still be a picture file.
  Result<Image> picture = Image::decodeFile(input, 1, LinkPolicy::Follow);
  if (!picture) {
    // File errors name the path themselves; decoding errors do not.
    std::string reason = picture.error().message;
    // The path is dropped from the start of the message so it is not printed twice: "in.png: not
    // found" becomes "not found" after "cannot read in.png: ".
    if (const std::string named = input.string() + ": "; reason.starts_with(named)) reason.erase(0, named.size());
    err << "quorlith effects apply: cannot read " << input.string() << ": " << reason << "\n";
    // An unreadable input counts as a usage error, not a run failure.
    return kExitUsage;
  }
  // Every entry of the catalogue, the blur section included, made for the picture's size.
  Catalogue catalogue = [&] {
    LogCapture quiet;
    // Always built for the ipadpro129 profile, whatever device the listing defaults to, which is
    // why the error below points at that device's listing.
    return FilterGenerator::makeCatalogue(*Screen::profile("ipadpro129"), size.value_or(picture->size()));
  }();
  std::shared_ptr<PhotoProcessable> entry;
  // Matches by name or by title. The loop does not stop at the first match, so when entries share
  // a name, the last match is used.
  for (const auto& e : catalogue)
    if (e->name() == name || titleOf(e->name()) == name) entry = e;
  if (!entry) return usageError(err, "no effect named '" + name + "' (see quorlith effects list --device ipadpro129)");
  // Relies on every catalogue entry being a Filter, because setInput needs the Filter's wrappers.
  const Filter& filter = static_cast<const Filter&>(*entry);
  // Assignments apply in command-line order, so a repeated key keeps its last value. The first bad
  // assignment stops the run before anything is rendered.
  for (const auto& assignment : assignments)
    if (auto problem = setInput(filter, assignment)) {
      err << "quorlith effects apply: " << *problem << "\n";
      return kExitUsage;
    }

  // Captures the log while processing, because the only sign that the entry yielded nothing is the
  // logged "filteredImage is nil !!!" line.
  LogCapture log;
  auto start = std::chrono::steady_clock::now();
  Image result = entry->processImage(*picture);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  bool yieldedNothing = log.contains("filteredImage is nil !!!");
  // The file is written even when the entry yielded nothing. OUT then holds the unchanged input,
  // and the run still ends with kExitFailure.
  if (auto written = result.writeFile(output, *format, 0.9); !written) {
    err << "quorlith effects apply: cannot write " << output.string() << ": " << written.error().message << "\n";
    return kExitFailure;
  }
  if (yieldedNothing) {
    err << "quorlith effects apply: " << entry->name() << " yielded no picture with these settings; "
        << output.string() << " is the unchanged input\n";
    return kExitFailure;
  }
  char elapsed[32];
  // Three decimals: 0.0421 seconds prints as 0.042.
  std::snprintf(elapsed, sizeof elapsed, "%.3f", seconds);
  out << "Applied " << entry->name() << " to " << input.string() << " (" << picture->pixelWidth() << "x"
      << picture->pixelHeight() << " pixels) in " << elapsed << " s: " << output.string() << "\n";
  return kExitOk;
}

}  // namespace

int runEffectsCommand(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return usageError(err, "say what to do: list or apply");
  const std::string& command = args.front();
  Args rest(args.begin() + 1, args.end());
  // Help may be asked for as the command itself.
  if (command == "--help" || command == "-h" || command == "help") {
    out << kUsage;
    return kExitOk;
  }
  // --help anywhere after the command wins over every other check, so "apply --help" prints the
  // usage even without NAME, IN and OUT.
  for (const auto& arg : rest)
    if (arg == "--help" || arg == "-h") {
      out << kUsage;
      return kExitOk;
    }
  if (command == "list") return runList(rest, out, err);
  if (command == "apply") return runApply(rest, out, err);
  return usageError(err, "unknown effects command '" + command + "'");
}

}  // namespace quorlith::cli
