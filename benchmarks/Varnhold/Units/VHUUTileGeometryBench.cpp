// The double-step tile line against a plain Bresenham walk that appends the same number of tiles,
// over the same random lines of length 1 to 60, with and without diagonal steps.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "VHUUTileGeometry.h"

namespace {

struct Line
{
    long x0, y0, x1, y1;
};

// 2^20 lines from a fixed linear congruential sequence: a start in a 256 x 256 square and an end
// 1 to 60 tiles away along the longer axis.
const std::vector<Line>& Lines()
{
    static const std::vector<Line> lines = [] {
        std::vector<Line> made(1u << 20);
        uint32_t state = 12345;
        const auto next = [&state](uint32_t range) {
            state = state * 1664525u + 1013904223u;
            return static_cast<long>((state >> 8) % range);
        };
        for (Line& line : made) {
            line.x0 = next(256);
            line.y0 = next(256);
            const long length = 1 + next(60);
            const long minor = next(static_cast<uint32_t>(length + 1));
            const bool xMajor = next(2) == 0;
            const long sx = next(2) == 0 ? 1 : -1;
            const long sy = next(2) == 0 ? 1 : -1;
            line.x1 = line.x0 + sx * (xMajor ? length : minor);
            line.y1 = line.y0 + sy * (xMajor ? minor : length);
        }
        return made;
    }();
    return lines;
}

// The textbook walk: one decision per tile; without diagonal steps it moves one axis at a time.
void Bresenham(const Line& line, VHTileList& tiles, bool diagonal)
{
    tiles.clear();
    const long dx = line.x1 > line.x0 ? line.x1 - line.x0 : line.x0 - line.x1;
    const long dy = line.y1 > line.y0 ? line.y1 - line.y0 : line.y0 - line.y1;
    tiles.reserve(static_cast<size_t>(dx + dy + 2));
    const long sx = line.x1 > line.x0 ? 1 : -1;
    const long sy = line.y1 > line.y0 ? 1 : -1;
    long x = line.x0;
    long y = line.y0;
    long error = dx - dy;
    tiles.emplace_back(x, y);
    while (x != line.x1 || y != line.y1) {
        const long twice = 2 * error;
        if (diagonal) {
            if (twice > -dy) {
                error -= dy;
                x += sx;
            }
            if (twice < dx) {
                error += dx;
                y += sy;
            }
        } else if (twice > -dy && x != line.x1) {
            error -= dy;
            x += sx;
        } else {
            error += dx;
            y += sy;
        }
        tiles.emplace_back(x, y);
    }
}

void BM_TileLine(benchmark::State& state)
{
    const bool diagonal = state.range(0) != 0;
    const std::vector<Line>& lines = Lines();
    VHTileList tiles;
    size_t i = 0;
    int64_t count = 0;
    for (auto _ : state) {
        const Line& line = lines[i];
        i = (i + 1) & (lines.size() - 1);
        VHGetTileLine(line.x0, line.y0, line.x1, line.y1, tiles, true, diagonal);
        count += static_cast<int64_t>(tiles.size());
        benchmark::DoNotOptimize(tiles.data());
    }
    state.SetItemsProcessed(count);
}
BENCHMARK(BM_TileLine)->Arg(1)->Arg(0)->Iterations(1000000);

void BM_BresenhamLine(benchmark::State& state)
{
    const bool diagonal = state.range(0) != 0;
    const std::vector<Line>& lines = Lines();
    VHTileList tiles;
    size_t i = 0;
    int64_t count = 0;
    for (auto _ : state) {
        const Line& line = lines[i];
        i = (i + 1) & (lines.size() - 1);
        Bresenham(line, tiles, diagonal);
        count += static_cast<int64_t>(tiles.size());
        benchmark::DoNotOptimize(tiles.data());
    }
    state.SetItemsProcessed(count);
}
BENCHMARK(BM_BresenhamLine)->Arg(1)->Arg(0)->Iterations(1000000);

} // namespace
