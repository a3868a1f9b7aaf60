/*
 * Reads the app's "key = value" configuration text into an AppConfiguration, finds which file to
 * read, and renders the values for the log. kKeys ties each accepted key name to a string member
 * through a pointer to member, so parse() writes a field and describe() reads it through the same
 * table. isSecret() picks out the two members that describe() masks. standard() chains locate()
 * and load(), and falls back to a default-constructed value when no file is found or reading or
 * parsing fails.
 */
#include "app/app_configuration.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/log/log.h"

namespace quorlith {
namespace fs = std::filesystem;

namespace {

using Field = std::string AppConfiguration::*;

struct Key {
  std::string_view name;
  Field field;
};

// The order here is the order describe() prints in; a name missing from this table is reported by
// parse() as unknown and not stored.
constexpr Key kKeys[] = {
    {"bundleIdentifier", &AppConfiguration::bundleIdentifier},
    {"feedbackAddress", &AppConfiguration::feedbackAddress},
    {"storePage", &AppConfiguration::storePage},
    {"twitterConsumerKey", &AppConfiguration::twitterConsumerKey},
    {"twitterConsumerSecret", &AppConfiguration::twitterConsumerSecret},
    {"defaultMainInterface", &AppConfiguration::defaultMainInterface},
};

bool isSecret(Field field) {
  return field == &AppConfiguration::twitterConsumerKey || field == &AppConfiguration::twitterConsumerSecret;
}

// Strips spaces, tabs and carriage returns from both ends, so a CRLF line loses its '\r'; an
// all-blank line such as " \t" gives an empty view.
std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Bytes below 0x20 and DEL count as control characters, so a tab inside a value is refused as
// well.
bool hasControlCharacter(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

fs::path environmentPath(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? fs::path(value) : fs::path();
}

bool isFile(const fs::path& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

// Resolves the running program through /proc/self/exe; where that link cannot be read, the empty
// path makes locate() skip both installed locations.
fs::path executableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

}  // namespace

Result<AppConfiguration> AppConfiguration::parse(std::string_view text, const fs::path& origin) {
  AppConfiguration config;
  config.source = origin;
  const std::string where = origin.string() + ", line ";
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const auto end = text.find('\n');
    std::string_view line = trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    if (line.front() == '[' && line.back() == ']') continue;

    const auto equals = line.find('=');
    if (equals == std::string_view::npos)
      return Error{where + std::to_string(lineNumber) + ": expected \"key = value\""};
    const std::string_view name = trim(line.substr(0, equals));
    std::string_view value = trim(line.substr(equals + 1));
    if (name.empty()) return Error{where + std::to_string(lineNumber) + ": the key is missing before '='"};
    // Only a value that both opens and closes with '"' loses them: "\"x y\"" becomes x y, while a
    // lone '"' or "\"x" stays as written. The control-character check then runs on the unquoted
    // text.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (hasControlCharacter(value))
      return Error{where + std::to_string(lineNumber) + ": the value of \"" + std::string(name) +
                   "\" holds a control character"};

    const Key* key = nullptr;
    for (const Key& known : kKeys)
      if (known.name == name) key = &known;
    if (!key) {
      // The unknown key's own text may be a mistyped secret's name, never its value: only the name is logged.
      std::string warning = where + std::to_string(lineNumber) + ": unknown key \"" + std::string(name) + "\" ignored";
      diagnostic(warning);
      config.warnings.push_back(std::move(warning));
      continue;
    }
    // A key that appears twice keeps the value of its later line; an empty value is stored as
    // empty.
    config.*(key->field) = std::string(value);
  }
  // Restored here because an explicit empty value would otherwise replace these two built-in
  // defaults; the other fields may stay empty.
  if (config.bundleIdentifier.empty()) config.bundleIdentifier = std::string(kDefaultBundleIdentifier);
  if (config.defaultMainInterface.empty()) config.defaultMainInterface = std::string(kDefaultMainInterface);
  return config;
}

Result<AppConfiguration> AppConfiguration::load(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Error{"cannot read the configuration file " + file.string()};
  std::ostringstream text;
  text << in.rdbuf();
  // Only a hard read failure is reported here; an empty file reaches parse() and yields the
  // built-in values.
  if (in.bad()) return Error{"cannot read the configuration file " + file.string()};
  return parse(text.str(), file);
}

fs::path AppConfiguration::locate() {
  // A path from QUORLITH_CONFIG is returned without checking that it exists, so a wrong path fails
  // later in load() rather than falling through to the other locations.
  if (fs::path own = environmentPath("QUORLITH_CONFIG"); !own.empty()) return own;
  fs::path config = environmentPath("XDG_CONFIG_HOME");
  if (config.empty())
    if (fs::path home = environmentPath("HOME"); !home.empty()) config = home / ".config";
  if (!config.empty())
    if (fs::path user = config / "quorlith" / kFileName; isFile(user)) return user;
  if (const fs::path folder = executableFolder(); !folder.empty()) {
    if (fs::path beside = folder / kFileName; isFile(beside)) return beside;
    // For /opt/q/bin/quorlith this tries /opt/q/bin/quorlith.conf, then
    // /opt/q/share/quorlith/quorlith.conf.
    if (fs::path shared = folder.parent_path() / "share" / "quorlith" / kFileName; isFile(shared)) return shared;
  }
  return {};
}

AppConfiguration AppConfiguration::standard() {
  const fs::path file = locate();
  if (file.empty()) {
    diagnostic("no configuration file found: built-in values");
    return AppConfiguration{};
  }
  Result<AppConfiguration> loaded = load(file);
  if (!loaded) {
    diagnostic(loaded.error().message + ": built-in values used instead");
    return AppConfiguration{};
  }
  diagnostic("configuration read from " + file.string());
  return std::move(loaded).value();
}

std::string AppConfiguration::describe() const {
  std::string text;
  for (const Key& key : kKeys) {
    const std::string& value = this->*(key.field);
    text += std::string(key.name) + " = ";
    // Only whether a secret is set is shown, never its text.
    if (isSecret(key.field))
      text += value.empty() ? "(not set)" : "(set)";
    else
      text += value;
    text += '\n';
  }
  return text;
}

}  // namespace quorlith
