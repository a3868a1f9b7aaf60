#include "platform/animation/kept_frames.h"

#include <algorithm>

namespace quorlith {

namespace {

constexpr uint32_t kRun = 0x8000'0000u;
constexpr uint32_t kLongest = kRun - 1;
// Shorter repeats stay in a literal span: a run costs two words.
constexpr std::size_t kShortestRun = 3;

}  // namespace

void KeptFrames::reset(std::size_t frames) {
  frames_.clear();  // slots are made as frames are kept: a long animation may keep few
  frameCount_ = frames;
  bytes_ = 0;
}

bool KeptFrames::isKept(int frame) const {
  return frame >= 0 && static_cast<std::size_t>(frame) < frames_.size() && frames_[frame].width > 0;
}

std::vector<uint32_t> KeptFrames::encode(const Image& picture) {
  const std::size_t count = static_cast<std::size_t>(picture.pixelWidth()) * picture.pixelHeight();
  const uint32_t* pixels = picture.scanLine(0);  // rows follow one another without gaps
  std::vector<uint32_t> words;
  std::size_t spanStart = 0;  // the literal span waiting to be written: [spanStart, i)
  auto flushSpan = [&](std::size_t end) {
    while (spanStart < end) {
      const auto length = static_cast<uint32_t>(std::min<std::size_t>(end - spanStart, kLongest));
      words.push_back(length);
      words.insert(words.end(), pixels + spanStart, pixels + spanStart + length);
      spanStart += length;
    }
  };
  std::size_t i = 0;
  while (i < count) {
    std::size_t end = i + 1;
    while (end < count && pixels[end] == pixels[i] && end - i < kLongest) ++end;
    if (end - i >= kShortestRun) {
      flushSpan(i);
      words.push_back(kRun | static_cast<uint32_t>(end - i));
      words.push_back(pixels[i]);
      spanStart = end;
    }
    i = end;
  }
  flushSpan(count);
  return words;
}

void KeptFrames::keep(int frame, const Image& picture) {
  if (frame < 0 || static_cast<std::size_t>(frame) >= frameCount_ || isKept(frame) || picture.isNull()) return;
  // Pixels are read row after row as one block; a picture cut out of a wider one is not.
  if (picture.pixelHeight() > 1 && picture.scanLine(1) != picture.scanLine(0) + picture.pixelWidth()) return;
  std::vector<uint32_t> words = encode(picture);
  const std::size_t size = words.size() * sizeof(uint32_t);
  if (bytes_ + size > budget_) return;
  words.shrink_to_fit();
  bytes_ += size;
  if (frames_.size() <= static_cast<std::size_t>(frame)) frames_.resize(static_cast<std::size_t>(frame) + 1);
  frames_[frame] = Coded{picture.pixelWidth(), picture.pixelHeight(), picture.scale(), std::move(words)};
}

Image KeptFrames::picture(int frame) const {
  if (!isKept(frame)) return {};
  const Coded& coded = frames_[frame];
  const std::size_t count = static_cast<std::size_t>(coded.width) * coded.height;
  std::vector<uint32_t> pixels;
  pixels.reserve(count);
  const uint32_t* word = coded.words.data();
  const uint32_t* end = word + coded.words.size();
  while (word < end) {
    const uint32_t length = *word & kLongest;
    if (*word & kRun) {
      pixels.insert(pixels.end(), length, word[1]);
      word += 2;
    } else {
      pixels.insert(pixels.end(), word + 1, word + 1 + length);
      word += 1 + length;
    }
  }
  return Image::fromPixels(coded.width, coded.height, std::move(pixels), coded.scale);
}

}  // namespace quorlith
