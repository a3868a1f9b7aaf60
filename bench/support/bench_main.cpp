// Benchmark entry point: painting and fonts need a GUI application (Qt's offscreen platform).
#include <benchmark/benchmark.h>

#ifdef QUORLITH_BENCH_WIDGETS
#include <QApplication>
using BenchApplication = QApplication;  // for benchmarks that open the app's window
#else
#include <QGuiApplication>
using BenchApplication = QGuiApplication;
#endif
#include <cstdlib>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  BenchApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
