/*
 * Builds JSON text whose bytes depend only on the value. `write` walks the variant recursively and
 * passes a depth that sets the indentation. Objects are vectors of key/value pairs, so keys come
 * out in the order `set` added them. Numbers all go through `formatNumber`. `set` and `push` reach
 * into the variant with `std::get`, so they need an object and an array respectively.
 */
#include "cli/json_writer.h"
#include "platform/archive/json_text.h"

#include <cmath>
#include <cstdio>

namespace quorlith::cli {
namespace {

void writeString(std::string& out, const std::string& text) { out += jsonQuoted(text); }

// Two spaces per level: depth 2 gives four spaces.
void indent(std::string& out, int depth) { out.append(static_cast<size_t>(depth) * 2, ' '); }

}  // namespace

Json Json::numbers(std::initializer_list<double> values) {
  Json list = array();
  for (double v : values) list.push(Json(v));
  return list;
}

Json Json::strings(const std::vector<std::string>& values) {
  Json list = array();
  for (const auto& v : values) list.push(Json(v));
  return list;
}

Json& Json::set(std::string key, Json value) {
  // On a value that is not an object, `std::get` throws `std::bad_variant_access`. A repeated key
  // is kept twice and written twice.
  std::get<Object>(value_).emplace_back(std::move(key), std::move(value));
  return *this;
}

Json& Json::push(Json value) {
  std::get<Array>(value_).push_back(std::move(value));
  return *this;
}

std::string Json::formatNumber(double value) {
  // JSON has no NaN or infinity, so these become null.
  if (!std::isfinite(value)) return "null";
  // Rounds to thousandths: 1.23456 becomes 1.235, and -0.0004 becomes -0.0, which the next line
  // turns into +0.
  double rounded = std::round(value * 1000) / 1000;
  if (rounded == 0) rounded = 0;  // no "-0"
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", rounded);
  // "%.3f" always prints a decimal point, so trimming stops there and never eats integer zeros.
  // "100.000" becomes "100.", then "100"; 2.5 gives "2.500", then "2.5".
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// Arrays of numbers, booleans and nulls fit on one line.
bool Json::isFlat() const {
  const auto* list = std::get_if<Array>(&value_);
  if (!list) return false;
  for (const Json& item : *list)
    if (std::holds_alternative<Array>(item.value_) || std::holds_alternative<Object>(item.value_) ||
        std::holds_alternative<std::string>(item.value_))
      return false;
  return true;
}

void Json::write(std::string& out, int depth) const {
  if (std::holds_alternative<std::monostate>(value_)) {
    out += "null";
  } else if (const bool* b = std::get_if<bool>(&value_)) {
    out += *b ? "true" : "false";
  } else if (const double* d = std::get_if<double>(&value_)) {
    out += formatNumber(*d);
  } else if (const std::string* s = std::get_if<std::string>(&value_)) {
    writeString(out, *s);
  } else if (const Array* list = std::get_if<Array>(&value_)) {
    if (list->empty()) {
      out += "[]";
    } else if (isFlat()) {
      out += '[';
      for (size_t i = 0; i < list->size(); ++i) {
        if (i) out += ", ";
        (*list)[i].write(out, depth);
      }
      out += ']';
    } else {
      // Otherwise each item goes on its own line one level deeper, with a comma after every item
      // but the last.
      out += "[\n";
      for (size_t i = 0; i < list->size(); ++i) {
        indent(out, depth + 1);
        (*list)[i].write(out, depth + 1);
        out += i + 1 < list->size() ? ",\n" : "\n";
      }
      indent(out, depth);
      out += ']';
    }
  } else {
    const Object& fields = std::get<Object>(value_);
    // An empty object prints as {} on one line, like an empty array.
    if (fields.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    for (size_t i = 0; i < fields.size(); ++i) {
      indent(out, depth + 1);
      writeString(out, fields[i].first);
      out += ": ";
      fields[i].second.write(out, depth + 1);
      out += i + 1 < fields.size() ? ",\n" : "\n";
    }
    indent(out, depth);
    out += '}';
  }
}

std::string Json::dump() const {
  std::string out;
  write(out, 0);
  return out;
}

}  // namespace quorlith::cli
