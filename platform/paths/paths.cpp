/*
 * Picks the folders the app uses: a test or command-line override first, then the app's own
 * environment variables, then XDG variables, then defaults under the user's home. The overrides
 * live in one function-local static, and caches() also looks at whether the home was chosen, so
 * setAppHome changes where caches go.
 */
#include "platform/paths/paths.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace quorlith {
namespace {

namespace fs = std::filesystem;

// Overrides set by tests and the command line; empty means "use the default".
struct Overrides {
  fs::path home, resources, album, caches;
};

// Built on first use, so the setters and getters work from any point in start-up.
Overrides& overrides() {
  static Overrides o;
  return o;
}

fs::path environmentPath(const char* name) {
  const char* value = std::getenv(name);
  // A variable that is set but empty counts as unset.
  return value && *value ? fs::path(value) : fs::path();
}

fs::path userHome() {
  fs::path home = environmentPath("HOME");
  // With no HOME, every home-based default lands in the temporary folder.
  return home.empty() ? fs::temp_directory_path() : home;
}

fs::path executableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // An empty path on failure makes resources() fall back to a "resources" folder relative to the
  // working directory.
  return ec ? fs::path() : exe.parent_path();
}

// XDG_PICTURES_DIR from the environment or from ~/.config/user-dirs.dirs ("$HOME/Pictures").
fs::path picturesFolder() {
  if (fs::path p = environmentPath("XDG_PICTURES_DIR"); !p.empty()) return p;
  fs::path config = environmentPath("XDG_CONFIG_HOME");
  if (config.empty()) config = userHome() / ".config";
  std::ifstream dirs(config / "user-dirs.dirs");
  std::string line;
  while (std::getline(dirs, line)) {
    const std::string key = "XDG_PICTURES_DIR=\"";
    // The prefix test runs before back(), so an empty line never reaches back().
    if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    // "$HOME/Pictures" skips six characters and gives home/"Pictures"; a bare "$HOME" skips five
    // and gives the home itself.
    if (value.rfind("$HOME", 0) == 0) return userHome() / value.substr(value.size() > 5 ? 6 : 5);
    return value;
  }
  return userHome() / "Pictures";
}

}  // namespace

fs::path Paths::appHome() {
  if (!overrides().home.empty()) return overrides().home;
  if (fs::path p = environmentPath("QUORLITH_HOME"); !p.empty()) return p;
  if (fs::path p = environmentPath("XDG_DATA_HOME"); !p.empty()) return p / "quorlith";
  return userHome() / ".local" / "share" / "quorlith";
}

fs::path Paths::documents() { return appHome() / "Documents"; }
fs::path Paths::preferencesFile() { return appHome() / "preferences.plist"; }

fs::path Paths::resources() {
  if (!overrides().resources.empty()) return overrides().resources;
  if (fs::path p = environmentPath("QUORLITH_RESOURCES"); !p.empty()) return p;
  fs::path beside = executableFolder() / "resources";
  std::error_code ec;
  if (fs::is_directory(beside, ec)) return beside;
  return executableFolder().parent_path() / "share" / "quorlith";
}

fs::path Paths::photoAlbum() {
  if (!overrides().album.empty()) return overrides().album;
  return picturesFolder() / "Quorlith";
}

fs::path Paths::temporary() { return appHome() / "tmp" / std::to_string(getpid()); }

fs::path Paths::caches() {
  if (!overrides().caches.empty()) return overrides().caches;
  // A chosen home, whether by setAppHome or $QUORLITH_HOME, keeps its caches inside it rather than
  // in the XDG cache folder.
  if (!overrides().home.empty() || !environmentPath("QUORLITH_HOME").empty()) return appHome() / "Caches";
  if (fs::path p = environmentPath("XDG_CACHE_HOME"); !p.empty()) return p / "quorlith";
  return userHome() / ".cache" / "quorlith";
}

void Paths::setAppHome(const fs::path& home) { overrides().home = home; }
void Paths::setResources(const fs::path& folder) { overrides().resources = folder; }
void Paths::setPhotoAlbum(const fs::path& folder) { overrides().album = folder; }
void Paths::setCaches(const fs::path& folder) { overrides().caches = folder; }

}  // namespace quorlith
