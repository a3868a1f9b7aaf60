// The gallery's side of export and sharing: a swipe down on a project's item opens the share
// ring for that project, whose stored flat picture is the design the export tools hand out.
#include "app/drawings_view_controller.h"
#include "core/project_files.h"
#include "export/export_tools_factory.h"
#include "platform/log/log.h"

namespace quorlith {

void MVDrawingsViewController::registerExportActions() {
  ExportToolsFactory& factory = services_.exportToolsFactory ? *services_.exportToolsFactory : exportToolsFactory();
  exportTools_ = factory.makeExportTools(*this);
  shareTools_ = factory.makeShareTools(*this, *exportTools_);
  for (const auto& tools : {exportTools_->actions(), shareTools_->actions()}) {
    for (const auto& action : tools) {
      if (action.usage.empty())
        actions_.add(action.name, [run = action.run] { (void)run({}); });
      else
        actions_.addWithArguments(action.name, action.usage, action.run);
    }
  }
  actions_.add("shareTapped", [this] { shareTapped(); });
  actions_.addWithArguments("carousel:setUpShare:", "INDEX", [this](const ActionArgs& args) -> Result<void> {
    if (args.size() != 1 || args[0].empty() || args[0].find_first_not_of("0123456789") != std::string::npos ||
        args[0].size() > 6)
      return Error{"carousel:setUpShare: takes one item index"};
    const int index = std::stoi(args[0]);
    if (!carousel_) return Error{"the gallery has not loaded"};
    if (index < 1 || index > static_cast<int>(drawings.size()))
      return Error{"there is no project at item " + args[0] + " (items 1 to " + std::to_string(drawings.size()) + ")"};
    carouselSetUpShare(*carousel_, index);
    return {};
  });
}

void MVDrawingsViewController::carouselSetUpShare(Gyrandel&, int index) {
  // The share ring comes over the gallery: the swipe hint gives way to it.
  if (carousel_) carousel_->endSwipeInfo();
  itemToShare = index - 1;
  diagnostic("gallery: share item " + std::to_string(itemToShare));
  if (projectToShare().empty()) return;
  shareTapped();
}

void MVDrawingsViewController::shareTapped() {
  if (projectToShare().empty()) return;
  shareTools_->shareDrawingTapped();
}

std::filesystem::path MVDrawingsViewController::projectToShare() const {
  if (itemToShare < 0 || itemToShare >= static_cast<int>(drawings.size())) return {};
  return drawings[itemToShare];
}

Result<Image> MVDrawingsViewController::exportSourceImage() {
  const std::filesystem::path project = projectToShare();
  if (project.empty()) return Error{"no project is chosen for sharing"};
  Result<Image> flat = Image::decodeFile(project / ProjectFile::kFlat, 1);
  if (!flat) return Error{"the project has no flat picture to share (" + flat.error().message + ")"};
  return flat;
}

Rect MVDrawingsViewController::displayedSourceFrame() const {
  const std::filesystem::path project = projectToShare();
  if (project.empty()) return {};
  Result<PixelRect> size = Image::probeFile(project / ProjectFile::kFlat);
  if (!size) return {};
  return Rect::make(0, 0, size->width, size->height);
}

// The carousel's centre across and its content line down, where the items stand.
Point MVDrawingsViewController::shareMenuCentre() const {
  if (!carousel_) return view_->bounds().center();
  const View& carousel = *carousel_->view();
  return carousel.convertPointTo({carousel.bounds().width() / 2, carousel_->contentYPoint()}, view_.get());
}

}  // namespace quorlith
