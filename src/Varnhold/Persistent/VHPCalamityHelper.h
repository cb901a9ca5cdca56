// Chunk 11 of a saved game: the active calamities and the contagion state. Until calamities run in
// the game the helper holds none: it writes a calamity count of 0 and a contagion manager without
// helpers, and refuses (keseBadData) a file that holds calamities or contagion helpers, which it
// could not restore.
#pragma once

#include <cstdint>

#include "FSPersistent.h"
#include "VHWorldManagers.h"

constexpr std::int64_t kVHPCalamityHelperTag = 11;

class VHPCalamityHelper : public FSPersistent, public VHWorldCalamityRecord
{
public:
    VHPCalamityHelper() : FSPersistent(kVHPCalamityHelperTag) {}

    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    FSPersistent* CreateDefault() const override { return new VHPCalamityHelper(); }
};
