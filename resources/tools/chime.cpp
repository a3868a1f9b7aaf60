#include "resources/tools/chime.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

namespace quorlith::art {
namespace {

constexpr double kLength = 0.75;  // seconds
constexpr double kPeak = 0.45;    // of full scale: a gentle sound, never clipping

struct Note {
  double start;      // seconds
  double frequency;  // Hz
  double level;
};

double bell(double t, double frequency) {
  double attack = std::min(1.0, t / 0.006);
  double ring = std::exp(-t / 0.22);
  double w = 2 * std::numbers::pi * frequency * t;
  return attack * ring * (std::sin(w) + 0.22 * std::sin(2 * w) * std::exp(-t / 0.08) + 0.06 * std::sin(3 * w));
}

void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, static_cast<uint16_t>(v & 0xFFFF));
  put16(out, static_cast<uint16_t>(v >> 16));
}
// Byte by byte: GCC 12 mistakes a range insert after reserve() for an overflow.
void putTag(std::vector<uint8_t>& out, std::string_view tag) {
  for (char c : tag) out.push_back(static_cast<uint8_t>(c));
}

}  // namespace

std::vector<double> chimeSamples() {
  const Note notes[] = {{0.0, 880.0, 0.8}, {0.13, 1174.66, 1.0}};  // A5, then the D6 above it
  const int count = static_cast<int>(kLength * kChimeSampleRate);
  std::vector<double> samples(static_cast<size_t>(count), 0.0);
  for (int i = 0; i < count; ++i) {
    double t = double(i) / kChimeSampleRate;
    for (const Note& note : notes)
      if (t >= note.start) samples[static_cast<size_t>(i)] += note.level * bell(t - note.start, note.frequency);
  }
  double loudest = 0;
  for (double s : samples) loudest = std::max(loudest, std::abs(s));
  const int fade = kChimeSampleRate / 50;  // the last 20 ms settle to silence
  for (int i = 0; i < count; ++i) {
    double gain = kPeak / loudest * std::min(1.0, double(count - 1 - i) / fade);
    samples[static_cast<size_t>(i)] *= gain;
  }
  return samples;
}

std::vector<uint8_t> wavFile(const std::vector<double>& samples, int sampleRate) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);  // the PCM format block
  put16(out, 1);   // PCM
  put16(out, 1);   // mono
  put32(out, static_cast<uint32_t>(sampleRate));
  put32(out, static_cast<uint32_t>(sampleRate) * 2);
  put16(out, 2);   // bytes per frame
  put16(out, 16);  // bits per sample
  putTag(out, "data");
  put32(out, dataBytes);
  for (double s : samples) {
    auto value = static_cast<int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767));
    put16(out, static_cast<uint16_t>(value));
  }
  return out;
}

}  // namespace quorlith::art
