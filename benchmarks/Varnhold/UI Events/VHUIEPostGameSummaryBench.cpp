// Opening the post-game summary's graphs (8 players x 30 statistics x 2,000 points: every series
// made, titled, pruned and stored, the population graph combined and the summary's own graphs
// filled) against copying the same points into plain arrays; the ratio is the graphs' own cost.
#include <benchmark/benchmark.h>

#include <vector>

#include "VHStatisticsHistory.h"
#include "VHUIEPostGameSummary.h"
#include "VHUIPGSLineGraph.h"

namespace {

constexpr long kPlayers = 8;
constexpr long kPoints = 2000;

// Every statistic of every player rises by the player's number once per second, with a second
// value at every other time (as the history keeps a change and a correction in one tick).
const VHStatisticsHistory& History()
{
    static const VHStatisticsHistory sHistory = [] {
        VHStatisticsHistory history;
        history.mRecords.resize(kPlayers + 1);
        for (long p = 1; p <= kPlayers; ++p) {
            VHStatisticsRecord& record = history.mRecords[static_cast<size_t>(p)];
            record.mTimeOut = kPoints * 1000;
            for (unsigned long id = 1; id <= kVHPGSStatisticCount; ++id) {
                VHStatisticsSeries& series = record.mStatistics.mSeries[id];
                series.mPoints.clear();
                for (long s = 0; s < kPoints; ++s)
                    series.mPoints.push_back({p * s, (s - s % 2) * 1000});
                series.mMaximum = p * (kPoints - 1);
            }
        }
        return history;
    }();
    return sHistory;
}

void BM_OpenSummaryGraphs(benchmark::State& state)
{
    const VHStatisticsHistory& history = History();
    for (auto _ : state) {
        VHUIPGSLineGraph graph(0, GERectangle::FromEdges(0, 0, 600, 400), nullptr, 0, 1);
        VHPGSFormManager manager;
        VHPGSBuildGraphs(history, 0, 7, graph, manager);
        benchmark::DoNotOptimize(graph.GetGraphAt(kVHPGSTotalPopulation).GetMaxY());
    }
    state.SetItemsProcessed(state.iterations() * kPlayers * kVHPGSStatisticCount * kPoints);
}
BENCHMARK(BM_OpenSummaryGraphs)->Unit(benchmark::kMillisecond);

void BM_CopyPointsBaseline(benchmark::State& state)
{
    const VHStatisticsHistory& history = History();
    for (auto _ : state) {
        std::vector<std::vector<long>> xs;
        std::vector<std::vector<long>> ys;
        for (size_t p = 1; p < history.mRecords.size(); ++p)
            for (unsigned long id = 1; id <= kVHPGSStatisticCount; ++id) {
                const std::vector<VHStatisticsPoint>& points =
                    history.mRecords[p].mStatistics.GetSeries(id).mPoints;
                std::vector<long> x(points.size());
                std::vector<long> y(points.size());
                for (size_t i = 0; i < points.size(); ++i) {
                    x[i] = static_cast<long>(points[i].mTime);
                    y[i] = static_cast<long>(points[i].mValue);
                }
                xs.push_back(std::move(x));
                ys.push_back(std::move(y));
            }
        benchmark::DoNotOptimize(xs.data());
        benchmark::DoNotOptimize(ys.data());
    }
    state.SetItemsProcessed(state.iterations() * kPlayers * kVHPGSStatisticCount * kPoints);
}
BENCHMARK(BM_CopyPointsBaseline)->Unit(benchmark::kMillisecond);

} // namespace
