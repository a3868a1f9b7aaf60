/*
 * Makes a uniquely named folder under the system temporary directory, deletes it with its contents
 * on destruction, and builds paths inside the test fixtures folder.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace quorlith::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorlith-test-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, so the buffer then holds the created path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path fixture(const std::filesystem::path& relative) {
  return std::filesystem::path(QUORLITH_TEST_FIXTURES_DIR) / relative;
}

}  // namespace quorlith::testing
