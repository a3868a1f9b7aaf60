// Laying out a label's text. Cutting it to the lines it shows: a label read from a project may
// hold a very long text; the cut must cost about what the kept lines cost, not the whole text's
// layout. The floor is the same cut of a short beginning that overflows just as well: the long
// text's figure should stay within a small factor of it, whatever the length. Moving the caret
// through a long text (below) must not lay it out again at each step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/text/text_layout.h"
#include "text/attributed_text_view.h"

namespace quorlith {
namespace {

AttributedString styled(const std::string& text) {
  TextAttributes attributes;
  attributes.font = Font{"Helvetica", 20};
  return AttributedString(text, attributes);
}

// Words, or one run without a break opportunity (the costliest text to break).
std::string sample(int64_t bytes, bool words) {
  if (!words) return std::string(static_cast<size_t>(bytes), 'x');
  std::string text;
  while (static_cast<int64_t>(text.size()) < bytes) text += "lorem ipsum dolor sit amet ";
  text.resize(static_cast<size_t>(bytes));
  return text;
}

double secondsPerCut(const AttributedString& text, double width, size_t lines, int repeats) {
  const auto started = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) benchmark::DoNotOptimize(TextLayout::truncated(text, width, lines));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() / repeats;
}

// Cuts a text of range(0) bytes; "x floor" is its cost over the cut of a short beginning.
void truncateAgainstFloor(benchmark::State& state, bool words, size_t floorBytes, size_t lines) {
  const AttributedString text = styled(sample(state.range(0), words));
  const double floor = secondsPerCut(styled(sample(static_cast<int64_t>(floorBytes), words)), 200, lines, 20);
  double total = 0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(TextLayout::truncated(text, 200, lines));
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
  state.counters["x floor"] = total / static_cast<double>(state.iterations()) / floor;
}

void BM_TruncateWords(benchmark::State& state) { truncateAgainstFloor(state, true, 400, 3); }
BENCHMARK(BM_TruncateWords)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_TruncateUnbroken(benchmark::State& state) { truncateAgainstFloor(state, false, 200, 2); }
BENCHMARK(BM_TruncateUnbroken)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// The caret of a label's text moving through 2000 characters: each query as it was, laying the
// whole text out again, against the text view's caretRectFor, which keeps its layout while the
// text and width stay.
std::shared_ptr<AttributedTextView> longLabelText() {
  auto view = std::make_shared<AttributedTextView>(Rect::make(0, 0, 300, 4000));
  view->setFontName("Helvetica");
  view->setFontSize(20);
  view->setText(sample(2000, true));
  return view;
}

void BM_CaretQueryLayingOutEachTime(benchmark::State& state) {
  const auto view = longLabelText();
  const double padding = view->lineFragmentPadding();
  std::size_t offset = 0;
  for (auto _ : state) {
    TextLayout layout(view->attributedText(), view->bounds().width() - 2 * padding);
    benchmark::DoNotOptimize(layout.caretRect(offset));
    offset = (offset + 37) % 2000;
  }
}
BENCHMARK(BM_CaretQueryLayingOutEachTime)->Unit(benchmark::kMicrosecond);

void BM_CaretQueryKeptLayout(benchmark::State& state) {
  const auto view = longLabelText();
  std::size_t offset = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(view->caretRectFor(offset));
    offset = (offset + 37) % 2000;
  }
}
BENCHMARK(BM_CaretQueryKeptLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorlith
