#pragma once
// The editor's button pictures, drawn at run time from paths so that no artwork has to ship:
// white line icons on transparency, square, at the screen's scale. Buttons tint them.
//
//   button->setImage(editorIcon(EditorIcon::Undo, 28, screen.scale));
//   view->setBackgroundPattern(checkerboardTile(screen.scale));

#include "platform/image/image.h"

namespace quorlith {

enum class EditorIcon {
  Wallpaper, Brand, Vector, Text, Save,
  Undo, Redo, ZoomIn, ZoomOut,
  SendBack, Ok, Delete, SendFront,
  Effects, WorkspaceColor,
  Exit, Share, Print, Mail,
  Photo, BackgroundColor, Transparent, Close,
};

// `side` in points.
Image editorIcon(EditorIcon icon, double side, double scale);

// A toolbar or save-menu button's picture: the whole button of `size`, with the icon centred in
// its upper half (the caption goes under it). Drawn again when the button changes size.
Image captionedButtonPicture(Size size, EditorIcon icon, double scale);
// The same with a picture of its own (a tab's picture from the resources) in the icon's square.
Image captionedButtonPicture(Size size, const Image& icon, double scale);

// "transparent-checkerboard.png": one tile of the grey and white squares shown behind the
// transparent parts of the canvas, repeated by the view that shows it.
Image checkerboardTile(double scale);

}  // namespace quorlith
