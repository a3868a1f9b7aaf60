#pragma once
// Writing a whole file atomically: the bytes go to a temporary file beside the target (opened
// without following links), are flushed to disk and renamed over it, so readers see the old file
// or the new one, never half of it. The path reaches the system as the bytes it holds.
//
//   if (Result<void> r = writeFileAtomically(folder / "out.png", bytes); !r) report(r.error());

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/result/result.h"

namespace quorlith {

Result<void> writeFileAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes);
// The same for callers that word their own message: 0 when the file was written, else the errno
// of the first step that failed.
int writeFileAtomicallyWithErrno(const std::filesystem::path& file, std::span<const uint8_t> bytes);

}  // namespace quorlith
