#pragma once
// A Gaussian blur of one 8-bit channel, fast at any size: an exact kernel for small blurs, and
// beyond that three box blurs whose widths give the Gaussian's spread. Used for shadows, which
// only need the alpha.
//
//   std::vector<uint8_t> alpha = ...;          // width × height values, row by row
//   blurChannel(alpha, width, height, 4.0);     // sigma in pixels; outside counts as 0

#include <cstdint>
#include <span>

namespace quorlith {

void blurChannel(std::span<uint8_t> values, int width, int height, double sigma);

}  // namespace quorlith
