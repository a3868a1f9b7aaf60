/*
 * Builds a read-only ProjectReport for one project folder and renders it as plain text or as JSON.
 * inspectProject fails only when the folder is not a directory or its layer list cannot be read.
 * Each later problem becomes an entry in report.notes or a picture's problem text, so the rest of
 * the report is still filled. reportText and reportJson only read a finished report. Both list
 * layers in the list's order, indexed from 0, and the JSON is assembled by hand from the small
 * helpers below.
 */
#include "core/project_report.h"
#include "platform/archive/json_text.h"

#include <cstdio>
#include <sstream>

#include "core/color_string.h"
#include "core/project_file_system.h"
#include "core/project_files.h"
#include "core/project_folders.h"
#include "platform/image/image.h"

namespace quorlith {
namespace fs = std::filesystem;
namespace {

// Returns nothing only when there is no entry at all. Otherwise the result carries either the size
// from the header or the probe's error message, never both.
std::optional<InspectedPicture> measurePicture(const fs::path& file) {
  // A link or a FIFO is shown with the reason it is not read, not passed over as missing.
  if (!entryExists(file)) return std::nullopt;
  InspectedPicture picture;
  picture.file = file.filename().string();
  if (Result<PixelRect> header = Image::probeFile(file)) {
    picture.width = header->width;
    picture.height = header->height;
  } else {
    picture.problem = header.error().message;
  }
  return picture;
}

// --- JSON ---

std::string jsonString(std::string_view text) { return jsonQuoted(text); }

// The first value has no separator because out is still just "[" (size 1) at that point. So three
// values give "[a, b, c]", and an empty list gives "[]".
std::string jsonNumbers(std::initializer_list<double> values) {
  std::string out = "[";
  for (double v : values) out += (out.size() > 1 ? ", " : "") + formatNumber(v);
  return out + "]";
}

// An empty problem is the only thing that selects the width and height branch. A picture whose
// header failed gets an "error" key instead.
std::string jsonPicture(const std::optional<InspectedPicture>& picture) {
  if (!picture) return "null";
  std::string out = "{\"file\": " + jsonString(picture->file);
  if (picture->problem.empty())
    out += ", \"width\": " + std::to_string(picture->width) + ", \"height\": " + std::to_string(picture->height);
  else
    out += ", \"error\": " + jsonString(picture->problem);
  return out + "}";
}

// The "center", "bounds" and "transform" keys are left out when absent. "backgroundColor" is
// always written, as null when there is none, so the object is never empty.
std::string jsonState(const std::optional<LayerStateRecord>& state) {
  if (!state) return "null";
  std::vector<std::string> parts;
  if (state->center) parts.push_back("\"center\": " + jsonNumbers({state->center->x, state->center->y}));
  if (const auto& b = state->bounds)
    parts.push_back("\"bounds\": " + jsonNumbers({b->origin.x, b->origin.y, b->size.width, b->size.height}));
  if (const auto& t = state->transform)
    parts.push_back("\"transform\": " + jsonNumbers({t->a, t->b, t->c, t->d, t->tx, t->ty}));
  parts.push_back("\"backgroundColor\": " +
                  (state->backgroundColor ? jsonString(stringFromColor(*state->backgroundColor)) : std::string("null")));
  std::string out = "{";
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? ", " : "") + parts[i];
  return out + "}";
}

// Every label field is always written, because a label record has no optional parts. Alignment and
// underline are written as plain numbers via std::to_string.
std::string jsonLabel(const std::optional<LabelStateRecord>& label) {
  if (!label) return "null";
  const LabelStateRecord& l = *label;
  return "{\"text\": " + jsonString(l.text) + ", \"fontName\": " + jsonString(l.fontName) +
         ", \"fontSize\": " + formatNumber(l.fontSize) + ", \"textColor\": " + jsonString(stringFromColor(l.textColor)) +
         ", \"alignment\": " + std::to_string(l.textAlignment) + ", \"underline\": " + std::to_string(l.underlineStyle) +
         ", \"center\": " + jsonNumbers({l.viewCenter.x, l.viewCenter.y}) + ", \"bounds\": " +
         jsonNumbers({l.viewBounds.origin.x, l.viewBounds.origin.y, l.viewBounds.size.width, l.viewBounds.size.height}) +
         ", \"transform\": " +
         jsonNumbers({l.viewTransform.a, l.viewTransform.b, l.viewTransform.c, l.viewTransform.d, l.viewTransform.tx,
                      l.viewTransform.ty}) +
         "}";
}

// --- Text ---

std::string describePicture(const std::optional<InspectedPicture>& picture) {
  // Covers three cases: no entry prints "none", an unreadable entry prints the file with its
  // reason, and a readable one prints the file with its pixel size.
  if (!picture) return "none";
  if (!picture->problem.empty()) return picture->file + " (unreadable: " + picture->problem + ")";
  return picture->file + ", " + std::to_string(picture->width) + " x " + std::to_string(picture->height) + " pixels";
}

}  // namespace

