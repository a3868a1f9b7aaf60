/*
 * Keeps UTF-8 text with attribute runs that cover it in order, end to end. Edits split runs at the
 * clamped range's edges, change or replace the runs inside, then call mergeNeighbours, which drops
 * empty runs, joins equal neighbours and recomputes locations from zero. An empty string still
 * holds one zero-length run, whose attributes newly typed text takes.
 */
#include "platform/text/attributed_string.h"

#include <algorithm>
#include <utility>

#include "platform/text/utf_offsets.h"

namespace quorlith {

AttributedString::AttributedString(std::string_view utf8, TextAttributes attributes)
    : text_(sanitizedUtf8(utf8)), runs_{Run{{0, 0}, std::move(attributes)}} {
  // Length comes from text_ after sanitizing, so the single run covers exactly the stored bytes.
  runs_.front().range.length = text_.size();
}

TextRange AttributedString::clamped(TextRange range) const {
  std::size_t start = codePointStart(text_, std::min(range.location, text_.size()));
  // An end that wrapped past the maximum counts as the text's end; with 10 bytes, {8, 5} becomes
  // {8, 2} before snapping.
  std::size_t end = codePointStart(text_, std::min(range.end() < range.location ? text_.size() : range.end(), text_.size()));
  return {start, std::max(start, end) - start};
}

// upper_bound finds the first run starting after offset, so the one before holds it: runs at 0, 4,
// 9 and offset 5 give 1. Offsets at or past the end get the last run.
std::size_t AttributedString::runIndexAt(std::size_t offset) const {
  if (offset >= text_.size()) return runs_.size() - 1;
  auto it = std::upper_bound(runs_.begin(), runs_.end(), offset,
                             [](std::size_t o, const Run& run) { return o < run.range.location; });
  return static_cast<std::size_t>(it - runs_.begin()) - 1;
}

const TextAttributes& AttributedString::attributesAt(std::size_t offset) const {
  return runs_[runIndexAt(offset)].attributes;
}

// Cuts the run holding offset in two with the same attributes; at 0, the end or an existing
// boundary nothing changes.
void AttributedString::splitAt(std::size_t offset) {
  if (offset == 0 || offset >= text_.size()) return;
  std::size_t i = runIndexAt(offset);
  Run& run = runs_[i];
  if (run.range.location == offset) return;
  Run tail{{offset, run.range.end() - offset}, run.attributes};
  run.range.length = offset - run.range.location;
  runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
}

void AttributedString::mergeNeighbours() {
  std::vector<Run> merged;
  merged.reserve(runs_.size());
  for (Run& run : runs_) {
    // Empty runs go unless the whole text is empty, where the one run must stay.
    if (run.range.length == 0 && !text_.empty()) continue;
    if (!merged.empty() && merged.back().attributes == run.attributes) {
      merged.back().range.length += run.range.length;
    } else {
      merged.push_back(std::move(run));
    }
  }
  // Keeps runs_ non-empty, which runIndexAt and attributesAt rely on.
  if (merged.empty()) merged.push_back(Run{{0, 0}, runs_.empty() ? TextAttributes{} : runs_.front().attributes});
  std::size_t location = 0;
  for (Run& run : merged) {
    run.range.location = location;
    location += run.range.length;
  }
  runs_ = std::move(merged);
}

void AttributedString::setAttributes(const TextAttributes& attributes, std::optional<TextRange> range) {
  updateAttributes(range.value_or(fullRange()), [&](TextAttributes& a) { a = attributes; });
}

void AttributedString::updateAttributes(TextRange range, const std::function<void(TextAttributes&)>& change) {
  if (text_.empty()) {
    // The attributes of an empty string are the ones its next typed text will take.
    change(runs_.front().attributes);
    return;
  }
  TextRange r = clamped(range);
  // A range that clamps to nothing changes nothing.
  if (r.length == 0) return;
  splitAt(r.location);
  splitAt(r.end());
  for (Run& run : runs_) {
    if (run.range.location >= r.location && run.range.end() <= r.end()) change(run.attributes);
  }
  mergeNeighbours();
}

void AttributedString::setFont(std::optional<Font> font) {
  updateAttributes(fullRange(), [&](TextAttributes& a) { a.font = font; });
}
void AttributedString::setForegroundColor(std::optional<Color> color) {
  updateAttributes(fullRange(), [&](TextAttributes& a) { a.foregroundColor = color; });
}
void AttributedString::setStrokeColor(std::optional<Color> color) {
  updateAttributes(fullRange(), [&](TextAttributes& a) { a.strokeColor = color; });
}
void AttributedString::setStrokeWidth(std::optional<double> percent) {
  updateAttributes(fullRange(), [&](TextAttributes& a) { a.strokeWidth = percent; });
}
void AttributedString::setUnderline(std::optional<UnderlineStyle> style) {
  updateAttributes(fullRange(), [&](TextAttributes& a) { a.underline = style; });
}
void AttributedString::setParagraphStyle(std::optional<ParagraphStyle> style) {
  updateAttributes(fullRange(), [&](TextAttributes& a) { a.paragraphStyle = style; });
}
void AttributedString::setShadow(std::optional<Shadow> shadow) {
  updateAttributes(fullRange(), [&](TextAttributes& a) { a.shadow = shadow; });
}
void AttributedString::setKern(std::optional<double> points) {
  updateAttributes(fullRange(), [&](TextAttributes& a) { a.kern = points; });
}

void AttributedString::replaceCharacters(TextRange range, std::string_view utf8) {
  TextRange r = clamped(range);
  std::string inserted = sanitizedUtf8(utf8);
  // An insertion takes the attributes of the text just before it, or of the first character at
  // offset 0; a replacement takes those of its first replaced character.
  const TextAttributes typed =
      r.length > 0 || r.location == 0 ? attributesAt(r.location) : attributesAt(r.location - 1);

  splitAt(r.location);
  splitAt(r.end());
  std::vector<Run> rebuilt;
  for (Run& run : runs_) {
    if (run.range.end() <= r.location && run.range.length > 0) rebuilt.push_back(std::move(run));
  }
  // The location is filled in by mergeNeighbours; deleting the whole text leaves just this empty
  // run, keeping the deleted text's first attributes for what is typed next.
  rebuilt.push_back(Run{{0, inserted.size()}, typed});
  for (Run& run : runs_) {
    if (run.range.location >= r.end() && run.range.length > 0 && run.range.location < text_.size())
      rebuilt.push_back(std::move(run));
  }
  text_.replace(r.location, r.length, inserted);
  runs_ = std::move(rebuilt);
  mergeNeighbours();
}

void AttributedString::append(const AttributedString& other) {
  if (other.empty()) return;
  // An empty receiver takes other's runs wholesale.
  if (empty()) {
    *this = other;
    return;
  }
  const std::size_t shift = text_.size();
  text_ += other.text_;
  // Shifted by the old length; mergeNeighbours joins the seam when both sides share attributes.
  for (Run run : other.runs_) {
    run.range.location += shift;
    runs_.push_back(std::move(run));
  }
  mergeNeighbours();
}

AttributedString AttributedString::substring(TextRange range) const {
  TextRange r = clamped(range);
  AttributedString out;
  out.text_ = text_.substr(r.location, r.length);
  out.runs_.clear();
  if (r.length == 0) {
    // An empty substring keeps the attributes found at its location, so text typed into it
    // matches.
    out.runs_.push_back(Run{{0, 0}, attributesAt(r.location)});
    return out;
  }
  for (const Run& run : runs_) {
    std::size_t start = std::max(run.range.location, r.location);
    std::size_t end = std::min(run.range.end(), r.end());
    if (start < end) out.runs_.push_back(Run{{start - r.location, end - start}, run.attributes});
  }
  out.mergeNeighbours();
  return out;
}

}  // namespace quorlith
