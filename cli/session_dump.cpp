/*
 * Describes a session's live state as `Json` for the dumps. `dumpEditor` covers the open editor
 * (layers, labels, tools, undo, zoom, canvas) and the alert, HUD and picker over it. `dumpGallery`
 * covers the carousel, sizes, defaults, and the recorded mail and URL requests. `dumpProjects`
 * lists the project folders on disk. Text that can hold identifiers goes through one `IdAliases`,
 * which, when enabled, swaps each UUID for #N in first-seen order and remembers the mapping for
 * `resolve`. Several sections appear only in certain states, so dumps of scripts that never reach
 * those states keep the same bytes.
 */
#include "cli/session_dump.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "cli/share_ring_dump.h"
#include "core/color_string.h"
#include "core/project_files.h"
#include "core/project_store.h"
#include "core/uuid.h"
#include "export/export_tool.h"
#include "platform/animation/vector_animation_view.h"
#include "core/sticker_label.h"
#include "platform/view/text_view.h"
#include "text/text_tool.h"

namespace quorlith::cli {
namespace {

// The length of a UUID in its canonical 8-4-4-4-12 form with hyphens.
constexpr size_t kUuidLength = 36;

// Geometry is written as flat number lists: a point as [x, y], a rectangle as [x, y, width,
// height], a transform as [a, b, c, d, tx, ty].
Json point(Point p) { return Json::numbers({p.x, p.y}); }
Json size(Size s) { return Json::numbers({s.width, s.height}); }
Json rect(const Rect& r) { return Json::numbers({r.origin.x, r.origin.y, r.size.width, r.size.height}); }
Json transform(const AffineTransform& t) { return Json::numbers({t.a, t.b, t.c, t.d, t.tx, t.ty}); }

std::string colorText(const std::optional<Color>& color) {
  // A missing colour and a fully clear one both read "transparent".
  if (!color || color->alpha <= 0) return "transparent";
  return stringFromColor(*color);
}

Json alertJson(const Alert* alert, IdAliases& aliases, bool withFields = false) {
  if (!alert) return Json();
  Json shown = Json::object();
  shown.set("title", aliases.apply(alert->title))
      .set("message", aliases.apply(alert->message))
      .set("buttons", Json::strings(alert->buttonTitles()));
  // Only callers passing `withFields` get the text fields; the gallery dump does, the editor dump
  // does not. The fields' text is not aliased.
  if (withFields && !alert->textFields.empty()) {
    Json fields = Json::array();
    for (const auto& field : alert->textFields) {
      Json entry = Json::object();
      entry.set("placeholder", field->placeholder).set("text", field->text);
      fields.push(std::move(entry));
    }
    shown.set("fields", std::move(fields));
  }
  return shown;
}

// A project's title as its "title.txt" holds it (the first line, at most 200 bytes), or null.
Json titleOf(const std::filesystem::path& project) {
  // Read as the project reader reads it: a link or FIFO gives no title instead of a hang.
  std::optional<std::string> title = readTitleFile(project);
  if (!title) return Json();
  // `find` gives npos when there is no newline, and `substr` then keeps the whole text. Example:
  // "Summer\nparty" gives "Summer".
  std::string line = title->substr(0, title->find('\n'));
  if (line.size() > 200) line.resize(200);
  return Json(line);
}

// A colour with its own opacity, which the "#RRGGBB" form leaves out; null when there is none.
Json colorWithOpacity(const std::optional<Color>& color) {
  if (!color) return Json();
  Json entry = Json::object();
  // "opacity" carries the alpha that the colour string leaves out.
  entry.set("color", stringFromColor(*color)).set("opacity", color->alpha);
  return entry;
}

Json textShadowJson(const std::optional<Shadow>& shadow) {
  if (!shadow) return Json();
  Json entry = Json::object();
  entry.set("color", colorWithOpacity(shadow->color))
      .set("offset", size(shadow->offset))
      .set("blurRadius", shadow->blurRadius);
  return entry;
}

const TextView* editingTextIn(const View& view) {
  // Depth first: the view itself, then each subview in order. The first editing text view found
  // wins.
  if (auto* field = dynamic_cast<const TextView*>(&view); field && field->isEditing()) return field;
  for (const auto& child : view.subviews())
    if (const TextView* found = editingTextIn(*child)) return found;
  return nullptr;
}

// The label's text, its style as a project keeps it, its drop shadow and geometry, and, while its
// text is edited, the selection (bytes into the UTF-8 text; an empty one is the caret).
Json labelJson(const StickerLabelBase& label) {
  Json entry = Json::object();
  const LayerShadow& shadow = label.shadow();
  Json labelShadow = Json::object();
  labelShadow.set("color", stringFromColor(shadow.color))
      .set("opacity", shadow.opacity)
      .set("radius", shadow.radius)
      .set("offset", size(shadow.offset));
  // The selection is null unless a text view inside the label is being edited.
  const TextView* editing = editingTextIn(label);
  Json selection = editing ? Json::numbers({static_cast<double>(editing->selectedRange().location),
                                            static_cast<double>(editing->selectedRange().length)})
                           : Json();
  entry.set("text", label.text())
      .set("onCanvas", label.superview() != nullptr)
      .set("center", point(label.center()))
      .set("bounds", rect(label.bounds()))
      .set("transform", transform(label.transform()))
      .set("fontName", label.fontName())
      .set("fontSize", label.fontSize())
      .set("fill", colorWithOpacity(label.textColor()))
      .set("outline", colorWithOpacity(label.strokeColor()))
      .set("strokeWidth", label.strokeWidth())
      .set("underline", label.underlineStyle())
      .set("alignment", label.textAlignment())
      .set("textOpacity", label.textViewAlpha())
      .set("labelShadow", std::move(labelShadow))
      .set("textShadow", textShadowJson(label.textShadow()))
      .set("selection", std::move(selection));
  return entry;
}

Json fieldColor(const Color& color, long index) {
  Json entry = Json::object();
  entry.set("color", colorText(color)).set("index", static_cast<double>(index));
  return entry;
}

// The title segment is written as "text".
const char* segmentName(TextSegment segment) {
  switch (segment) {
    case TextSegment::None: return "none";
    case TextSegment::Title: return "text";
    case TextSegment::Shadow: return "shadow";
    case TextSegment::Stroke: return "stroke";
  }
  // Reached only by a value outside the listed cases.
  return "none";
}

// The text tool's remembered values, which new labels take, and where its controls stand.
Json textToolJson(const TextTool& tool) {
  const TextToolControls& c = tool.controls();
  // An optional: the strip cell is null when no cell is selected.
  const auto& cell = c.colorStrip->selectedIndex();
  Json entry = Json::object();
  entry.set("segment", segmentName(tool.openSegment()))
      .set("settingsShown", tool.areSettingsShown())
      .set("textColor", fieldColor(tool.defaultLabelColor, tool.defaultLabelColorIndex))
      .set("shadowColor", fieldColor(tool.defaultShadowLabelColor, tool.defaultShadowLabelColorIndex))
      .set("strokeColor", fieldColor(tool.defaultStrokeLabelColor, tool.defaultStrokeLabelColorIndex))
      .set("textOpacity", tool.defaultLabelTransparency)
      .set("shadowOpacity", tool.defaultShadowTransparency)
      .set("strokeOpacity", tool.defaultStrokeTransparency)
      .set("strokeWidth", tool.strokeLabelWidth)
      .set("underline", tool.defaultUnderlineStyle)
      .set("alignment", tool.currentTextAligment)
      .set("fontName", tool.defaultFontName)
      .set("wheelFont", c.fontWheel->selectedFaceName())
      .set("stripCell", cell ? Json(static_cast<double>(*cell)) : Json())
      .set("stepper", c.stepper->value())
      .set("size", c.sizeSlider->value())
      .set("offset", Json::numbers({c.offsetXSlider->value(), c.offsetYSlider->value()}));
  return entry;
}

const char* deleteButtonStateName(DeleteButtonState state) {
  switch (state) {
    case DeleteButtonState::Hidden: return "hidden";
    case DeleteButtonState::SlidingIn: return "slidingIn";
    case DeleteButtonState::Visible: return "visible";
    case DeleteButtonState::SlidingOut: return "slidingOut";
  }
  return "hidden";
}

Json hudJson(const std::optional<HudMessage>& message, IdAliases& aliases) {
  if (!message) return Json();
  // Indexed by the kind's underlying value, so this list must follow the order of the kind's
  // enumerators.
  static const char* kKinds[] = {"busy", "success", "error", "text", "picture"};
  Json shown = Json::object();
  shown.set("kind", kKinds[static_cast<int>(message->kind)]).set("text", aliases.apply(message->text));
  return shown;
}

Json pickerJson(const AppRoot& root, const RecordingImagePicker* picker) {
  // A camera picker showing its capture screen reads "camera", even when the recording picker
  // shows nothing.
  if (root.cameraPicker() && root.cameraPicker()->captureScreen()) return Json("camera");
  if (!picker || !picker->visible()) return Json();
  return Json(picker->visible()->source == PickerSource::Camera ? "camera" : "photoLibrary");
}

// The export state, only while a custom size is set or its dialog is up, so that the dumps of
// scripts that never export stay as they were.
std::optional<Json> exportJson(const ExportTools* tools) {
  const auto* tool = dynamic_cast<const ExportTool*>(tools);
  // Omitted unless the tool is an `ExportTool` with a custom size other than 0 x 0 or with its
  // width field up.
  if (!tool || (tool->customWidth() == 0 && tool->customHeight() == 0 && !tool->widthField())) return std::nullopt;
  Json state = Json::object();
  state.set("customSize", Json::numbers({double(tool->customWidth()), double(tool->customHeight())}));
  // The field texts need both fields; otherwise "fields" is null.
  const bool dialog = tool->widthField() && tool->heightField();
  state.set("fields", dialog ? Json::strings({tool->widthField()->text, tool->heightField()->text}) : Json());
  return state;
}

// The drawing tools, while the Vector tab is open or once another tool than the starting pen is
// chosen, so dumps of editors that never drew stay as they were.
std::optional<Json> drawingJson(const DrawingTools* tools, const LayerStack& stack) {
  if (!tools) return std::nullopt;
  const DrawingToolsState s = tools->state();
  // The starting state is shape mode with shape kind 0. Outside the Vector tab, that state adds
  // nothing.
  if (stack.activeTabName != "Vector" && s.mode == DrawingMode::Shape && s.shapeKind == 0) return std::nullopt;
  Json state = Json::object();
  state.set("mode", s.mode == DrawingMode::Shape ? "shape" : "stampBrush")
      .set("shapeKind", s.shapeKind)
      .set("drawingTool", s.drawingTool)
      .set("lineWidth", static_cast<double>(s.lineWidth))
      .set("transparency", static_cast<double>(s.transparency))
      .set("primaryColor", stringFromColor(s.primaryColor))
      .set("overlayLineWidth", s.overlayLineWidth)
      .set("overlayOpacity", s.overlayOpacity)
      .set("stampName", s.stampName)
      .set("onCanvas", s.overlayShown || s.brushAttached);
  return state;
}

std::string openPanel(const MVDrawingViewController& editor) {
  // The save menu and the text panel share the right-hand flag; the tab tells them apart.
  if (editor.isRightTabsShowing) {
    const std::string& tab = editor.layerStack().activeTabName;
    // Text tab gives "text", Vector gives "drawing", and any other tab means the save menu.
    return tab == "Text" ? "text" : tab == "Vector" ? "drawing" : "saveMenu";
  }
  if (editor.isChildViewShowing) return "picker";
  // Empty when no panel is open.
  return "";
}

}  // namespace

std::string IdAliases::apply(const std::string& text) {
  // Disabled, or too short to hold a UUID: the text comes back as it is.
  if (!enabled_ || text.size() < kUuidLength) return text;
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    // Each position is tested for a canonical UUID. A match is replaced whole and skipped past;
    // any other character is copied as it is.
    if (i + kUuidLength <= text.size() && isCanonicalUuid(std::string_view(text).substr(i, kUuidLength))) {
      const std::string id = text.substr(i, kUuidLength);
      auto [it, added] = aliases_.emplace(id, "");
      // The new entry is already counted, so the first UUID seen becomes "#1" and the next
      // different one "#2". A UUID seen again reuses its alias.
      if (added) it->second = "#" + std::to_string(aliases_.size());
      out += it->second;
      i += kUuidLength;
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string IdAliases::resolve(const std::string& text) const {
  // A linear search for the alias. Text that is no alias, such as a real identifier, comes back
  // unchanged.
  for (const auto& [id, alias] : aliases_)
    if (alias == text) return id;
  return text;
}

Json dumpEditor(AppRoot& stage, IdAliases& aliases, const RecordingImagePicker* picker) {
  Json state = Json::object();
  MVDrawingViewController* editor = stage.editor();
  // An editor that is torn down counts as closed.
  const bool open = editor && !editor->isTornDown();
  state.set("editor", open ? "open" : "closed");
  if (open) {
    const LayerStack& stack = editor->layerStack();
    state.set("drawingID", aliases.apply(editor->drawingID))
        .set("isNewDrawing", editor->isNewDrawing)
        .set("didUserMakeChanges", stack.didUserMakeChanges)
        .set("activeTabName", stack.activeTabName)
        .set("openPanel", openPanel(*editor))
        .set("activeLayerIndex", stack.activeLayerIndex);
    Json layers = Json::array();
    for (const auto& layer : stack.layers) {
      Json entry = Json::object();
      entry.set("layerID", aliases.apply(layer->layerID))
          .set("layerName", layer->layerName)
          .set("visible", layer->visible)
          .set("transparency", static_cast<int>(layer->transparency))
          .set("hasPicture", layer->hasPicture());
      // Geometry is added only for layers that have an image view.
      if (const auto& view = layer->imageView) {
        entry.set("onCanvas", view->superview() != nullptr)
            .set("center", point(view->center()))
            .set("bounds", rect(view->bounds()))
            .set("transform", transform(view->transform()))
            .set("frame", rect(view->frame()));
      }
      layers.push(std::move(entry));
    }
    state.set("layers", std::move(layers));
    Json labels = Json::array();
    for (const auto& label : stack.labels)
      if (label) labels.push(labelJson(*label));
    state.set("labels", std::move(labels));
    // Only while the Text tab is open, so the other tabs' dumps stay as they were.
    if (auto* tool = dynamic_cast<const TextTool*>(editor->textTool()); tool && stack.activeTabName == "Text")
      state.set("textTool", textToolJson(*tool));
    UndoManager& undo = editor->undoManager();
    state.set("canUndo", undo.canUndo())
        .set("canRedo", undo.canRedo())
        .set("undoButtonEnabled", editor->undoButton->isEnabled())
        .set("redoButtonEnabled", editor->redoButton->isEnabled());
    Json border = Json::object();
    border.set("visible", editor->isBorderVisible())
        .set("frame", rect(editor->resizingBorderView->frame()))
        .set("buttons", editor->isBorderVisible() && !editor->resizeOkButton->isHidden());
    state.set("border", std::move(border));
    state.set("zoomScale", editor->zoomScale())
        .set("minimumZoomScale", editor->minimumZoomScale)
        .set("maximumZoomScale", editor->maximumZoomScale);
    Json canvas = Json::object();
    // "pixels" is the project's size; "size" is the layer container's bounds.
    canvas.set("pixels", size(editor->projectSize()))
        .set("size", size(editor->layerContainerView->bounds().size))
        .set("frameOnScreen", rect(editor->canvasFrameOnScreen()))
        .set("backgroundColor", colorText(editor->layerContainerViewMain->backgroundColor()));
    state.set("canvas", std::move(canvas));
    state.set("workspaceColor", colorText(editor->workspaceColor()));
    if (std::optional<Json> exports = exportJson(editor->exportTools())) state.set("export", std::move(*exports));
    // `addShareRing` adds its own part to the state.
    addShareRing(state, editor->shareTools());
    if (std::optional<Json> drawing = drawingJson(editor->drawingTools(), stack)) state.set("drawing", std::move(*drawing));
    // Only while a first-run guide is on screen, so dumps without one stay as they were.
    if (const FirstRunGuides* guides = editor->firstRunGuides(); guides && !guides->onScreen().empty())
      state.set("guide", guides->onScreen());
  }
  // These keys are written whether the editor is open or closed.
  state.set("isStartedEditing", stage.defaults().boolForKey(EditorDefaults::kIsStartedEditing))
      .set("alert", alertJson(stage.alerts().visible(), aliases))
      .set("hud", hudJson(stage.hud().current(), aliases))
      .set("picker", pickerJson(stage, picker));
  Json calls = Json::array();
  // The calls are listed in the order the stage kept them.
  for (const auto& call : stage.galleryCalls()) calls.push(Json(call));
  state.set("gallery", std::move(calls));
  return state;
}

Json dumpGallery(AppRoot& root, IdAliases& aliases, const RecordingMailComposer* mail, const RecordingUrlOpener* urls) {
  Json state = Json::object();
  MVDrawingsViewController* gallery = root.gallery();
  MVDrawingViewController* editor = root.editor();
  const bool editorOpen = editor && !editor->isTornDown();
  // "none" without a gallery. "covered" when one exists but is not the visible one.
  state.set("gallery", !gallery ? "none" : root.visibleGallery() ? "visible" : "covered")
      .set("layout", root.layoutName())
      .set("editor", editorOpen ? "open" : "closed");
  if (gallery) {
    Gyrandel& carousel = gallery->carousel();
    Json items = Json::array();
    for (int index = 0; index < carousel.numberOfItems(); ++index) {
      Json item = Json::object();
      item.set("index", index);
      // Item 0 is no project, so its project is null. Item n shows `drawings[n - 1]`, and items
      // beyond the drawings list carry only their index.
      if (index == 0) {
        item.set("project", Json());
      } else if (index - 1 < static_cast<int>(gallery->drawings.size())) {
        const auto& folder = gallery->drawings[index - 1];
        Size pixels = projectPixelSize(folder);
        item.set("project", aliases.apply(folder.filename().string()))
            .set("title", titleOf(folder))
            .set("flat", pixels.width > 0 ? Json::numbers({pixels.width, pixels.height}) : Json());
      }
      items.push(std::move(item));
    }
    state.set("items", std::move(items))
        .set("currentItem", carousel.currentItemIndex())
        .set("scrollOffset", carousel.scrollOffset())
        .set("contentYPoint", carousel.contentYPoint())
        .set("deleteButton", deleteButtonStateName(carousel.deleteButtonState()))
        .set("swipeHint", carousel.isSwipeInfoVisible());
    Json preview;
    // The preview appears only while the custom animation view sits in a superview.
    if (gallery->customAnimationView && gallery->customAnimationView->superview()) {
      const auto& view = gallery->customAnimationView;
      preview = Json::object();
      preview.set("center", point(view->center())).set("size", size(view->bounds().size));
    }
    state.set("preview", std::move(preview))
        .set("projectSize", Json::numbers({double(gallery->projectWidthValue), double(gallery->projectHeightValue)}))
        .set("customSize", Json::numbers({double(gallery->customWidth), double(gallery->customHeight)}))
        .set("defaultSize", Json::numbers({double(gallery->defaultProjectSizeWidth), double(gallery->defaultProjectSizeHeight)}))
        .set("itemToShare", gallery->itemToShare)
        .set("backgroundAnimation", gallery->bgAnimationView && gallery->bgAnimationView->isAnimationPlaying());
    addShareRing(state, &gallery->shareTools());
  }
  const UserDefaults& defaults = root.defaults();
  // Here the alert includes its text fields.
  state.set("alert", alertJson(root.alerts().visible(), aliases, true))
      .set("hud", hudJson(root.hud().current(), aliases))
      .set("ShowSwipeInfoOnce", defaults.boolForKey(Gyrandel::kShowSwipeInfoOnce))
      .set("rateValueCounter", static_cast<int>(defaults.integerForKey(AppDefaults::kRateValueCounter)))
      .set("isStartedEditing", defaults.boolForKey(EditorDefaults::kIsStartedEditing));
  Json mailJson;
  if (mail && mail->visible()) {
    mailJson = Json::object();
    mailJson.set("recipients", Json::strings(mail->visible()->recipients))
        .set("subject", mail->visible()->subject)
        .set("body", mail->visible()->body);
  }
  state.set("mail", std::move(mailJson));
  // "urls" is an empty list when there is no opener, while "mail" is null when none is shown.
  state.set("urls", urls ? Json::strings(urls->requested()) : Json::array());
  Json calls = Json::array();
  for (const auto& call : root.galleryCalls()) calls.push(Json(call));
  // The root's gallery calls are written again, under "editorResults".
  state.set("editorResults", std::move(calls));
  return state;
}

Json dumpProjects(IdAliases& aliases) {
  namespace fs = std::filesystem;
  struct Entry {
    std::string name;
    Json json;
  };
  std::vector<Entry> entries;
  std::error_code error;
  // Listing errors end the loop quietly. A missing drawings folder gives an empty list, and an
  // unreadable project folder gives an empty file list.
  for (const auto& folder : fs::directory_iterator(drawingsDirectory(), error)) {
    const std::string name = aliases.apply(folder.path().filename().string());
    Json project = Json::object();
    project.set("folder", name);
    std::vector<std::string> files;
    std::error_code inner;
    for (const auto& file : fs::directory_iterator(folder.path(), inner))
      files.push_back(aliases.apply(file.path().filename().string()));
    // Names are aliased before sorting, so the order follows the text the dump shows.
    std::sort(files.begin(), files.end());
    project.set("files", Json::strings(files));
    // Only the picture header is read. "flat" is null when flat.png is missing or unreadable.
    Result<PixelRect> flat = Image::probeFile(folder.path() / ProjectFile::kFlat);
    project.set("flat", flat ? Json::numbers({double(flat->width), double(flat->height)}) : Json());
    entries.push_back({name, std::move(project)});
  }
  // Directory order is unspecified, so projects are sorted by their shown name.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  Json list = Json::array();
  for (auto& entry : entries) list.push(std::move(entry.json));
  Json out = Json::object();
  out.set("projects", std::move(list));
  return out;
}

}  // namespace quorlith::cli
