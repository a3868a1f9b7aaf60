#pragma once
// What the wallpaper families draw with: a square canvas of linear-light-free float RGB (0–255,
// sRGB values), a seeded random source whose numbers are the same on every machine, value noise
// and a few blending helpers. Plain pixel loops keep 334 pictures within the build's budget.
//
//   Canvas canvas(1024);
//   canvas.blend(x, y, palette[2], 0.4f);

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace quorlith::art::wallpaper {

struct Rgb {
  float r = 0, g = 0, b = 0;
};

inline Rgb rgbFromHex(uint32_t hex) {
  return {float((hex >> 16) & 0xFF), float((hex >> 8) & 0xFF), float(hex & 0xFF)};
}
inline Rgb mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Rgb scaled(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline float luminance(Rgb c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float smoothstep(float e0, float e1, float x) {
  const float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// splitmix64: the same numbers from the same seed everywhere (the standard distributions are not).
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  float uniform(float lo = 0, float hi = 1) { return lo + (hi - lo) * float(next() >> 40) / float(1 << 24); }
  int below(int n) { return int(next() % uint64_t(n)); }
  bool chance(float p) { return uniform() < p; }

 private:
  uint64_t state_;
};

// A stateless hash of integer coordinates to [0, 1), for per-cell colours and the output dither.
inline float hash01(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return float(h >> 8) / float(1 << 24);
}

// Smooth value noise on an integer lattice, 0–1.
inline float valueNoise(float x, float y, uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = int(fx), iy = int(fy);
  float tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const float a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
  const float c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Fractal sum of `octaves` noise layers, 0–1.
inline float fbm(float x, float y, int octaves, uint32_t seed) {
  float sum = 0, amplitude = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amplitude * valueNoise(x, y, seed + uint32_t(i) * 101u);
    norm += amplitude;
    x = x * 2.03f + 17.1f;
    y = y * 2.03f - 9.7f;
    amplitude *= 0.5f;
  }
  return sum / norm;
}

class Canvas {
 public:
  explicit Canvas(int size) : size_(size), pixels_(size_t(size) * size) {}
  int size() const { return size_; }
  Rgb& at(int x, int y) { return pixels_[size_t(y) * size_ + x]; }
  const Rgb& at(int x, int y) const { return pixels_[size_t(y) * size_ + x]; }
  void blend(int x, int y, Rgb color, float alpha) {
    Rgb& p = at(x, y);
    p = mix(p, color, alpha);
  }
  // Calls fn(x, y) for every pixel, x and y in canvas pixels, and stores what it returns.
  template <typename Fn>
  void paint(Fn fn) {
    for (int y = 0; y < size_; ++y) {
      for (int x = 0; x < size_; ++x) at(x, y) = fn(float(x) + 0.5f, float(y) + 0.5f);
    }
  }

 private:
  int size_;
  std::vector<Rgb> pixels_;
};

}  // namespace quorlith::art::wallpaper
