#include "resources/tools/premade/premade_text.h"

#include <algorithm>
#include <cstdio>

#include "core/label_state.h"
#include "platform/text/font_book.h"
#include "platform/text/text_layout.h"
#include "text/sticker_label_view.h"

namespace quorlith {
namespace {

// How far fitted words may reach past their box, in points: the size search stops at a size
// that need not fit, and a sliver of a letter's side bearing is no overflow.
constexpr double kOverflowAllowance = 0.5;

// The size of the words as the label draws them, on their own lines.
Size measuredWords(const StickerLabelView& label) {
  return engineTextMeasure()(label.labelTextView().attributedText(), kUnboundedWidth);
}

// The label's fitting picks the size at which the words fill the box's height when wrapped at its
// width; lines the label then lays out unwrapped can come out wider, so the size shrinks until
// the words sit inside the box both ways.
void fitIntoBox(StickerLabelView& label, Size box) {
  // The fitting measures the box narrower by the text view's inset and padding, which the
  // label's width fit adds back around the words.
  label.fitFontSizeToRect(Rect::make(0, 0, box.width + kFitWidthAllowance, box.height));
  for (int attempt = 0; attempt < 8; ++attempt) {
    const Size words = measuredWords(label);
    const double spill = std::max(words.width / box.width, words.height / box.height);
    if (spill <= 1) break;
    label.setFontSize(label.fontSize() / spill * 0.995);
  }
  label.fitWidthToContent();
}

// Where the label's centre goes so that its words, not the label, are centred on `place`: a
// label keeps more room below its text than above, and a short line sits at the top of a label
// of the smallest height.
Point labelCentreFor(const StickerLabelView& label, Point place, double turn) {
  const Rect inner = label.labelTextView().frame();
  const Size words = measuredWords(label);
  const Point wordsCentre{inner.midX(), inner.origin.y + words.height / 2};
  const Point shift{label.bounds().midX() - wordsCentre.x, label.bounds().midY() - wordsCentre.y};
  const Point turned = AffineTransform::rotation(turn).apply(shift);
  return {place.x + turned.x, place.y + turned.y};
}

// A label holding the words in their face, colours and shadows, fitted into `box` (in points).
std::shared_ptr<StickerLabelView> styledLabel(const PremadeText& text, const Rect& box, double scale) {
  auto label = std::static_pointer_cast<StickerLabelView>(stickerLabelViewFactory().makeStickerLabel(box));
  label->setText(text.words);
  label->setFontName(text.face);
  label->setTextColor(text.fill);
  if (text.outline) {
    label->setStrokeColor(*text.outline);
    label->setStrokeWidth(text.outlineWidth);
  }
  if (text.textShadow) {
    const Shadow& s = *text.textShadow;
    label->setTextShadow(Shadow{{s.offset.width / scale, s.offset.height / scale}, s.blurRadius / scale, s.color});
  }
  label->setTextAlignment(1);  // centred lines
  fitIntoBox(*label, box.size);
  if (text.dropShadow) {
    LayerShadow s = *text.dropShadow;
    s.offset = {s.offset.width / scale, s.offset.height / scale};
    s.radius /= scale;
    label->setShadow(s);
  } else {
    label->setShowsContentShadow(false);
  }
  return label;
}

}  // namespace

Result<void> addPremadeText(LayerStack& stack, const PremadeText& text, double scale, const std::string& layerID) {
  if (!FontBook::hasFace(text.face)) std::fprintf(stderr, "warning: no installed face for \"%s\"\n", text.face.c_str());
  const Rect box{{text.box.origin.x / scale, text.box.origin.y / scale},
                 {text.box.size.width / scale, text.box.size.height / scale}};
  auto label = styledLabel(text, box, scale);
  stack.addTextLayer(label);
  auto layer = stack.activeLayer();
  layer->layerID = layerID;
  label->setTransform(AffineTransform::rotation(text.turn));
  label->setCenter(labelCentreFor(*label, box.center(), text.turn));
  label->endEditing();
  // Styled once more by the steps that open a project, so that flat.png is drawn from exactly the
  // state a reopened label has (a guard: the label's own fitting keeps its alignment now).
  const LabelStateRecord stored = labelStateOf(*label);
  applyLabelText(*label, stored);
  applyLabelStyleAndGeometry(*label, stored);
  // The text layer's picture view stands where its label stands: that is how the two pair up.
  auto picture = layer->imageView;
  picture->setBounds(label->textViewBounds());
  picture->setCenter(label->center());
  picture->setTransform(label->transform());
  stack.currentlyEditingLabel = nullptr;

  const Size words = measuredWords(*label);
  if (words.width > box.size.width + kOverflowAllowance || words.height > box.size.height + kOverflowAllowance)
    return Error{"\"" + text.words + "\" does not fit its box of " + toString(text.box.size) + " pixels"};
  return {};
}

}  // namespace quorlith
