#pragma once
// For platform/image implementation files: buffers of whole pictures (tens of megabytes) that are
// written once from start to end. Asking the system for large pages before the first write saves
// the thousands of small page faults that otherwise cost more than filling the buffer.
//
//   std::unique_ptr<uint8_t[]> rows = allocateLargeBuffer(bytes);  // not zero-filled
//   adviseLargeBuffer(image.bits(), image.sizeInBytes());

#include <cstddef>
#include <cstdint>
#include <memory>

namespace quorlith {

// Only a hint: nothing changes but speed, and nothing happens for buffers under a few megabytes.
void adviseLargeBuffer(void* data, size_t size);
// Uninitialised, so pages that are never written are never touched; null when out of memory.
std::unique_ptr<uint8_t[]> allocateLargeBuffer(size_t size);

}  // namespace quorlith
