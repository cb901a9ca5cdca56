// The model parts the display back end's benchmarks draw: `runs` vertex runs of 24 vertices with
// colours on a grid of `spacing`, and an index list of 36 indices for each.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

constexpr int kGXBenchRunVertices = 24;
constexpr int kGXBenchRunIndices = 36;

inline void GXMakeBenchRuns(const int runs, const float spacing,
                            std::vector<std::vector<uint8_t>>& vertices,
                            std::vector<std::vector<uint16_t>>& indices)
{
    for (int run = 0; run < runs; ++run) {
        std::vector<uint8_t> frame(kGXBenchRunVertices * 36);
        for (int v = 0; v < kGXBenchRunVertices; ++v) {
            const float position[3] = {static_cast<float>(v % 5) * spacing,
                                       static_cast<float>(v / 5) * spacing,
                                       static_cast<float>(run) * 0.001f};
            const float normal[3] = {0, 0, -1};
            const uint32_t colour = 0xFF000000u | static_cast<uint32_t>(run * 977 + v);
            std::memcpy(&frame[v * 36], position, 12);
            std::memcpy(&frame[v * 36 + 12], normal, 12);
            std::memcpy(&frame[v * 36 + 24], &colour, 4);
        }
        vertices.push_back(frame);
        std::vector<uint16_t> list(kGXBenchRunIndices);
        for (int i = 0; i < kGXBenchRunIndices; ++i)
            list[i] = static_cast<uint16_t>((i + run) % kGXBenchRunVertices);
        indices.push_back(list);
    }
}
