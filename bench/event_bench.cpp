// The event window at the largest event a tournament report can hold (9,999
// players, 11 rounds): sorting by each column, and a K edit recomputed and
// repainted. Runs on the offscreen platform unless another is chosen; the
// window is laid out and painted before each measured action, as a user's
// would be.

#include "bench/qt_benchmark_main.h"
#include "event_ui/event_norms.h"
#include "event_ui/event_sort_filter_model.h"
#include "event_ui/event_table_model.h"
#include "event_ui/event_window.h"
#include "trf/tournament_report.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace xadrelo::ui;

namespace {

std::string bigEvent()
{
    // The same file make_event writes for 9,999 players and 11 rounds.
    const char *path = std::getenv("XADRELO_BENCH_EVENT");
    if (path == nullptr) {
        std::fputs("XADRELO_BENCH_EVENT must name a file made by make_event 9999 11\n", stderr);
        std::exit(2);
    }
    std::FILE *file = std::fopen(path, "rb");
    std::string bytes;
    char buffer[1 << 16];
    for (std::size_t got; file != nullptr && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, got);
    if (file != nullptr)
        std::fclose(file);
    return bytes;
}

// Made at the first benchmark, gone before the application is.
std::unique_ptr<EventWindow> theWindow;

EventWindow &window()
{
    if (!theWindow) {
        theWindow = std::make_unique<EventWindow>(xadrelo::trf::readTournamentReport(bigEvent()), "bench.trf");
        theWindow->show();
        (void)QTest::qWaitForWindowExposed(theWindow.get());
        QApplication::processEvents();
    }
    return *theWindow;
}

void settle()
{
    QApplication::processEvents();
    window().playerTable()->viewport()->repaint();
}

// Sorting by one column, then by another, each with the repaint that shows it.
void BM_SortColumn(benchmark::State &state)
{
    EventWindow &w = window();
    const int column = static_cast<int>(state.range(0));
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        state.PauseTiming();
        w.playerTable()->sortByColumn(column == 0 ? 1 : 0, Qt::AscendingOrder);
        settle();
        state.ResumeTiming();
        w.playerTable()->sortByColumn(column, order);
        w.playerTable()->viewport()->repaint();
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
    state.SetLabel(std::string(xadrelo::event::titlesOf(xadrelo::event::kWindowColumns[column]).file));
}
BENCHMARK(BM_SortColumn)
    ->DenseRange(0, static_cast<int>(xadrelo::event::kWindowColumns.size()) - 1)
    ->Unit(benchmark::kMillisecond);

// A new K for one player, sorted by FIDE's new rating so that the row moves:
// the recalculation, the model's signal, the proxy's re-sort and the repaint.
void BM_EditK(benchmark::State &state)
{
    EventWindow &w = window();
    w.playerTable()->sortByColumn(w.tableModel().columnOf(xadrelo::event::ReportColumn::FideNewRating),
                                  Qt::DescendingOrder);
    settle();
    EventTableModel &model = w.tableModel();
    const QModelIndex k = model.index(100, model.columnOf(xadrelo::event::ReportColumn::FideK));
    int value = 10;
    for (auto _ : state) {
        model.setData(k, value);
        w.playerTable()->viewport()->repaint();
        value = value == 10 ? 40 : 10;
    }
}
BENCHMARK(BM_EditK)->Unit(benchmark::kMicrosecond);

// K for everyone: every player's FIDE figures again.
void BM_EveryoneK(benchmark::State &state)
{
    EventWindow &w = window();
    settle();
    int value = 10;
    for (auto _ : state) {
        w.tableModel().setEveryoneK(value);
        w.playerTable()->viewport()->repaint();
        value = value == 10 ? 40 : 10;
    }
}
BENCHMARK(BM_EveryoneK)->Unit(benchmark::kMillisecond);

// The name filter narrowing 9,999 players as a letter is typed.
void BM_Filter(benchmark::State &state)
{
    EventWindow &w = window();
    settle();
    bool narrow = true;
    for (auto _ : state) {
        w.viewModel().setNameFilter(narrow ? QStringLiteral("sou") : QString());
        w.playerTable()->viewport()->repaint();
        narrow = !narrow;
    }
}
BENCHMARK(BM_Filter)->Unit(benchmark::kMillisecond);

// The report written whole, in each format.
void BM_Export(benchmark::State &state)
{
    EventWindow &w = window();
    static const char *const kSuffixes[] = {"csv", "xlsx", "pdf"};
    const char *suffix = kSuffixes[state.range(0)];
    const QString path = QDir::temp().filePath(QStringLiteral("xadrelo-bench.") + QLatin1String(suffix));
    for (auto _ : state)
        w.exportTo(path);
    if (std::getenv("XADRELO_BENCH_KEEP") == nullptr)
        QFile::remove(path);
    state.SetLabel(suffix);
}
BENCHMARK(BM_Export)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

// The title norms of every player counted again (another exemption, another
// list): recount() on the window's thread (the ratings copied, the thread
// started), then the event loop turning until the column is filled. Counters:
// "start" the window's own share, "longest turn" the longest the window went
// without turning its event loop meanwhile (what a user would feel as a
// freeze). Argument 1 lifts the federation criteria (1.4.3c), so that the
// search runs on for everyone, as bench/norms.sh does.
void BM_NormsCount(benchmark::State &state)
{
    EventWindow &w = window();
    settle();
    auto *exemption = w.findChild<QComboBox *>(QStringLiteral("NormExemption"));
    exemption->blockSignals(true);
    exemption->setCurrentIndex(state.range(0) == 0 ? 0 : 3);
    exemption->blockSignals(false);
    double start = 0, longest = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        w.norms().recount();
        start += static_cast<double>(clock.nsecsElapsed()) / 1e6;
        qint64 last = clock.nsecsElapsed(), worst = 0;
        while (!w.norms().counted()) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            const qint64 now = clock.nsecsElapsed();
            worst = std::max(worst, now - last);
            last = now;
        }
        longest = std::max(longest, static_cast<double>(worst) / 1e6);
    }
    state.counters["start ms"] = start / static_cast<double>(state.iterations());
    state.counters["longest turn ms"] = longest;
    state.SetLabel(state.range(0) == 0 ? "sem isenção" : "1.4.3c");
}
BENCHMARK(BM_NormsCount)->DenseRange(0, 1)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runQtBenchmarks(argc, argv, [] { theWindow.reset(); });
}
