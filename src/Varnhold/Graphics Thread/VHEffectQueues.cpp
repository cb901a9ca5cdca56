/*
 * Once a frame, FrameStarting has QueueEffects empty the queues, turn the visible terrain rows
 * into cell ranges and queue the effects of those cells. VHRunEffectPass then reads the queues and
 * leaves them filled, so it relies on a finished queuing. The queues are global and hold raw
 * pointers, so clearing one without VHReleaseEffectQueues would leak its references.
 */
#include "VHEffectQueues.h"

#include <map>

#include "GERasterizer.h"
#include "GETerrainMesh.h"
#include "VHEffectBatches.h"
#include "VHEffectQueueBatch.h"
#include "VHMap.h"
#include "VHROEffects.h"
#include "VHWorld.h"

VHEffectQueue gEffectQueues[kVHEffectQueueCount];

namespace {

ESResult DrawPass(VHEffect* const effect, const unsigned long pass)
{
    switch (pass) {
    case 2: return effect->DrawPass2();
    case 3: return effect->DrawPass3();
    case 4: return effect->DrawPass4();
    case 5: return effect->DrawPass5();
    case 6: return effect->DrawPass6();
    default: return keseOK;
    }
}

} // namespace

void VHReleaseEffectQueues()
{
    for (VHEffectQueue& queue : gEffectQueues) {
        for (auto& entry : queue)
            for (VHEffect* const effect : entry.second)
                effect->Release();
        queue.clear();
    }
}

void VHRenderObject::QueueEffects()
{
    // Emptying comes before the early return, so without a world, map or effects table the passes
    // find empty queues, not the last frame's effects.
    VHReleaseEffectQueues();
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    VHEffectsTable* const table = map != nullptr ? map->mEffectsTable : nullptr;
    if (table == nullptr)
        return;
    const long size = static_cast<long>(table->mCellSize);
    // Per line cell, the range of cells along it that the visible spans cover.
    std::map<long, std::pair<long, long>> ranges;
    for (const auto& span : map->mTerrainMesh.mVisibleRows) {
        const long line = size != 0 ? span.first / size : 0;
        const long first = size != 0 ? span.second.first / size : 0;
        const long last = size != 0 ? span.second.second / size : 0;
        auto found = ranges.find(line);
        if (found == ranges.end()) {
            ranges.emplace(line, std::make_pair(first, last));
            continue;
        }
        found->second.first = std::min(found->second.first, first);
        found->second.second = std::max(found->second.second, last);
    }
    const int64_t localPlayer = static_cast<int64_t>(gWorld->mLocalPlayer);
    for (const auto& range : ranges) {
        const long line = range.first;
        if (line < 0 || static_cast<unsigned long>(line) >= table->mRows)
            continue;
        for (long cell = range.second.first; cell <= range.second.second; ++cell) {
            if (cell < 0 || static_cast<unsigned long>(cell) >= table->mColumns)
                continue;
            // Every queued effect gains the renderer's reference.
            VHQueueEffectList(table->mCells[static_cast<unsigned long>(cell) * table->mRows +
                                            static_cast<unsigned long>(line)],
                              localPlayer, gEffectQueues, true);
        }
    }
}

void VHRunEffectPass(const unsigned long pass)
{
    if (pass < 2 || pass > 6)
        return;
    const bool batches = pass != 3;
    for (auto& entry : gEffectQueues[pass - 2]) {
        if (batches)
            BeginEffectBatches(entry.first);
        // The draw's result is dropped, so a failing effect does not stop the ones after it.
        for (VHEffect* const effect : entry.second)
            DrawPass(effect, pass);
        if (batches) {
            FlushEffectBatches();
            EndEffectBatches();
        }
    }
}

void VHROEffects::FrameStarting()
{
    VHUseGraphicsEffectRandom();
    QueueEffects();
}

void VHROEffects::SceneStarting()
{
    if (gRasterizer == nullptr)
        return;
    const GERectangle& view = gU4E8F08.mViewRectangle;
    gRasterizer->ClearZBuffer(1.0f, view, gScreenIndex);
}
