// Chunk 11 of a saved game: the active calamities and the contagion state. Saving writes the
// calamity manager's active calamities; loading makes the calamities, and the pointer repair
// after every chunk is in turns their saved caster and target ids back into units (a calamity
// whose units vanished is dropped) and hands the rest to the calamity manager, which the world's
// start of the game then restores. The contagion manager follows the calamities: loaded into a
// manager of the chunk's own, its helpers take their calamities in the pointer repair and the
// world takes it over.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "FSPersistent.h"
#include "VHWorldManagers.h"

class VHCalamity;
class VHContagionManager;

constexpr std::int64_t kVHPCalamityHelperTag = 11;

class VHPCalamityHelper : public FSPersistent, public VHWorldCalamityRecord
{
public:
    VHPCalamityHelper();
    ~VHPCalamityHelper() override;
    VHPCalamityHelper(const VHPCalamityHelper&) = delete;
    VHPCalamityHelper& operator=(const VHPCalamityHelper&) = delete;

    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult RepairPointers(unsigned long major, unsigned long minor) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    FSPersistent* CreateDefault() const override { return new VHPCalamityHelper(); }

    bool HasCalamities() const override { return mLoaded; }
    // The calamities read and not yet repaired (the repair hands them to the calamity manager).
    const std::vector<VHCalamity*>& GetLoadedCalamities() const { return mCalamities; }
    // Deletes the calamities read (and those handed over, while the world has not taken them).
    void Reset();

private:
    std::vector<VHCalamity*> mCalamities;
    std::unique_ptr<VHContagionManager> mContagion;
    bool mLoaded = false;
};
