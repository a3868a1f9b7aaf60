#pragma once
// A folder under the system's temporary directory that is removed with its contents when the
// object goes away.
//
//   TempDir dir;
//   writeSomething(dir.path() / "out.png");

#include <filesystem>

namespace quorlith::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// tests/fixtures/<relative>
std::filesystem::path fixture(const std::filesystem::path& relative);

}  // namespace quorlith::testing
