/*
 * Allocates uninitialised buffers without throwing, null on failure, and asks madvise for large
 * pages over the whole 2 MiB-aligned stretches inside a buffer.
 */
#include "platform/image/large_buffer.h"

#include <sys/mman.h>

#include <new>

namespace quorlith {

namespace {
constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
}

void adviseLargeBuffer(void* data, size_t size) {
  // Only whole large pages inside the buffer can be advised.
  const uintptr_t start = (reinterpret_cast<uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
  // Example: data at 0x100000 with size 5 MiB rounds start up to 0x200000 and end down to
  // 0x600000, advising 4 MiB.
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(kLargePage - 1);
  if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

std::unique_ptr<uint8_t[]> allocateLargeBuffer(size_t size) {
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size]);
  if (buffer) adviseLargeBuffer(buffer.get(), size);
  return buffer;
}

}  // namespace quorlith
