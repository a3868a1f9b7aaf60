#pragma once
// Stand-ins for what the editor and the text subsystem give the layer stack: a host that records
// the calls the stack makes, and a plain label that keeps its state in fields and logs its
// setters (with "+" when it is on a canvas at the time, "-" when not).
//
//   RecordingHost host;  CanvasFixture canvas(host);  canvas.stack.addNewLayer();
//   EXPECT_EQ(host.count("setUpResizingStrokeBorder"), 1);

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/layer_stack.h"
#include "core/sticker_label.h"

namespace quorlith::testing {

// The calls vector holds callback names in the order the stack made the calls; tap recognisers go
// only to tapTargets, never to calls.
class RecordingHost : public LayerStackHost {
 public:
  struct Move {
    Point newCenter;
    std::shared_ptr<View> view;
    Point undoCenter;
  };
  std::vector<std::string> calls;
  std::vector<Move> moves;
  // Raw pointers: this host does not keep these views alive, so only read them while the stack
  // still holds the views.
  std::vector<const View*> tapTargets;

  void setUpResizingStrokeBorder() override { calls.push_back("setUpResizingStrokeBorder"); }
  void hideResizeBorder() override { calls.push_back("hideResizeBorder"); }
  void updateStrokeBorder() override { calls.push_back("updateStrokeBorder"); }
  void attachLayerTapRecognizer(View& view) override { tapTargets.push_back(&view); }
  // Besides recording the move, it applies it, so a test sees the view already at newCenter
  // afterwards; undoCenter is only stored.
  void setTranslate(Point newCenter, const std::shared_ptr<View>& view, Point undoCenter) override {
    calls.push_back("setTranslate");
    moves.push_back({newCenter, view, undoCenter});
    view->setCenter(newCenter);
  }
  void prepareCanvasForFlattening() override { calls.push_back("prepareCanvasForFlattening"); }

  // Counts exact whole-name matches, for example 0 for a callback never made.
  long count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }
};

class StandInLabel : public StickerLabelBase {
 public:
  using StickerLabelBase::StickerLabelBase;
  // One entry per setter call, in order: setText before the label is on a canvas logs "setText-",
  // and after it logs "setText+".
  std::vector<std::string> log;

  std::string text() const override { return text_; }
  void setText(const std::string& v) override { note("setText"); text_ = v; }
  std::string fontName() const override { return fontName_; }
  void setFontName(const std::string& v) override { note("setFontName"); fontName_ = v; }
  double fontSize() const override { return fontSize_; }
  void setFontSize(double v) override { note("setFontSize"); fontSize_ = v; }
  Font font() const override { return font_; }
  void setFont(const Font& v) override { note("setFont"); font_ = v; }
  std::optional<Shadow> textShadow() const override { return textShadow_; }
  void setTextShadow(const std::optional<Shadow>& v) override { note("setTextShadow"); textShadow_ = v; }
  double textViewAlpha() const override { return textViewAlpha_; }
  void setTextViewAlpha(double v) override { note("setTextViewAlpha"); textViewAlpha_ = v; }
  std::optional<Color> textColor() const override { return textColor_; }
  void setTextColor(const Color& v) override { note("setTextColor"); textColor_ = v; }
  std::optional<Color> strokeColor() const override { return strokeColor_; }
  void setStrokeColor(const Color& v) override { note("setStrokeColor"); strokeColor_ = v; }
  double strokeWidth() const override { return strokeWidth_; }
  void setStrokeWidth(double v) override { note("setStrokeWidth"); strokeWidth_ = v; }
  int underlineStyle() const override { return underline_; }
  void setUnderlineStyle(int v) override { note("setUnderlineStyle"); underline_ = v; }
  int textAlignment() const override { return alignment_; }
  void setTextAlignment(int v) override { note("setTextAlignment"); alignment_ = v; }
  Rect textViewBounds() const override { return textViewBounds_; }
  void setTextViewBounds(const Rect& v) override { note("setTextViewBounds"); textViewBounds_ = v; }
  void setShowsContentShadow(bool on) override { note("setShowsContentShadow"); contentShadow_ = on; }
  void endEditing() override { note("endEditing"); }

 private:
  void note(const char* call) { log.push_back(std::string(call) + (superview() ? "+" : "-")); }

  // Getters return these defaults until a setter runs: font size 20, stroke width 5, full text
  // alpha, and no text or stroke colour.
  std::string text_ = "New Text";
  std::string fontName_ = "HelveticaNeue";
  double fontSize_ = 20;
  Font font_{"HelveticaNeue", 20};
  std::optional<Shadow> textShadow_;
  double textViewAlpha_ = 1;
  std::optional<Color> textColor_;
  std::optional<Color> strokeColor_;
  double strokeWidth_ = 5;
  int underline_ = 0;
  int alignment_ = 0;
  Rect textViewBounds_;
  bool contentShadow_ = true;
};

class StandInLabelFactory : public StickerLabelFactory {
 public:
  // Each label is shared with the stack, so tests can reach labels the stack created itself, in
  // creation order.
  std::vector<std::shared_ptr<StandInLabel>> made;
  std::shared_ptr<StickerLabelBase> makeStickerLabel(const Rect& frame) override {
    made.push_back(std::make_shared<StandInLabel>(frame));
    return made.back();
  }
};

// A canvas of `size` points at `scale`, with its stack, host and queue.
struct CanvasFixture {
  // Defaults to a 540 × 540 point canvas at scale 2.
  explicit CanvasFixture(Size size = {540, 540}, double scale = 2)
      : main(std::make_shared<View>(Rect{{0, 0}, size})),
        container(std::make_shared<View>(Rect{{0, 0}, size})),
        stack(main, container, scale, queue, host) {
    container->setClipsToBounds(true);
    main->addSubview(container);
    // Set after the stack is built, so the stack's constructor runs with whatever factory it had
    // before this assignment.
    stack.labelFactory = &labels;
  }

  // Declaration order matters: queue, host, main and container are built before the stack that
  // receives them, and the stack is destroyed first.
  MainQueue queue;
  RecordingHost host;
  StandInLabelFactory labels;
  std::shared_ptr<View> main;
  std::shared_ptr<View> container;
  LayerStack stack;
};

}  // namespace quorlith::testing
