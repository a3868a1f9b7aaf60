#pragma once
// AttributedString: UTF-8 text with runs of TextAttributes covering it end to end. Offsets and
// ranges are byte offsets into the UTF-8 text and are kept on code point boundaries (an offset
// inside a code point moves back to its start; ranges are clamped to the text). Invalid UTF-8
// given to it is replaced by U+FFFD characters, so every offset it hands out is safe to use.
//
// An empty string still carries the attributes it was made with, so an empty text view measures
// one line of its font and shows a caret of the right height.
//
//   AttributedString s("New Text", attributes);
//   s.setForegroundColor(Color::fromRGB(0x212121));   // the whole text

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/text_attributes.h"

namespace quorlith {

struct TextRange {
  std::size_t location = 0;
  std::size_t length = 0;
  std::size_t end() const { return location + length; }
  friend bool operator==(const TextRange&, const TextRange&) = default;
};

class AttributedString {
 public:
  struct Run {
    TextRange range;
    TextAttributes attributes;
    friend bool operator==(const Run&, const Run&) = default;
  };

  AttributedString() = default;
  explicit AttributedString(std::string_view utf8, TextAttributes attributes = {});

  const std::string& string() const { return text_; }
  std::size_t length() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  TextRange fullRange() const { return {0, text_.size()}; }

  // The runs in text order; neighbours always differ. Never empty: an empty string has one run
  // of length zero.
  const std::vector<Run>& runs() const { return runs_; }
  // The attributes of the character at `offset`; at or past the end, those of the last one.
  const TextAttributes& attributesAt(std::size_t offset) const;

  // Every character of the range (the whole text when none is given) carries exactly these.
  void setAttributes(const TextAttributes& attributes, std::optional<TextRange> range = std::nullopt);
  // Runs `change` on the attributes of every run inside the range, splitting runs at its ends.
  void updateAttributes(TextRange range, const std::function<void(TextAttributes&)>& change);

  // One attribute over the whole text; nothing removes it.
  void setFont(std::optional<Font> font);
  void setForegroundColor(std::optional<Color> color);
  void setStrokeColor(std::optional<Color> color);
  void setStrokeWidth(std::optional<double> percent);
  void setUnderline(std::optional<UnderlineStyle> style);
  void setParagraphStyle(std::optional<ParagraphStyle> style);
  void setShadow(std::optional<Shadow> shadow);
  void setKern(std::optional<double> points);

  // Typed text takes the attributes of the first replaced character, or of the character before
  // the range when nothing is replaced (of the first character when inserting at the start).
  void replaceCharacters(TextRange range, std::string_view utf8);
  void append(const AttributedString& other);
  AttributedString substring(TextRange range) const;

  friend bool operator==(const AttributedString&, const AttributedString&) = default;

 private:
  TextRange clamped(TextRange range) const;
  std::size_t runIndexAt(std::size_t offset) const;
  void splitAt(std::size_t offset);
  void mergeNeighbours();

  std::string text_;
  std::vector<Run> runs_{Run{}};
};

}  // namespace quorlith
