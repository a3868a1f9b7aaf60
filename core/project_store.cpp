#include "core/project_store.h"

#include <algorithm>

#include "core/label_state.h"
#include "core/layer_file_names.h"
#include "core/layer_state.h"
#include "core/parallel_encoding.h"
#include "core/project_files.h"
#include "core/project_folders.h"
#include "core/thumbnail_save_watch.h"
#include "core/uuid.h"
#include "platform/archive/keyed_archiver.h"
#include "platform/image/image_source.h"
#include "platform/log/log.h"
#include "platform/paths/paths.h"
#include "platform/render/renderer.h"

namespace quorlith {
namespace fs = std::filesystem;
namespace {

// A file of the save, in the order it is written. A picture that has to be encoded first has no
// bytes yet, only its job; `layerID` names its layer in an error.
struct PlannedFile {
  std::string name;
  EncodedBytes bytes;
  std::optional<size_t> job;
  std::string layerID;
};

PlannedFile ready(std::string name, EncodedBytes bytes) { return {std::move(name), std::move(bytes), std::nullopt, {}}; }

EncodedBytes shared(std::vector<uint8_t> bytes) { return std::make_shared<const std::vector<uint8_t>>(std::move(bytes)); }
EncodedBytes archived(const ArchiveValue& root) { return shared(KeyedArchiver::archive(root)); }

bool hasLayerList(const fs::path& folder) { return entryExists(folder / ProjectFile::kLayers); }

// Which label each layer keeps. A label goes with a layer whose picture view has exactly its
// centre; each label goes with one layer only, text layers choosing first, so that two text
// layers that happen to share a centre keep a label each instead of both keeping the same one.
std::vector<std::shared_ptr<StickerLabelBase>> pairLabels(const LayerStack& stack) {
  std::vector<std::shared_ptr<StickerLabelBase>> pairs(stack.layers.size());
  std::vector<bool> taken(stack.labels.size(), false);
  auto claim = [&](size_t layerIndex) {
    const auto& view = stack.layers[layerIndex]->imageView;
    if (!view) return;
    for (size_t j = 0; j < stack.labels.size(); ++j) {
      if (taken[j] || !stack.labels[j] || stack.labels[j]->center() != view->center()) continue;
      taken[j] = true;
      pairs[layerIndex] = stack.labels[j];
      return;
    }
  };
  for (size_t i = 0; i < stack.layers.size(); ++i)
    if (stack.layers[i]->isText()) claim(i);
  for (size_t i = 0; i < stack.layers.size(); ++i)
    if (!stack.layers[i]->isText()) claim(i);
  return pairs;
}

// Wallpapers are photos, so they are stored as JPEG, at a quality that keeps them for print. Mean
// error over the RGB channels, in % of full scale, after one encode with our encoder:
//   quality                    0.0    0.5    0.8    0.9    0.95   1.0
//   generated photo-like       7.49   2.06   1.52   1.18   0.89   0.57   (1024 × 768 dead leaves)
//   four real photographs      5.6–7  1.4–2  1.0–1.5 0.8–1.1 0.6–0.9 0.3–0.6
//   smooth gradient            4.85   0.51   0.28   0.19   0.19   0.17
// 0.95 is the lowest step that keeps all of them within 1 %, at a third of the bytes of 1.0; the
// lowest setting (0.0) flattens a photo into 8-pixel blocks.
constexpr double kWallpaperJpegQuality = 0.95;

// Gives every layer files of its own before anything is written. A layer whose files an earlier
// layer already holds gets a fresh identifier, so that both are saved whole and the folder reads
// back unambiguously; refusing the save instead would leave the user no way to keep the work.
Result<void> giveEachLayerItsOwnFiles(LayerStack& stack) {
  LayerFileNames names;
  for (const auto& layer : stack.layers) {
    if (!isUsableLayerID(layer->layerID)) return Error{"a layer has the unusable identifier \"" + layer->layerID + "\""};
    while (std::optional<std::string> taken = names.claim(*layer)) {
      diagnostic("save: layer " + layer->layerID + " would share \"" + *taken + "\", it is renamed");
      layer->layerID = newUuidString();
    }
  }
  return {};
}

// The picture file: PNG, or JPEG for wallpapers. Its bytes are at hand when the pixels were
// written before in the same form, or, for a wallpaper, are still the ones read from a JPEG file
// (encoding it again would lose a little more at every save); otherwise they wait for a job. A
// picture that several layers hold is encoded once.
PlannedFile planPicture(const MVDrawingLayer& layer, std::vector<EncodingJob>& jobs) {
  const Image& picture = layer.imageView->image();
  PlannedFile file{pictureFileName(layer), nullptr, std::nullopt, layer.layerID};
  const ImageFormat format = layer.isWallpaper() ? ImageFormat::Jpeg : ImageFormat::Png;
  const double quality = layer.isWallpaper() ? kWallpaperJpegQuality : 1;
  if (EncodedBytes source = encodedSourceOf(picture);
      layer.isWallpaper() && source && encodedFormatOf(*source) == ImageFormat::Jpeg) {
    file.bytes = std::move(source);
    return file;
  }
  if ((file.bytes = rememberedEncoding(picture, format, quality))) return file;
  auto same = [&](const EncodingJob& job) {
    return job.picture.cacheKey() == picture.cacheKey() && job.picture.hasAlphaChannel() == picture.hasAlphaChannel() &&
           job.format == format && job.quality == quality;
  };
  auto queued = std::find_if(jobs.begin(), jobs.end(), same);
  file.job = static_cast<size_t>(queued - jobs.begin());
  if (queued == jobs.end()) {
    // Made in place: moving a job's unfinished result makes GCC warn of an uninitialised pointer.
    EncodingJob& job = jobs.emplace_back();
    job.picture = picture;
    job.format = format;
    job.quality = quality;
  }
  return file;
}

// The flattened picture and its bytes; the picture is kept for the gallery's thumbnail.
Result<EncodedBytes> encodedFlatDrawing(LayerStack& stack, Image& picture) {
  picture = flattenDrawing(stack);
  Result<std::vector<uint8_t>> png = picture.encode(ImageFormat::Png);
  if (!png) return Error{"the flattened picture cannot be encoded: " + png.error().message};
  return shared(std::move(*png));
}

// The bytes of every file: the pictures' jobs run on every core while this thread flattens the
// canvas. Errors are taken in the order of the files, so the first failing file is reported.
Result<void> encodePlanned(std::vector<PlannedFile>& files, std::vector<EncodingJob>& jobs, LayerStack& stack,
                           FlatCopy flatCopy, Image& flatPicture) {
  std::optional<Result<EncodedBytes>> flat;
  encodeOnAllCores(jobs, [&] {
    if (flatCopy == FlatCopy::Yes) flat = encodedFlatDrawing(stack, flatPicture);
  });
  for (PlannedFile& file : files) {
    if (!file.job) continue;
    const Result<EncodedBytes>& bytes = jobs[*file.job].bytes;
    if (!bytes) return Error{"the picture of layer " + file.layerID + " cannot be encoded: " + bytes.error().message};
    file.bytes = *bytes;
  }
  if (!flat) return {};
  if (!*flat) return flat->error();
  // The flattened picture follows the title and comes before the layer list.
  files.insert(files.end() - 1, ready(std::string(ProjectFile::kFlat), **flat));
  return {};
}

// Everything the save writes, made before the folder is touched, in the order it is written.
Result<std::vector<PlannedFile>> planSave(LayerStack& stack, FlatCopy flatCopy, const std::optional<std::string>& title,
                                          Image& flatPicture) {
  if (Result<void> named = giveEachLayerItsOwnFiles(stack); !named) return named.error();
  std::vector<PlannedFile> files;
  std::vector<EncodingJob> jobs;
  const std::optional<Color> background = stack.layerContainerViewMain->backgroundColor();
  const auto labels = pairLabels(stack);
  size_t pictures = 0;
  for (size_t i = 0; i < stack.layers.size(); ++i) {
    const MVDrawingLayer& layer = *stack.layers[i];
    if (!layer.imageView) return Error{"layer " + layer.layerID + " has no picture view"};
    files.push_back(ready(layer.layerID, archived(encodeLayerStateRecord(layerStateOf(*layer.imageView, background)))));
    if (layer.imageView->hasImage()) {
      files.push_back(planPicture(layer, jobs));
      ++pictures;
    }
    if (labels[i]) files.push_back(ready(labelFileName(layer.layerID), archived(encodeLabelStateRecord(labelStateOf(*labels[i])))));
  }
  if (title) files.push_back(ready(std::string(ProjectFile::kTitle), shared(std::vector<uint8_t>(title->begin(), title->end()))));
  // The layer list goes last: a folder holding it is a finished save.
  files.push_back(ready(std::string(ProjectFile::kLayers), archived(encodeLayerList(stack.layers))));
  diagnostic("save: " + std::to_string(jobs.size()) + " of " + std::to_string(pictures) + " layer pictures to encode");
  if (Result<void> encoded = encodePlanned(files, jobs, stack, flatCopy, flatPicture); !encoded) return encoded.error();
  return files;
}

}  // namespace

fs::path drawingsDirectory() { return Paths::documents() / "drawings"; }
fs::path photoDirectory(const std::string& drawingID) { return drawingsDirectory() / drawingID; }
fs::path vectorBackupDirectory() { return Paths::documents() / "Vector Backup"; }

std::optional<fs::path> projectOfBackup(const fs::path& entry) {
  const std::string name = entry.filename().string();
  const std::string_view suffix = ProjectFile::kBackupSuffix;
  if (name.size() <= suffix.size() || !name.ends_with(suffix)) return std::nullopt;
  return entry.parent_path() / name.substr(0, name.size() - suffix.size());
}

Image flattenDrawing(LayerStack& stack) {
  stack.host().prepareCanvasForFlattening();
  stack.layerContainerView->setBackgroundColor(stack.layerContainerViewMain->backgroundColor());
  return renderView(*stack.layerContainerView, stack.screenScale(), Opacity::Transparent);
}

Result<void> saveFlatDrawing(LayerStack& stack, const fs::path& file, ProjectFileSystem& files) {
  Result<std::vector<uint8_t>> png = flattenDrawing(stack).encode(ImageFormat::Png);
  if (!png) return Error{"the flattened picture cannot be encoded: " + png.error().message};
  return files.writeFile(file, *png);
}

namespace {

// Takes away a marker from a folder that is not a save backup: one left by a save cut short before
// its rename, or by putting a backup back. Such a marker names the folder itself and means
// nothing, but it is not part of the project either.
void dropStaleMarker(const fs::path& folder, ProjectFileSystem& files) {
  if (!isRealDirectory(folder) || !entryExists(folder / kSaveBackupMarker) || isSaveBackup(folder)) return;
  if (Result<void> removed = files.removeTree(folder / kSaveBackupMarker); !removed)
    diagnostic("save: " + removed.error().message);
}

// Marks the project as our own save's backup, then renames it to its backup name. The marker goes
// in first, so that whatever a crash leaves under the backup name is known to be ours.
Result<void> setAside(const fs::path& folder, const fs::path& backup, ProjectFileSystem& files) {
  const std::string name = folder.filename().string();
  const std::span<const uint8_t> marker(reinterpret_cast<const uint8_t*>(name.data()), name.size());
  if (Result<void> marked = files.writeFile(folder / kSaveBackupMarker, marker); !marked) return marked;
  Result<void> moved = files.rename(folder, backup);
  if (!moved) dropStaleMarker(folder, files);
  return moved;
}

// The previous version back under the project's name, without its marker.
Result<void> putBack(const fs::path& backup, const fs::path& folder, ProjectFileSystem& files) {
  if (Result<void> moved = files.rename(backup, folder); !moved) return moved;
  dropStaleMarker(folder, files);
  return {};
}

// Removes a finished save's backup with its marker last: until then, whatever a crash leaves is
// still known as the backup; after it, only an empty folder is left for the orphan cleanup.
Result<void> removeSaveBackup(const fs::path& backup, ProjectFileSystem& files) {
  if (!isRealDirectory(backup)) return files.removeTree(backup);
  std::vector<fs::path> entries;
  std::error_code error;
  for (fs::directory_iterator it(backup, error), end; !error && it != end; it.increment(error))
    if (it->path().filename() != kSaveBackupMarker) entries.push_back(it->path());
  if (error) return Error{"could not read \"" + backup.filename().string() + "\": " + error.message()};
  for (const fs::path& entry : entries)
    if (Result<void> removed = files.removeTree(entry); !removed) return removed;
  return files.removeTree(backup);
}

}  // namespace

Result<void> saveDrawingToDirectory(LayerStack& stack, const fs::path& folder, FlatCopy flatCopy,
                                    const std::optional<std::string>& drawingTitle, ProjectFileSystem& files) {
  auto failed = [](const Error& error) { return Error{"The project could not be saved: " + error.message}; };
  Image flatPicture;
  Result<std::vector<PlannedFile>> plan = planSave(stack, flatCopy, drawingTitle, flatPicture);
  if (!plan) return failed(plan.error());

  if (Result<void> made = files.createDirectories(folder.parent_path()); !made) return failed(made.error());
  if (Result<void> settled = recoverInterruptedSave(folder, files); !settled) return failed(settled.error());
  // Our own leftover was settled above, so anything under the backup name is another project:
  // the previous version then goes under the hidden name.
  fs::path backup = saveBackupFolderOf(folder);
  if (entryExists(backup)) backup = hiddenSaveBackupFolderOf(folder);
  const bool hadPrevious = entryExists(folder);
  if (hadPrevious) {
    if (!isRealDirectory(folder)) return failed(Error{"\"" + folder.filename().string() + "\" is not a folder"});
    if (entryExists(backup))
      return failed(Error{"the previous version is kept as \"" + backup.filename().string() +
                          "\" while saving, and something else has that name; delete or move it first"});
    if (Result<void> set = setAside(folder, backup, files); !set) return failed(set.error());
  }

  // Takes the unfinished folder away and puts the previous one back.
  auto rollBack = [&](const Error& error) {
    Error reported = failed(error);
    Result<void> removed = files.removeTree(folder);
    if (!hadPrevious) return reported;
    Result<void> restored = removed ? putBack(backup, folder, files) : removed;
    if (!restored)
      reported.message += "; the previous version is kept in \"" + backup.filename().string() +
                          "\" and comes back the next time the project is opened";
    return reported;
  };
  if (Result<void> made = files.createDirectories(folder); !made) return rollBack(made.error());
  for (const PlannedFile& file : *plan)
    if (Result<void> written = files.writeFile(folder / file.name, *file.bytes); !written)
      return rollBack(written.error());
  if (Result<void> synced = files.syncDirectory(folder); !synced) return rollBack(synced.error());

  // The save is complete from here on; a backup that stays is removed by the next listing.
  if (hadPrevious)
    if (Result<void> removed = removeSaveBackup(backup, files); !removed) diagnostic("save: " + removed.error().message);
  if (Result<void> synced = files.syncDirectory(folder.parent_path()); !synced) diagnostic("save: " + synced.error().message);
  // The gallery's tile is made from the picture at hand rather than read back from the file.
  if (!flatPicture.isNull()) tellSavedFlatPicture(folder / std::string(ProjectFile::kFlat), flatPicture);
  return {};
}

Result<void> recoverInterruptedSave(const fs::path& folder, ProjectFileSystem& files) {
  // A "_bak" folder without our marker is a project of its own, never ours to settle.
  const std::optional<fs::path> found = saveBackupOf(folder);
  if (!found) {
    dropStaleMarker(folder, files);
    return {};
  }
  const fs::path& backup = *found;
  // The layer list is the last file a save writes: a folder holding it is a finished save.
  if (isRealDirectory(folder) && hasLayerList(folder)) {
    diagnostic("Removing the backup of a finished save: " + backup.filename().string());
    dropStaleMarker(folder, files);
    return removeSaveBackup(backup, files);
  }
  diagnostic("Restoring the previous version of an unfinished save: " + folder.filename().string());
  if (Result<void> removed = files.removeTree(folder); !removed) return removed;
  return putBack(backup, folder, files);
}

void recoverInterruptedSaves(const fs::path& drawingsFolder, ProjectFileSystem& files) {
  std::error_code error;
  std::vector<fs::path> projects;
  for (fs::directory_iterator it(drawingsFolder, error), end; !error && it != end; it.increment(error)) {
    if (std::optional<fs::path> project = projectOfSaveBackup(it->path()))
      projects.push_back(*project);
    else if (entryExists(it->path() / kSaveBackupMarker))
      projects.push_back(it->path());  // only a stale marker to take away
  }
  for (const fs::path& project : projects)
    if (Result<void> r = recoverInterruptedSave(project, files); !r) diagnostic(r.error().message);
}

Result<void> deleteDrawingFolder(const fs::path& folder, ProjectFileSystem& files) {
  // Our own backup goes first: left behind, the next listing would bring the project back. A
  // "_bak" folder that is not ours is another project and stays.
  if (const std::optional<fs::path> backup = saveBackupOf(folder))
    if (Result<void> removed = files.removeTree(*backup); !removed) return removed;
  return files.removeTree(folder);
}

std::optional<std::string> loadDrawingTitle(const fs::path& folder) { return readTitleFile(folder); }

namespace {

// The label of a text layer, built and placed in the order the label's setters need.
void loadLabel(LayerStack& stack, MVDrawingLayer& layer, size_t index, const fs::path& folder, LoadNotes& notes) {
  const ImageView& picture = *layer.imageView;
  // Geometry missing from the record falls back to the picture view's, which the label shares.
  LabelStateRecord base;
  base.viewCenter = picture.center();
  base.viewTransform = picture.transform();
  base.viewBounds = picture.bounds();
  base.textViewBounds = picture.bounds();
  std::optional<Result<LabelStateRecord>> record = readLabelStateFile(folder, layer.layerID, base, notes);
  if (!record) return;
  if (!*record) {
    notes.push_back("layer " + layer.layerID + ": " + record->error().message + ", no label");
    return;
  }
  if (!stack.labelFactory) {
    notes.push_back("layer " + layer.layerID + ": labels cannot be made here, no label");
    return;
  }
  const double side = stack.layerContainerView->frame().size.width / stack.screenScale();
  std::shared_ptr<StickerLabelBase> label = stack.labelFactory->makeStickerLabel(Rect::make(0, 0, side, side));
  if (!label) return;
  applyLabelText(*label, **record);
  stack.labels.insert(stack.labels.begin(), label);
  stack.layerContainerView->addSubview(label);
  applyLabelStyleAndGeometry(*label, **record);
  if (index != 0) return;
  // The frontmost text layer's picture view follows its label once the label has settled.
  std::weak_ptr<ImageView> weakPicture = layer.imageView;
  std::weak_ptr<StickerLabelBase> weakLabel = label;
  stack.runLater(1.0, [weakPicture, weakLabel] {
    auto view = weakPicture.lock();
    auto text = weakLabel.lock();
    if (!view || !text) return;
    view->setBounds(text->textViewBounds());
    view->setCenter(text->center());
    view->setTransform(text->transform());
  });
}

}  // namespace

Result<LoadReport> loadDrawingLayers(LayerStack& stack, const fs::path& folder) {
  if (isSaveBackup(folder))
    return Error{"\"" + folder.filename().string() + "\" is the previous version of a project being saved"};
  LoadReport report;
  if (Result<void> settled = recoverInterruptedSave(folder); !settled) report.notes.push_back(settled.error().message);
  Result<std::vector<MVDrawingLayer>> list = readLayerListFile(folder, report.notes);
  if (!list) return list.error();
  stack.layers.clear();
  for (MVDrawingLayer& layer : *list) stack.layers.push_back(std::make_shared<MVDrawingLayer>(std::move(layer)));
  stack.host().hideResizeBorder();
  stack.projectFolder = folder;

  // Rearmost first, so that each picture view lands in front of the ones behind it.
  for (size_t i = stack.layers.size(); i-- > 0;) {
    MVDrawingLayer& layer = *stack.layers[i];
    stack.setupImageViewForLayer(layer, &report.notes);
    stack.setupLayerVisibility(layer);
    Result<Image> picture = readLayerPicture(folder / pictureFileName(layer));
    if (!picture)
      report.notes.push_back("layer " + layer.layerID + ": " + picture.error().message + ", left empty");
    else if (!picture->isNull())
      layer.imageView->setImage(*picture);
    loadLabel(stack, layer, i, folder, report.notes);
  }
  stack.runLater(2.0, [&stack] { stack.updateLayerTapGestures(); });
  if (stack.layers.empty()) {
    report.notes.push_back("no layer could be read; the project starts with one empty layer");
    stack.checkIfAnyLayerPresent();
  }
  for (const std::string& note : report.notes) diagnostic(note);
  return report;
}

}  // namespace quorlith
