#pragma once
// UserDefaults: the app's typed preferences (bool, integer, double, string, data), kept in memory
// and written to a property-list file by synchronize(). A key that was never set is absent, which
// the find…() getters report as nothing; the …ForKey() getters give the platform's defaults
// instead (false, 0, 0.0). Numbers convert loosely between the numeric getters as the platform
// does: a bool reads as 0 or 1, a double as an integer by truncation, and a string by its leading
// number ("3 apples" is 3) or, for booleans, by its first letter or digit ("YES", "true", "1").
// Anything that does not convert reads as absent.
//
//   UserDefaults defaults;   // loads the preferences file
//   defaults.setInteger("Tutorial", defaults.integerForKey("Tutorial") + 1);
//   if (auto saved = defaults.synchronize(); !saved) diagnostic(saved.error().message);
//
// A missing or unreadable file gives empty preferences and a diagnostic line; the next synchronize
// replaces it. The file is a binary property list (XML ones are read too), written to a temporary
// file beside it and renamed into place, so a crash never leaves half a file.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/paths/paths.h"
#include "platform/result/result.h"

namespace quorlith {

using Bytes = std::vector<std::uint8_t>;

class UserDefaults {
 public:
  using Value = std::variant<bool, std::int64_t, double, std::string, Bytes>;

  // Reads `file` now; later writes go to the same file.
  explicit UserDefaults(std::filesystem::path file = Paths::preferencesFile());

  void setBool(std::string_view key, bool value);
  void setInteger(std::string_view key, std::int64_t value);
  void setDouble(std::string_view key, double value);
  void setString(std::string_view key, std::string value);
  void setData(std::string_view key, Bytes value);
  void removeObject(std::string_view key);

  bool hasKey(std::string_view key) const;
  const Value* object(std::string_view key) const;  // as stored, or null
  std::vector<std::string> keys() const;            // sorted

  std::optional<bool> findBool(std::string_view key) const;
  std::optional<std::int64_t> findInteger(std::string_view key) const;
  std::optional<double> findDouble(std::string_view key) const;
  // Strings as stored; numbers and bools as their text ("1" for true), as the platform gives them.
  std::optional<std::string> findString(std::string_view key) const;
  std::optional<Bytes> findData(std::string_view key) const;

  bool boolForKey(std::string_view key) const { return findBool(key).value_or(false); }
  std::int64_t integerForKey(std::string_view key) const { return findInteger(key).value_or(0); }
  double doubleForKey(std::string_view key) const { return findDouble(key).value_or(0.0); }

  // Writes every preference to the file (creating its folder); the old file stays on failure.
  Result<void> synchronize() const;
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace quorlith
