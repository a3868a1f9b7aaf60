#pragma once
// ScratchRows: a band-sized float buffer lent from a pool the effects share, given back when the
// lease ends. Band-by-band work takes its buffers from here, so after the first band neither the
// system's fresh pages nor zero-filling cost anything; the pool keeps a bounded amount of idle
// memory between effects and can be emptied.
//
//   ScratchRows rows(width, 64);
//   float* first = rows->row(0);  // contents undefined

#include <cstddef>

#include "effects/pixels/linear_picture.h"

namespace quorlith {

class ScratchRows {
 public:
  ScratchRows(int width, int rows, double scale = 1);
  ~ScratchRows();
  ScratchRows(const ScratchRows&) = delete;
  ScratchRows& operator=(const ScratchRows&) = delete;

  // Reshapes the lease to width × rows, growing its buffer when it is too small.
  void reshape(int width, int rows);
  LinearPicture& operator*() { return picture_; }
  LinearPicture* operator->() { return &picture_; }

 private:
  LinearPicture picture_;
  size_t capacity_ = 0;  // floats
};

// Idle pool memory in bytes, and freeing all of it (for measurements, or after a burst of work).
size_t idleScratchBytes();
void releaseIdleScratch();

}  // namespace quorlith
