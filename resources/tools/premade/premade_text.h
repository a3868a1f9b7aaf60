#pragma once
// PremadeText: one line (or a few lines) of words on a premade design, and the step that puts it
// on a canvas as a real text layer, through the same sticker label the text tool makes, so a
// premade project opens with words the user can edit. Everything is given in project pixels and
// turned into points for the screen scale being written.
//
// The words are fitted to their box with the label's own fitting (the size at which they fill
// the box, then the label hugs its text) and centred on it; words that would still spill out of
// their box are an error, so a design never ships with text running off its ribbon.
//
//   Result<void> placed = addPremadeText(stack, {"GRAND OPENING", "BebasNeueBold", box, kNight}, 3, id);

#include <optional>
#include <string>

#include "core/layer_stack.h"
#include "platform/color/color.h"
#include "platform/geometry/geometry.h"
#include "platform/result/result.h"
#include "platform/text/shadow.h"
#include "platform/view/view.h"

namespace quorlith {

struct PremadeText {
  std::string words{};  // lines break at '\n'
  std::string face{};   // the face name the label keeps: an installed name or a phone name
  Rect box{};          // in project pixels: the words fill it as far as they can, centred on it
  Color fill = Color::black();
  std::optional<Color> outline{};  // drawn round the letters when set
  double outlineWidth = 0;       // percent of the point size; negative fills and outlines
  std::optional<Shadow> textShadow{};       // offset and blur in project pixels
  std::optional<LayerShadow> dropShadow{};  // the label's shadow (offset and radius in project pixels); none: no shadow
  double turn = 0;     // radians, clockwise on screen, about the box's centre
};

// A new text layer in front of the stack holding `text`, its layer identifier `layerID`.
Result<void> addPremadeText(LayerStack& stack, const PremadeText& text, double scale, const std::string& layerID);

}  // namespace quorlith
