/*
 * Writes a premade project through the app's own storage code and checks that it reopens. A Canvas
 * holds the view tree and LayerStack for one screen scale. writePremadeProject adds the picture
 * layers, then the text layers, and saves the folder. It then loads the folder into a second
 * Canvas and compares the layer count, the label count and the size of flat.png with the project.
 * datePremadeProject only sets the write time of layers.txt in a folder that has already been
 * written.
 */
#include "resources/tools/premade/premade_writer.h"

#include <cstdio>
#include <memory>

#include "core/layer_stack.h"
#include "core/project_store.h"
#include "core/uuid.h"
#include "platform/runloop/main_queue.h"
#include "text/sticker_label_view.h"

namespace quorlith {
namespace {

namespace fs = std::filesystem;

// A canvas and its layer stack for one project, as the editor would hold them.
struct Canvas {
  // These are declared before stack, so the queue and host are constructed before the LayerStack
  // that receives them and destroyed after it.
  MainQueue queue;
  LayerStackHost host;
  std::shared_ptr<View> main;
  std::shared_ptr<View> container;
  std::unique_ptr<LayerStack> stack;

  Canvas(Size points, double scale, Color background)
      : main(std::make_shared<View>(Rect{{0, 0}, points})), container(std::make_shared<View>(Rect{{0, 0}, points})) {
    container->setClipsToBounds(true);
    main->addSubview(container);
    main->setBackgroundColor(background);
    stack = std::make_unique<LayerStack>(main, container, scale, queue, host);
  }
};

}  // namespace

std::string premadeLayerIdentifier(const std::string& projectIdentifier, int index) {
  char tail[8];
  // For indices 0 through 0x5FFF this gives four upper-case hex digits, so index 0 gives A000 and
  // index 11 gives A00B. They replace the last four characters of the 36-character identifier, of
  // which the first 32 are kept.
  std::snprintf(tail, sizeof tail, "%04X", 0xA000 + index);
  return projectIdentifier.substr(0, 32) + tail;
}

Result<void> writePremadeProject(const PremadeProject& project, double scale, const fs::path& folder) {
  if (!isCanonicalUuid(project.identifier)) return Error{"not a canonical identifier: " + project.identifier};
  // For example, 1242 by 2208 pixels at scale 3 is a canvas of 414 by 736 points.
  const Size points{project.pixels.width / scale, project.pixels.height / scale};
  Canvas canvas(points, scale, project.background);
  LayerStack& stack = *canvas.stack;
  int index = 0;
  for (const PremadeLayer& planned : project.layers) {
    Result<Image> picture = planned.picture(scale);
    if (!picture) return Error{project.title + ": " + picture.error().message};
    stack.addNewLayer();  // in front of the ones before
    auto layer = stack.activeLayer();
    layer->layerName = planned.kind;
    layer->layerID = premadeLayerIdentifier(project.identifier, index++);
    auto view = layer->imageView;
    view->setImage(*picture);
    view->setBounds(Rect{{0, 0}, picture->size()});
    view->setCenter({planned.centre.x / scale, planned.centre.y / scale});
    view->setTransform(AffineTransform::rotation(planned.turn));
  }
  // index carries on from the picture layers, so in a project with three pictures the first text
  // layer gets the tail A003.
  for (const PremadeText& words : project.texts)
    if (auto placed = addPremadeText(stack, words, scale, premadeLayerIdentifier(project.identifier, index++)); !placed)
      return Error{project.title + ": " + placed.error().message};
  if (auto saved = saveDrawingToDirectory(stack, folder, FlatCopy::Yes, project.title); !saved)
    return Error{project.title + ": " + saved.error().message};

  // Open it again as the gallery and the editor will.
  Canvas reopened(points, scale, Color::clear());
  // This is set before loading so that text layers come back as sticker labels, which the label
  // count check below relies on.
  reopened.stack->labelFactory = &stickerLabelViewFactory();
  auto loaded = loadDrawingLayers(*reopened.stack, folder);
  if (!loaded) return Error{project.title + " does not open: " + loaded.error().message};
  if (reopened.stack->layers.size() != project.layers.size() + project.texts.size())
    return Error{project.title + " reopens with a different number of layers"};
  if (reopened.stack->labels.size() != project.texts.size())
    return Error{project.title + " reopens with a different number of labels"};
  auto flat = Image::probeFile(folder / "flat.png");
  if (!flat || flat->width != static_cast<int>(project.pixels.width) ||
      flat->height != static_cast<int>(project.pixels.height))
    return Error{project.title + ": flat.png is not " + toString(project.pixels) + " pixels"};
  return {};
}

Result<void> datePremadeProject(const fs::path& folder, int rank) {
  using namespace std::chrono;
  // Rank 0 is the fixed moment itself and rank 5 is five hours earlier, so a higher rank sorts as
  // older.
  const sys_seconds moment = sys_days{year{2026} / January / 1} + hours{12} - hours{rank};
  std::error_code error;
  fs::last_write_time(folder / "layers.txt", file_clock::from_sys(moment), error);
  if (error) return Error{"cannot date " + (folder / "layers.txt").string() + ": " + error.message()};
  return {};
}

}  // namespace quorlith
