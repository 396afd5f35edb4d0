#pragma once

// main() for a Google Benchmark of Qt widgets: the offscreen platform unless
// the caller chose one; atExit runs before the application object goes, for
// the widgets the benchmarks kept.

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>

inline int runQtBenchmarks(int argc, char **argv, const std::function<void()> &atExit = {})
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (atExit)
        atExit();
    return 0;
}
