#pragma once
// The soft two-note chime that sounds with the gallery's warnings, synthesised so no recording
// has to be shipped: two bell-like tones a fourth apart, each a sine with quiet overtones and a
// quick attack that rings out, as 16-bit PCM in a WAV container.
//
//   std::vector<uint8_t> wav = chimeWav();   // write it as "right_answer.wav"

#include <cstdint>
#include <vector>

namespace quorlith::art {

inline constexpr int kChimeSampleRate = 44100;

// Mono samples in −1…1.
std::vector<double> chimeSamples();
// A complete WAV file (RIFF, PCM, mono, 16-bit) of the samples.
std::vector<uint8_t> wavFile(const std::vector<double>& samples, int sampleRate);
inline std::vector<uint8_t> chimeWav() { return wavFile(chimeSamples(), kChimeSampleRate); }

}  // namespace quorlith::art
