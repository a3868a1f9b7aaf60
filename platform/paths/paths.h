#pragma once
// Where the app keeps its files. The app home holds "Documents/" and the preferences file; the
// resources folder holds artwork and premade projects; the caches folder holds what can be made
// again. All can be overridden (tests always use a temporary home, and the caches follow it).
//
//   Paths::setAppHome(tmp);                 // in a test
//   auto drawings = Paths::documents() / "drawings";

#include <filesystem>

namespace quorlith {

class Paths {
 public:
  // $QUORLITH_HOME, else $XDG_DATA_HOME/quorlith, else ~/.local/share/quorlith; or the override.
  static std::filesystem::path appHome();
  static std::filesystem::path documents();        // appHome()/"Documents"
  static std::filesystem::path preferencesFile();  // appHome()/"preferences.plist"
  // $QUORLITH_RESOURCES, else "resources" beside the executable, else the installed share folder.
  static std::filesystem::path resources();
  // $XDG_PICTURES_DIR/Quorlith (from user-dirs.dirs when set there), else ~/Pictures/Quorlith.
  static std::filesystem::path photoAlbum();
  static std::filesystem::path temporary();  // a per-process scratch folder inside the app home
  // Files the app can make again (gallery thumbnails): appHome()/"Caches" when the home was chosen
  // (setAppHome, $QUORLITH_HOME), so a chosen home keeps everything together; else
  // $XDG_CACHE_HOME/quorlith, else ~/.cache/quorlith; or the override.
  static std::filesystem::path caches();

  static void setAppHome(const std::filesystem::path& home);  // empty path: back to the default
  static void setResources(const std::filesystem::path& folder);
  static void setPhotoAlbum(const std::filesystem::path& folder);
  static void setCaches(const std::filesystem::path& folder);
};

}  // namespace quorlith
