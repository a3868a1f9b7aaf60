#pragma once
// A stored project opened headless for reading: its layers and labels on a canvas of the
// project's size (its flat picture's pixels over the screen scale it was laid out at), as the
// editor would show it, without an editor. Nothing in the folder is written: a folder a save left
// unfinished is refused rather than settled (the app or `quorlith list` settles it).
//
//   Result<std::unique_ptr<StoredProject>> project = StoredProject::open(folder, screen.scale);
//   Image flat = renderView(project->canvas(), project->scale());

#include <filesystem>
#include <memory>
#include <string>

#include "core/layer_stack.h"
#include "platform/geometry/geometry.h"
#include "platform/result/result.h"
#include "platform/runloop/main_queue.h"

namespace quorlith::cli {

class StoredProject {
 public:
  // `reference` is a project folder, or the identifier of one in the app home's drawings.
  static std::filesystem::path folderFor(const std::string& reference);
  static Result<std::unique_ptr<StoredProject>> open(const std::filesystem::path& folder, double screenScale);
  ~StoredProject();

  LayerStack& stack() { return stack_; }
  // The canvas with every layer and its background colour, at the project's size in points.
  View& canvas() { return *container_; }
  Size pixelSize() const { return pixels_; }
  double scale() const { return stack_.screenScale(); }

 private:
  StoredProject(Size pixels, double scale);

  Size pixels_;
  MainQueue queue_;
  MainQueue* previousMain_ = nullptr;
  LayerStackHost host_;
  std::shared_ptr<View> main_;
  std::shared_ptr<View> container_;
  LayerStack stack_;
};

}  // namespace quorlith::cli
