/*
 * Lends band-sized float buffers from one process-wide pool guarded by a single mutex. reshape
 * takes the smallest idle buffer big enough, or allocates a fresh uninitialised one when none
 * fits, and a lease hands its buffer back when it must grow or is destroyed. The pool keeps idle
 * buffers only while their total stays within kMaxIdleBytes, and releaseIdleScratch empties it.
 */
#include "effects/pixels/scratch_rows.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace quorlith {
namespace {

using Buffer = std::unique_ptr<float[], PixelRelease>;

struct Idle {
  Buffer buffer;
  // Can exceed what the lease uses now, because a lease reshaped smaller keeps its larger buffer.
  size_t capacity;  // floats
};

// Enough for the bands of both cores' current effect, not a picture's worth.
constexpr size_t kMaxIdleBytes = size_t{128} << 20;

struct Pool {
  std::mutex mutex;
  std::vector<Idle> idle;
  size_t idleFloats = 0;
};

Pool& pool() {
  static Pool* p = new Pool;  // never destroyed: worker threads may return leases at exit
  return *p;
}

// Negative sizes count as zero; width 100 and 64 rows need 25,600 floats.
size_t floatsFor(int width, int rows) { return static_cast<size_t>(std::max(width, 0)) * std::max(rows, 0) * 4; }

// The smallest idle buffer that holds `floats`, or nothing.
Idle take(size_t floats) {
  Pool& p = pool();
  std::lock_guard lock(p.mutex);
  // Best fit: the smallest capacity that is at least `floats`; among equal capacities the first
  // found wins.
  auto best = p.idle.end();
  for (auto it = p.idle.begin(); it != p.idle.end(); ++it)
    if (it->capacity >= floats && (best == p.idle.end() || it->capacity < best->capacity)) best = it;
  if (best == p.idle.end()) return {nullptr, 0};
  Idle found = std::move(*best);
  p.idle.erase(best);
  p.idleFloats -= found.capacity;
  return found;
}

void giveBack(Buffer buffer, size_t capacity) {
  if (!buffer) return;
  Pool& p = pool();
  std::lock_guard lock(p.mutex);
  // With the 128 MiB limit, idle buffers may total at most 33,554,432 floats.
  if ((p.idleFloats + capacity) * sizeof(float) > kMaxIdleBytes) return;  // freed here
  p.idle.push_back({std::move(buffer), capacity});
  p.idleFloats += capacity;
}

}  // namespace

ScratchRows::ScratchRows(int width, int rows, double scale) {
  picture_.scale = scale;
  reshape(width, rows);
}

ScratchRows::~ScratchRows() { giveBack(std::move(picture_.pixels), capacity_); }

void ScratchRows::reshape(int width, int rows) {
  size_t floats = floatsFor(width, rows);
  // A smaller shape reuses the current buffer; only growth, or having no buffer yet, goes back to
  // the pool.
  if (floats > capacity_ || !picture_.pixels) {
    giveBack(std::move(picture_.pixels), capacity_);
    Idle found = take(floats);
    if (found.buffer) {
      picture_.pixels = std::move(found.buffer);
      capacity_ = found.capacity;
    } else {
      // A fresh buffer is exactly as large as this shape needs, so its capacity is `floats`.
      picture_.pixels = LinearPicture::uninitialised(width, rows, picture_.scale).pixels;
      capacity_ = floats;
    }
  }
  picture_.width = std::max(width, 0);
  picture_.height = std::max(rows, 0);
}

size_t idleScratchBytes() {
  Pool& p = pool();
  std::lock_guard lock(p.mutex);
  return p.idleFloats * sizeof(float);
}

void releaseIdleScratch() {
  // Declared before the lock, so the buffers are destroyed after the lock is released.
  std::vector<Idle> freed;
  Pool& p = pool();
  std::lock_guard lock(p.mutex);
  freed.swap(p.idle);
  p.idleFloats = 0;
}

}  // namespace quorlith
