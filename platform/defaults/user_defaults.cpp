/*
 * Keeps the preferences in an ordered map of variant values that the constructor fills from a
 * property-list file and synchronize() writes back whole. Only a top-level dictionary is read, and
 * only its bool, integer, real, string and data entries are kept; anything else is skipped with a
 * diagnostic. Setters change the map alone, so nothing reaches the disk until synchronize(), which
 * encodes every entry as a binary list and replaces the file through a flushed temporary file. The
 * find getters convert between kinds with the loose parsers below.
 */
#include "platform/defaults/user_defaults.h"

#include <fcntl.h>
#include <plist/plist.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

#include "platform/log/log.h"

namespace quorlith {
namespace {

namespace fs = std::filesystem;

// Preferences are a handful of small values; anything far larger is not ours.
constexpr std::uintmax_t kLargestFile = 64u << 20;

struct PlistFree {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Depends on the type, so the static_assert in nodeFromValue fires only if a Value alternative is
// left unhandled.
template <typename>
constexpr bool kAlwaysFalse = false;

// ---- Loose conversions, as the platform reads numbers and strings ----

bool isOneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

std::string_view trimmedStart(std::string_view text) {
  while (!text.empty() && isOneOf(text.front(), " \t\n\r\f\v")) text.remove_prefix(1);
  return text;
}

// The leading integer of `text` ("  -12abc" is -12, "3.7" is 3); saturates on overflow.
std::optional<std::int64_t> leadingInteger(std::string_view text) {
  text = trimmedStart(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  // A bare sign or text with no leading digits gives nothing, which the getters report as absent.
  if (digits == 0) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text.substr(0, digits)) {
    // Checked before each step so the multiply never overflows. For -9223372036854775808 the last
    // digit finds 922337203685477580 above 922337203685477579 and saturates to the minimum, which
    // is the exact value.
    if (value > (std::numeric_limits<std::int64_t>::max() - (c - '0')) / 10)
      return negative ? std::numeric_limits<std::int64_t>::min()
                      : std::numeric_limits<std::int64_t>::max();
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

std::optional<double> leadingDouble(std::string_view text) {
  text = trimmedStart(text);
  // from_chars accepts a leading minus but not a plus, so the plus is dropped here; "3 apples"
  // still reads as 3 because trailing text is ignored.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::invalid_argument) return std::nullopt;
  (void)end;
  return value;  // out of range: from_chars leaves the value, the platform gives ±inf or 0 alike
}

// "YES", "true", "1", "007" are true; "NO", "false", "0", "" are false.
bool stringBool(std::string_view text) {
  text = trimmedStart(text);
  // A sign and leading zeros are skipped before the first character is examined, so "-1" is true
  // while "0.5" and "000" are false.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  while (!text.empty() && text.front() == '0') text.remove_prefix(1);
  return !text.empty() && isOneOf(text.front(), "YyTt123456789");
}

std::optional<std::int64_t> truncated(double value) {
  if (std::isnan(value)) return std::nullopt;
  constexpr double kLimit = 9.2233720368547748e18;  // 2^63, the first double past int64
  // NaN reads as absent above; values at or past the ends saturate and the rest truncate toward
  // zero, so -2.9 gives -2.
  if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (value < -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

std::string shortestText(double value) {
  char buffer[32];
  // to_chars without a format gives the shortest text that reads back to the same double, such as
  // "0.1" or "1e+300"; 32 bytes hold any double.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// ---- The property-list file ----

std::optional<UserDefaults::Value> valueFromNode(plist_t node) {
  // Dates, arrays, dictionaries and other types give nothing, and the constructor then skips the
  // entry.
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      std::uint8_t b = 0;
      plist_get_bool_val(node, &b);
      return UserDefaults::Value(b != 0);
    }
    case PLIST_UINT: {
      std::uint64_t u = 0;
      plist_get_uint_val(node, &u);
      return UserDefaults::Value(
          static_cast<std::int64_t>(u));  // negatives are stored two's-complement
    }
    case PLIST_REAL: {
      double d = 0;
      plist_get_real_val(node, &d);
      return UserDefaults::Value(d);
    }
    case PLIST_STRING: {
      std::uint64_t length = 0;
      const char* text = plist_get_string_ptr(node, &length);
      return UserDefaults::Value(std::string(text ? text : "", text ? length : 0));
    }
    case PLIST_DATA: {
      std::uint64_t length = 0;
      const char* bytes = plist_get_data_ptr(node, &length);
      if (!bytes) return UserDefaults::Value(Bytes{});
      return UserDefaults::Value(Bytes(bytes, bytes + length));
    }
    default:
      return std::nullopt;
  }
}

// Integers go out as unsigned 64-bit values in two's complement, which valueFromNode turns back
// into the same signed value.
plist_t nodeFromValue(const UserDefaults::Value& value) {
  return std::visit(
      [](const auto& v) -> plist_t {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>)
          return plist_new_bool(v ? 1 : 0);
        else if constexpr (std::is_same_v<T, std::int64_t>)
          return plist_new_uint(static_cast<std::uint64_t>(v));
        else if constexpr (std::is_same_v<T, double>)
          return plist_new_real(v);
        else if constexpr (std::is_same_v<T, std::string>)
          return plist_new_string(v.c_str());
        else if constexpr (std::is_same_v<T, Bytes>)
          return plist_new_data(reinterpret_cast<const char*>(v.data()), v.size());
        else
          static_assert(kAlwaysFalse<T>);
      },
      value);
}

// Tells apart a missing file, a size that cannot be read or exceeds 64 MiB, and a failed read,
// each leaving a message in problem.
std::optional<std::string> readWholeFile(const fs::path& file, std::string& problem) {
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    problem = "no preferences file yet at " + file.string();
    return std::nullopt;
  }
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec || size > kLargestFile) {
    problem =
        "preferences file " + file.string() + (ec ? " cannot be read" : " is implausibly large");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reading to the end sets eof, which is success; a failure without eof, such as a file that
  // could not be opened, is an error.
  if (!in.good() && !in.eof()) {
    problem = "preferences file " + file.string() + " cannot be read";
    return std::nullopt;
  }
  return bytes;
}

// Reads errno, so it must be called straight after the failing system call.
std::string systemError(const std::string& what, const fs::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

// Writes all of `bytes` to `temporary`, flushed to the disk, then renames it over `file`.
Result<void> writeAtomically(const fs::path& file, const char* bytes, std::size_t length) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) return Error{"cannot create " + file.parent_path().string() + ": " + ec.message()};
  // The process id in the name keeps two processes writing the same file from sharing one
  // temporary file.
  const fs::path temporary = file.string() + ".tmp-" + std::to_string(::getpid());

  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Error{systemError("cannot write", temporary)};
  std::size_t written = 0;
  // write may store fewer bytes than asked, so the loop resumes after each partial write and
  // retries when interrupted by a signal; a zero or failed write ends it short.
  while (written < length) {
    ssize_t n = ::write(fd, bytes + written, length - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  // fsync before rename puts the new content on disk first, so a crash leaves either the old file
  // or the complete new one.
  bool ok = written == length && ::fsync(fd) == 0;
  Error failure{ok ? "" : systemError("cannot write", temporary)};
  // close always runs to release the descriptor, but its error replaces the message only when
  // nothing failed before.
  if (::close(fd) != 0 && ok) {
    ok = false;
    failure = Error{systemError("cannot write", temporary)};
  }
  if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) {
    ok = false;
    failure = Error{systemError("cannot replace", file)};
  }
  // On any failure the temporary file is removed and the target file is left as it was.
  if (!ok) {
    fs::remove(temporary, ec);
    return failure;
  }
  return Result<void>::success();
}

}  // namespace

UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)) {
  std::string problem;
  std::optional<std::string> bytes = readWholeFile(file_, problem);
  if (!bytes) {
    diagnostic(problem + "; starting with empty preferences");
    return;
  }
  plist_t raw = nullptr;
  // An empty file is not parsed and takes the not-a-dictionary path below; plist_from_memory
  // accepts binary or XML, and the 64 MiB cap keeps the length within uint32.
  if (!bytes->empty())
    plist_from_memory(bytes->data(), static_cast<std::uint32_t>(bytes->size()), &raw);
  PlistPtr root(raw);
  if (!root || plist_get_node_type(root.get()) != PLIST_DICT) {
    diagnostic("preferences file " + file_.string() +
               " is not a property-list dictionary; starting with empty preferences");
    return;
  }
  plist_dict_iter iter = nullptr;
  plist_dict_new_iter(root.get(), &iter);
  while (true) {
    char* key = nullptr;
    plist_t node = nullptr;
    plist_dict_next_item(root.get(), iter, &key, &node);
    // A null node marks the end; the key from that last call is still freed.
    if (!node) {
      std::free(key);
      break;
    }
    std::string name(key ? key : "");
    std::free(key);
    // Entries of unsupported types are logged and dropped, so the next synchronize() leaves them
    // out of the file.
    if (std::optional<Value> value = valueFromNode(node))
      values_.insert_or_assign(name, std::move(*value));
    else
      diagnostic("ignoring preference \"" + name + "\": not a bool, number, string or data");
  }
  std::free(iter);
}

// Setters replace any value already under the key, whatever its kind, and change only memory.
void UserDefaults::setBool(std::string_view key, bool value) {
  values_.insert_or_assign(std::string(key), value);
}
void UserDefaults::setInteger(std::string_view key, std::int64_t value) {
  values_.insert_or_assign(std::string(key), value);
}
void UserDefaults::setDouble(std::string_view key, double value) {
  values_.insert_or_assign(std::string(key), value);
}
void UserDefaults::setString(std::string_view key, std::string value) {
  values_.insert_or_assign(std::string(key), std::move(value));
}
void UserDefaults::setData(std::string_view key, Bytes value) {
  values_.insert_or_assign(std::string(key), std::move(value));
}

void UserDefaults::removeObject(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

// The transparent comparator lets a string_view key be looked up without building a std::string.
bool UserDefaults::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

const UserDefaults::Value* UserDefaults::object(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

std::vector<std::string> UserDefaults::keys() const {
  std::vector<std::string> names;
  // The map is ordered, so names come out sorted.
  for (const auto& [name, value] : values_) names.push_back(name);
  return names;
}

// Data never converts; numbers are true when nonzero, so 0.0 is false and -0.5 true.
std::optional<bool> UserDefaults::findBool(std::string_view key) const {
  const Value* v = object(key);
  if (!v) return std::nullopt;
  if (auto b = std::get_if<bool>(v)) return *b;
  if (auto i = std::get_if<std::int64_t>(v)) return *i != 0;
  if (auto d = std::get_if<double>(v)) return *d != 0;
  if (auto s = std::get_if<std::string>(v)) return stringBool(*s);
  return std::nullopt;
}

std::optional<std::int64_t> UserDefaults::findInteger(std::string_view key) const {
  const Value* v = object(key);
  if (!v) return std::nullopt;
  if (auto b = std::get_if<bool>(v)) return *b ? 1 : 0;
  if (auto i = std::get_if<std::int64_t>(v)) return *i;
  // A double truncates and saturates, so 3.9 gives 3 and NaN gives nothing.
  if (auto d = std::get_if<double>(v)) return truncated(*d);
  if (auto s = std::get_if<std::string>(v)) return leadingInteger(*s);
  return std::nullopt;
}

std::optional<double> UserDefaults::findDouble(std::string_view key) const {
  const Value* v = object(key);
  if (!v) return std::nullopt;
  if (auto b = std::get_if<bool>(v)) return *b ? 1.0 : 0.0;
  // Integers beyond 2^53 round to the nearest representable double.
  if (auto i = std::get_if<std::int64_t>(v)) return static_cast<double>(*i);
  if (auto d = std::get_if<double>(v)) return *d;
  if (auto s = std::get_if<std::string>(v)) return leadingDouble(*s);
  return std::nullopt;
}

std::optional<std::string> UserDefaults::findString(std::string_view key) const {
  const Value* v = object(key);
  if (!v) return std::nullopt;
  if (auto s = std::get_if<std::string>(v)) return *s;
  if (auto b = std::get_if<bool>(v)) return std::string(*b ? "1" : "0");
  if (auto i = std::get_if<std::int64_t>(v)) return std::to_string(*i);
  if (auto d = std::get_if<double>(v)) return shortestText(*d);
  return std::nullopt;
}

std::optional<Bytes> UserDefaults::findData(std::string_view key) const {
  const Value* v = object(key);
  // Only stored data is returned; no other kind converts to bytes.
  if (auto bytes = v ? std::get_if<Bytes>(v) : nullptr) return *bytes;
  return std::nullopt;
}

// Builds a new dictionary from every entry on each call, so the file mirrors the map, removals
// included; a failed encoding returns before the file is touched.
Result<void> UserDefaults::synchronize() const {
  PlistPtr root(plist_new_dict());
  // Each node is handed to the dictionary and freed with it when root goes out of scope.
  for (const auto& [name, value] : values_)
    plist_dict_set_item(root.get(), name.c_str(), nodeFromValue(value));
  char* bytes = nullptr;
  std::uint32_t length = 0;
  plist_to_bin(root.get(), &bytes, &length);
  if (!bytes) return Error{"cannot encode the preferences as a property list"};
  Result<void> written = writeAtomically(file_, bytes, length);
  plist_to_bin_free(bytes);
  if (!written) diagnostic("preferences not saved: " + written.error().message);
  return written;
}

}  // namespace quorlith