Result<ProjectReport> inspectProject(const fs::path& folder) {
  std::error_code error;
  // Uses the error_code overload, so a missing or unreachable folder yields false and an Error
  // instead of an exception.
  if (!fs::is_directory(folder, error)) return Error{folder.string() + " is not a folder"};
  ProjectReport report;
  report.folder = folder;
  // A missing or non-list "layers.txt" is the one read failure that ends the inspection. Notes the
  // reader records are kept in the report either way.
  Result<std::vector<MVDrawingLayer>> layers = readLayerListFile(folder, report.notes);
  if (!layers) return Error{folder.string() + ": " + layers.error().message};
  for (MVDrawingLayer& layer : *layers) {
    InspectedLayer inspected;
    inspected.picture = measurePicture(folder / pictureFileName(layer));
    inspected.state = readLayerStateFile(folder, layer.layerID, &report.notes);
    // The base is a default record, so fields missing from the label file take those defaults
    // rather than the picture view's geometry that loadLabel uses. No label file gives no label
    // and no note.
    if (auto label = readLabelStateFile(folder, layer.layerID, LabelStateRecord{}, report.notes)) {
      if (*label)
        inspected.label = **label;
      else
        report.notes.push_back("layer " + layer.layerID + ": " + label->error().message);
    }
    // The layer is moved only after its layerID and picture name have been used above.
    inspected.layer = std::move(layer);
    report.layers.push_back(std::move(inspected));
  }
  report.title = readTitleFile(folder, &report.notes);
  report.flat = measurePicture(folder / ProjectFile::kFlat);
  // Only our own marked backup is a leftover; a "_bak" folder without the mark is another project.
  // Without one the path stays empty, which names nothing.
  const fs::path backup = saveBackupOf(folder).value_or(fs::path());
  report.backupLeftOver = entryExists(backup);
  return report;
}

// Prints the layers in list order, which is front to back.
std::string reportText(const ProjectReport& p) {
  std::ostringstream out;
  out << "Project  " << p.folder.filename().string() << "  (" << p.folder.string() << ")\n";
  out << "Title    " << (p.title ? "\"" + *p.title + "\"" : std::string("none")) << "\n";
  out << "Flat     " << describePicture(p.flat) << "\n";
  if (p.backupLeftOver) out << "Backup   an unfinished save left " << p.folder.filename().string() << "_bak beside it\n";
  out << "Layers   " << p.layers.size() << ", front to back\n";
  for (size_t i = 0; i < p.layers.size(); ++i) {
    const InspectedLayer& l = p.layers[i];
    // The transparency value is printed with a "%" sign appended.
    out << "  " << i << "  " << l.layer.layerName << "  " << (l.layer.visible ? "visible" : "hidden")
        << "  transparency " << l.layer.transparency << "%  " << l.layer.layerID << "\n";
    out << "       picture  " << describePicture(l.picture) << "\n";
    if (l.state) {
      const LayerStateRecord& s = *l.state;
      out << "       state    centre " << (s.center ? toString(*s.center) : "-") << "  bounds "
          << (s.bounds ? toString(*s.bounds) : "-") << "  transform " << (s.transform ? toString(*s.transform) : "-")
          << "  background " << (s.backgroundColor ? stringFromColor(*s.backgroundColor) : "transparent") << "\n";
    } else {
      out << "       state    none\n";
    }
    // A label line is printed only when a label was read. Unlike the state, there is no "none"
    // line for it.
    if (l.label)
      out << "       label    \"" << l.label->text << "\"  " << l.label->fontName << " " << formatNumber(l.label->fontSize)
          << " pt  " << stringFromColor(l.label->textColor) << "  centre " << toString(l.label->viewCenter) << "\n";
  }
  if (!p.notes.empty()) {
    out << "Notes\n";
    for (const std::string& note : p.notes) out << "  " << note << "\n";
  }
  return out.str();
}

std::string reportJson(const ProjectReport& p) {
  std::string out = "{\n  \"project\": " + jsonString(p.folder.filename().string()) + ",\n  \"folder\": " +
                    jsonString(p.folder.string()) + ",\n  \"title\": " + (p.title ? jsonString(*p.title) : "null") +
                    ",\n  \"flat\": " + jsonPicture(p.flat) + ",\n  \"backupLeftOver\": " +
                    (p.backupLeftOver ? "true" : "false") + ",\n  \"layers\": [";
  for (size_t i = 0; i < p.layers.size(); ++i) {
    const InspectedLayer& l = p.layers[i];
    // Every layer after the first is preceded by a comma. The layer's layerName is written under
    // the key "kind".
    out += std::string(i ? "," : "") + "\n    {\"index\": " + std::to_string(i) + ", \"layerID\": " +
           jsonString(l.layer.layerID) + ", \"kind\": " + jsonString(l.layer.layerName) + ", \"visible\": " +
           (l.layer.visible ? "true" : "false") + ", \"transparency\": " + std::to_string(l.layer.transparency) +
           ",\n     \"picture\": " + jsonPicture(l.picture) + ",\n     \"state\": " + jsonState(l.state) +
           ",\n     \"label\": " + jsonLabel(l.label) + "}";
  }
  // The closing bracket moves to its own indented line only after at least one layer, so an empty
  // list prints as "[]".
  out += std::string(p.layers.empty() ? "" : "\n  ") + "],\n  \"notes\": [";
  // All notes go on one line, each quoted through jsonString.
  for (size_t i = 0; i < p.notes.size(); ++i) out += (i ? ", " : "") + jsonString(p.notes[i]);
  return out + "]\n}\n";
}

}  // namespace quorlith
