#pragma once
// Json: a small JSON value for output that must compare byte for byte: object keys keep the order
// they were added in, numbers are rounded to three decimals and written without trailing zeros,
// and the layout is fixed (two-space indent, arrays of numbers on one line).
//
//   Json layer = Json::object();
//   layer.set("center", Json::numbers({270, 270})).set("visible", Json(true));
//   out << layer.dump() << "\n";

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace quorlith::cli {

class Json {
 public:
  using Array = std::vector<Json>;
  using Object = std::vector<std::pair<std::string, Json>>;

  Json() = default;  // null
  Json(bool value) : value_(value) {}
  Json(double value) : value_(value) {}
  Json(int value) : value_(static_cast<double>(value)) {}
  Json(long value) : value_(static_cast<double>(value)) {}
  Json(std::string value) : value_(std::move(value)) {}
  Json(const char* value) : value_(std::string(value)) {}

  static Json array() { return Json(Array{}); }
  static Json object() { return Json(Object{}); }
  static Json numbers(std::initializer_list<double> values);
  static Json strings(const std::vector<std::string>& values);

  Json& set(std::string key, Json value);  // objects
  Json& push(Json value);                  // arrays

  std::string dump() const;
  // The number as it is written: at most three decimals, no trailing zeros, never "-0".
  static std::string formatNumber(double value);

 private:
  explicit Json(Array value) : value_(std::move(value)) {}
  explicit Json(Object value) : value_(std::move(value)) {}
  void write(std::string& out, int depth) const;
  bool isFlat() const;

  std::variant<std::monostate, bool, double, std::string, Array, Object> value_;
};

}  // namespace quorlith::cli
