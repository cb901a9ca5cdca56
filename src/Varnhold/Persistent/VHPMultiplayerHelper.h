// Chunk 8 of a saved game: the simulation's record and the turn counters of the host or client,
// so that a loaded game goes on counting ticks where the saved one stopped.
#pragma once

#include <cstdint>

#include "FSPersistent.h"

constexpr std::int64_t kVHPMultiplayerHelperTag = 8;

class VHPMultiplayerHelper : public FSPersistent
{
public:
    VHPMultiplayerHelper() : FSPersistent(kVHPMultiplayerHelperTag) {}

    // The simulation's record (keseNotFound without a simulation), then eight counters; on the
    // host its count of physics ticks sent becomes the loaded simulation's tick total.
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    FSPersistent* CreateDefault() const override { return new VHPMultiplayerHelper(); }
};
