/*
 * Finds caret stops by converting sanitized UTF-8 to UTF-16 for Qt's grapheme QTextBoundaryFinder
 * and mapping its boundaries back to byte offsets clamped to the caller's length. The one-step
 * moves rebuild this for every call, while characterBoundaries walks the text once.
 */
#include "platform/text/caret_moves.h"

#include <QString>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <string>

#include "platform/text/utf_offsets.h"

namespace quorlith {

namespace {

enum class Direction { Forward, Backward };

std::size_t move(std::string_view utf8, std::size_t offset, Direction direction) {
  const std::string text = sanitizedUtf8(utf8);
  const Utf16Text utf16 = Utf16Text::from(text);
  const QString qtext = QString::fromUtf16(utf16.text.data(), static_cast<qsizetype>(utf16.text.size()));
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, qtext);
  // An offset past the sanitized end starts the step from the end.
  finder.setPosition(static_cast<qsizetype>(utf16.utf16Index(std::min(offset, text.size()))));
  const qsizetype next = direction == Direction::Forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
  // A negative boundary means none lies that way, so the move stops at the end or the start.
  if (next < 0) return direction == Direction::Forward ? text.size() : 0;
  // Sanitizing may have changed the byte count; the result must index the caller's text.
  return std::min(utf16.utf8Offset(static_cast<std::size_t>(next)), utf8.size());
}

}  // namespace

std::size_t nextCharacterOffset(std::string_view utf8, std::size_t offset) {
  return move(utf8, offset, Direction::Forward);
}

std::size_t previousCharacterOffset(std::string_view utf8, std::size_t offset) {
  return move(utf8, offset, Direction::Backward);
}

std::vector<std::size_t> characterBoundaries(std::string_view utf8) {
  const std::string text = sanitizedUtf8(utf8);
  const Utf16Text utf16 = Utf16Text::from(text);
  const QString qtext = QString::fromUtf16(utf16.text.data(), static_cast<qsizetype>(utf16.text.size()));
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, qtext);
  std::vector<std::size_t> boundaries{0};
  for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary())
    boundaries.push_back(std::min(utf16.utf8Offset(static_cast<std::size_t>(next)), utf8.size()));
  // Keeps the list ending at the caller's length when sanitizing changed the byte count; an empty
  // text stays {0}.
  if (boundaries.back() != utf8.size()) boundaries.push_back(utf8.size());
  return boundaries;
}

}  // namespace quorlith
