// quorlith demo: the app's walk-through, headless. It plays the session script shipped with the
// program (cli/demo_session.jsonl) in an app home of its own — the gallery, a new square project
// through the custom-size dialog, a photo imported and moved, Save — and says where the saved
// project and its flattened picture are.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "cli/commands.h"
#include "cli/headless_application.h"
#include "cli/options.h"
#include "cli/session_player.h"
#include "core/project_files.h"
#include "platform/paths/paths.h"
#include "platform/render/renderer.h"

namespace quorlith::cli {
namespace {

namespace fs = std::filesystem;

// The session script is compiled in, so the demo needs no file beside the program.
constexpr std::string_view kDemoScript =
#include "demo_session.inc"
    ;

constexpr std::string_view kUsage =
    "Usage: quorlith demo [--home DIR] [--device NAME] [--out FILE]\n"
    "  Walks through the app headless: the gallery, a new square project, a photo imported and\n"
    "  moved, Save, the project first in the gallery. Prints where the saved project is.\n"
    "  --home DIR     the app home to use (default: a new folder in the temporary folder)\n"
    "  --device NAME  the device profile (see quorlith --list-devices)\n"
    "  --out FILE     also write a picture of the gallery at the end (PNG)\n";

// A new, empty folder for the demo's app home.
std::optional<fs::path> freshHome(std::ostream& err) {
  std::string pattern = (fs::temp_directory_path() / "quorlith-demo-XXXXXX").string();
  // mkdtemp replaces the trailing Xs in place, so pattern now names the folder it made.
  if (!mkdtemp(pattern.data())) {
    err << "quorlith demo: cannot make a folder in " << fs::temp_directory_path().string() << "\n";
    return std::nullopt;
  }
  return fs::path(pattern);
}

}  // namespace

int runDemoCommand(const Args& args, std::ostream& out, std::ostream& err) {
  std::optional<fs::path> home;
  std::optional<fs::path> picture;
  Args windowArgs;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--home" || args[i] == "--out") {
      const std::string option = args[i];
      auto value = optionValue(args, i, err);
      if (!value) return kExitUsage;
      (option == "--home" ? home : picture) = fs::path(*value);
    } else if (args[i] == "--help" || args[i] == "-h") {
      out << kUsage;
      return kExitOk;
    } else {
      // Every other word, such as the device option, is left for the window options parser.
      windowArgs.push_back(args[i]);
    }
  }
  auto options = parseWindowOptions(windowArgs, err);
  if (!options) return kExitUsage;
  // A temporary home is made only when --home was not given.
  if (!home) home = freshHome(err);
  if (!home) return kExitFailure;
  std::error_code error;
  // An existing folder is accepted; only a failure to create one stops the demo.
  fs::create_directories(*home, error);
  if (error) {
    err << "quorlith demo: cannot use " << home->string() << " as the app home: " << error.message() << "\n";
    return kExitFailure;
  }
  // The app home and album are set before the player runs, so everything the script saves lands in
  // this home.
  Paths::setAppHome(*home);
  Paths::setPhotoAlbum(*home / "Pictures" / "Quorlith");  // a script's album stays in its home

  const auto application = makeHeadlessApplication(HeadlessNeeds::Rendering);

  // The script's dumps are written here and then dropped; only the summary below goes to out.
  std::ostringstream dumps;  // the script's own dumps are not the demo's output
  SessionPlayer player(fs::current_path(), options->screen, StableIds::No, dumps, err);
  std::istringstream script{std::string(kDemoScript)};
  // A failing script's own status is returned unchanged.
  if (int status = player.run(script, "demo_session.jsonl"); status != kExitOk) return status;

  MVDrawingsViewController* gallery = player.root().gallery();
  const auto& calls = player.root().galleryCalls();
  // The walk-through counts as done only if the gallery exists, holds a project and the editor's
  // last call to it was a save.
  if (!gallery || gallery->drawings.empty() || calls.empty() || calls.back() != "viewControllerDidSaveDrawing") {
    err << "quorlith demo: the walk-through ended without a saved project\n";
    return kExitFailure;
  }
  const fs::path project = gallery->drawings.front();  // the gallery's first project tile
  out << "The demo walked through the app in " << home->string() << ":\n"
      << "  the gallery, a new 1080 x 1080 project, a photo imported and moved, Save.\n"
      << "Saved project:      " << project.string() << "\n"
      << "Its flat picture:   " << (project / ProjectFile::kFlat).string() << "\n"
      << "First project tile: item 1 of " << gallery->carousel().numberOfItems() << " shows "
      << project.filename().string() << "\n"
      << "Open it in the window: QUORLITH_HOME=" << home->string() << " quorlith --project "
      << project.filename().string() << "\n";
  if (picture) {
    Renderer renderer;
    RenderOptions renderOptions;
    // The picture uses the player's queue time, so running animations appear as they stood when
    // the script ended.
    renderOptions.time = player.queue().now();
    Image shot = renderer.renderImage(*player.root().root(), options->screen.scale, Opacity::Opaque, renderOptions);
    // A folder that cannot be made is not reported here; it shows up as the write failure below.
    if (picture->has_parent_path()) fs::create_directories(picture->parent_path(), error);
    if (Result<void> written = shot.writeFile(*picture, ImageFormat::Png); !written) {
      err << "quorlith demo: cannot write " << picture->string() << ": " << written.error().message << "\n";
      return kExitFailure;
    }
    out << "Picture of the gallery: " << picture->string() << "\n";
  }
  return kExitOk;
}

}  // namespace quorlith::cli
