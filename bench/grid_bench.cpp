// The game list's grid at 1,000 and 100,000 entries: time per insert, per
// page of scrolling (repainted), per delete of the first entry, per clear.

#include "ui/game_list.h"
#include "ui/string_grid.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

struct Window {
    QWidget widget;
    StringGrid *grid;
    GameList list;

    Window() : grid(new StringGrid(3, {175, 50, 58}, &widget)), list(*grid)
    {
        widget.resize(340, 300);
        grid->setGeometry(10, 10, 320, 273);
        QObject::connect(grid, &StringGrid::OnSelectCell, grid,
                         [this](StringGrid *, int, int row, bool *) { list.setSelectedRow(row); });
        widget.show();
        list.setTitles();
        QApplication::processEvents();
    }

    void fill(int entries)
    {
        for (int i = grid->RowCount() - 2; i < entries; ++i)
            list.insert(QString::number(i), QStringLiteral("2000"), QStringLiteral("1"));
    }
};

void Insert(benchmark::State &state)
{
    Window w;
    const auto entries = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        w.list.clear();
        state.ResumeTiming();
        w.fill(entries);
    }
    state.SetItemsProcessed(state.iterations() * entries);
    state.counters["per_insert"] = benchmark::Counter(static_cast<double>(state.iterations() * entries),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                         benchmark::Counter::kIs1000);
}

void ScrollPage(benchmark::State &state)
{
    Window w;
    w.fill(static_cast<int>(state.range(0)));
    w.grid->setFocus();
    for (auto _ : state) {
        if (w.grid->currentRow() >= w.grid->RowCount() - 1)
            QTest::keyClick(w.grid, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(w.grid, Qt::Key_PageDown);
        w.grid->viewport()->repaint();
    }
}

void DeleteFirst(benchmark::State &state)
{
    Window w;
    const auto entries = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        w.fill(entries);
        w.list.setSelectedRow(1);
        state.ResumeTiming();
        w.list.deleteSelected();
        QApplication::processEvents();
    }
}

void Clear(benchmark::State &state)
{
    Window w;
    for (auto _ : state) {
        state.PauseTiming();
        w.fill(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        w.list.clear();
        QApplication::processEvents();
    }
}

BENCHMARK(Insert)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollPage)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(DeleteFirst)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Clear)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
