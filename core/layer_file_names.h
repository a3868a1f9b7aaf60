#pragma once
// LayerFileNames: the file names of one project folder, handed out layer by layer so that no two
// layers ever read or write the same file. Each layer owns the three names made from its
// identifier whether or not it uses them today: its state record "<id>", its picture "<id>.jpg"
// (wallpapers) or "<id>.png", and its label record "<id>Label". The project's own files are taken
// from the start. Without this a layer "flat" would write its picture over "flat.png", and a layer
// "X.png" beside a layer "X" would keep its state record in X's picture file.
//
//   LayerFileNames names;
//   if (std::optional<std::string> taken = names.claim(layer)) notes.push_back("\"" + *taken + "\" is taken");

#include <array>
#include <optional>
#include <set>
#include <string>

#include "core/drawing_layer.h"

namespace quorlith {

class LayerFileNames {
 public:
  LayerFileNames();

  // The state record, the picture and the label record of the layer, in that order.
  static std::array<std::string, 3> namesOf(const MVDrawingLayer& layer);

  // Takes all of the layer's names and returns nothing, or, when one of them is already taken,
  // takes none and returns that one.
  std::optional<std::string> claim(const MVDrawingLayer& layer);

 private:
  std::set<std::string> taken_;
};

}  // namespace quorlith
