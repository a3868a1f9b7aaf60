/*
 * Reads a label's state into a LabelStateRecord, writes a record back onto a fresh label in two
 * ordered halves, and trims stored label text to a byte cap without splitting a UTF-8 character.
 */
#include "core/label_state.h"

namespace quorlith {

// The result is a view into `text`'s own storage, so `text` must outlive it. When `text` is over
// the cap, `text[cut]` exists, and the loop backs up past continuation bytes (10xxxxxx) so the cut
// lands on a character's first byte, which `substr` then leaves out. With a cap of 65536 and a
// 3-byte character at bytes 65534 to 65536, bytes 65536 and 65535 are continuations, so the cut
// ends at 65534.
std::string_view labelTextWithinCap(std::string_view text) {
  if (text.size() <= kMaxLabelTextBytes) return text;
  std::size_t cut = kMaxLabelTextBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
  return text.substr(0, cut);
}

// The shadow's four parts are copied out of one LayerShadow into flat fields, and the text colour
// is stored opaque, so two labels differing only in text-colour opacity give equal records.
LabelStateRecord labelStateOf(const StickerLabelBase& label) {
  LabelStateRecord record;
  record.viewTransform = label.transform();
  record.viewCenter = label.center();
  record.viewBounds = label.bounds();
  record.textViewBounds = label.textViewBounds();
  record.text = label.text();
  // A label that never had a fill colour draws black; that is what it reloads as.
  record.textColor = label.textColor().value_or(Color::black()).withAlpha(1);
  record.font = label.font();
  record.textAlignment = label.textAlignment();
  record.fontName = label.fontName();
  record.textShadow = label.textShadow();
  record.textAlpha = label.textViewAlpha();
  record.fontSize = label.fontSize();
  record.strokeColor = label.strokeColor();
  record.strokeSize = label.strokeWidth();
  record.underlineStyle = label.underlineStyle();
  const LayerShadow& shadow = label.shadow();
  record.shadowOffset = shadow.offset;
  record.shadowColor = shadow.color;
  record.shadowOpacity = shadow.opacity;
  record.shadowRadius = shadow.radius;
  return record;
}

// Content shadow and touches go off before the text is set, and editing ends last. The colour is
// made opaque again here, so a record built by hand with a translucent colour still loads opaque.
void applyLabelText(StickerLabelBase& label, const LabelStateRecord& record) {
  label.setShowsContentShadow(false);
  label.setUserInteractionEnabled(false);
  label.setText(record.text);
  label.setFontName(record.fontName);
  label.setTextShadow(record.textShadow);
  label.setTextViewAlpha(record.textAlpha);
  label.setTextColor(record.textColor.withAlpha(1));
  label.endEditing();
}

// One LayerShadow copy is read off the label and pushed back after each field changes, so the
// shadow is reapplied at each step of the fixed order. A record without a stroke colour leaves the
// label's own outline colour. The font goes last, after its size, so it has the final say.
void applyLabelStyleAndGeometry(StickerLabelBase& label, const LabelStateRecord& record) {
  if (record.strokeColor) label.setStrokeColor(*record.strokeColor);
  LayerShadow shadow = label.shadow();
  shadow.offset = record.shadowOffset;
  label.setShadow(shadow);
  shadow.opacity = record.shadowOpacity;
  label.setShadow(shadow);
  shadow.color = record.shadowColor.alpha == 0 ? Color::clear() : record.shadowColor.withAlpha(1);
  label.setShadow(shadow);
  label.setUnderlineStyle(record.underlineStyle);
  label.setStrokeWidth(record.strokeSize);
  shadow.radius = record.shadowRadius;
  label.setShadow(shadow);
  label.setTextAlignment(record.textAlignment);
  label.setBounds(record.viewBounds);
  label.setTransform(record.viewTransform);
  label.setCenter(record.viewCenter);
  label.setTextViewBounds(record.textViewBounds);
  label.setFontSize(record.fontSize);
  label.setFont(record.font);
}

}  // namespace quorlith
