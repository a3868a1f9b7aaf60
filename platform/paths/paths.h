#pragma once
// Where the app keeps its files. The app home holds "Documents/" and the preferences file; the
// resources folder holds artwork and premade projects. Both can be overridden (tests always use
// a temporary home).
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

  static void setAppHome(const std::filesystem::path& home);  // empty path: back to the default
  static void setResources(const std::filesystem::path& folder);
  static void setPhotoAlbum(const std::filesystem::path& folder);
};

}  // namespace quorlith
