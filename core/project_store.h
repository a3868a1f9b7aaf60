#pragma once
// Saving, opening and deleting a project folder, with the editor's operation names.
//
// A save marks the previous folder as its own backup and sets it aside as <folder>"_bak", writes
// the new folder file by file (each file atomically) and removes the backup. Every step is
// checked: when one fails, the half-written folder is removed, the previous one is put back as it
// was and the error says what failed. "layers.txt", whose presence makes a folder a project, is
// written last, so a folder that has it is complete. After a crash, recoverInterruptedSave()
// settles a leftover backup: it becomes the project again when the save did not finish, and is
// removed when it did; listing and opening projects call it first, so no project is lost or
// listed twice. Only a backup carrying our marker is ever settled (core/project_folders.h): any
// other "_bak" folder is a project of its own, and a save that would need its name refuses.
// Everything is encoded before the folder is touched: a picture written before is written from the
// bytes it remembers (platform/image/image_source.h), the others are encoded on every core while
// the canvas is flattened, so the files are the same as if every picture were encoded anew. A
// finished save hands its flattened picture to whoever watches for it (core/thumbnail_save_watch.h:
// the gallery's thumbnails), so the project's tile needs no reading back of "flat.png".
//
//   Result<void> saved = saveDrawingToDirectory(stack, photoDirectory(id), FlatCopy::Yes, title);
//   Result<LoadReport> opened = loadDrawingLayers(stack, photoDirectory(id));

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/layer_stack.h"
#include "core/project_file_system.h"
#include "core/state_records_codec.h"
#include "platform/image/image.h"
#include "platform/result/result.h"

namespace quorlith {

enum class FlatCopy { No, Yes };

// documents/"drawings", documents/"drawings"/<drawingID>, documents/"Vector Backup".
std::filesystem::path drawingsDirectory();
std::filesystem::path photoDirectory(const std::string& drawingID);
std::filesystem::path vectorBackupDirectory();

// The whole save. The project folder's parent folders are created as needed.
Result<void> saveDrawingToDirectory(LayerStack& stack, const std::filesystem::path& folder, FlatCopy flatCopy,
                                    const std::optional<std::string>& drawingTitle,
                                    ProjectFileSystem& files = ProjectFileSystem::standard());

// The canvas (`layerContainerView`, given the canvas background colour) rendered at the screen
// scale with transparency: the project's size in pixels.
Image flattenDrawing(LayerStack& stack);
// The flattened canvas as a PNG file, written atomically (the effects screen's project preview).
Result<void> saveFlatDrawing(LayerStack& stack, const std::filesystem::path& file,
                             ProjectFileSystem& files = ProjectFileSystem::standard());

// What opening a project skipped or repaired, for the developer log.
struct LoadReport {
  LoadNotes notes;
};

// Fills the stack from the folder, rearmost layer first: picture views with their records and
// pictures, and labels through the stack's label factory. Two deferred steps follow on the
// stack's queue (a text layer's picture view takes its label's geometry after one second; tap
// recognisers after two). An error when the folder is not a project (or is a save's backup);
// anything else that cannot be read is skipped and noted.
Result<LoadReport> loadDrawingLayers(LayerStack& stack, const std::filesystem::path& folder);
std::optional<std::string> loadDrawingTitle(const std::filesystem::path& folder);

// Removes the project folder, and its backup when our own save left one, without following links
// out of them. A folder that does not exist is not an error; another project named <folder>"_bak"
// stays.
Result<void> deleteDrawingFolder(const std::filesystem::path& folder,
                                 ProjectFileSystem& files = ProjectFileSystem::standard());

// Settles the backup left by a save of ours that did not finish, and takes away a marker such a
// save left in the folder itself. Nothing to do is success.
Result<void> recoverInterruptedSave(const std::filesystem::path& folder,
                                    ProjectFileSystem& files = ProjectFileSystem::standard());
// The same for every project in a folder of projects ("drawings"), before it is listed.
void recoverInterruptedSaves(const std::filesystem::path& drawingsFolder,
                             ProjectFileSystem& files = ProjectFileSystem::standard());

// The project folder a "_bak" name belongs to, or nothing for other names; by name alone, whether
// or not the folder is our save's backup (projectOfSaveBackup() tells).
std::optional<std::filesystem::path> projectOfBackup(const std::filesystem::path& entry);

}  // namespace quorlith
