// The random-map record: its construction with the generator's entry points bound by name, and
// the small queries of its grids.
#include "PIMModule.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHRandomMap.h"

namespace {

// The record's construction is overridable: the constructor forwards through its slot.
VHModOverridable* const sConstructSlot = VHModMemberSlot<&VHRandomMap::ConstructBase>::Add(
    "VHRandomMap::VHRandomMap", kVHOverridableSimulation);

template <typename T>
T Bind(PIMModule* module, const char* name)
{
    const PIMPlugin* const plugin = module != nullptr ? module->GetPluginRecord() : nullptr;
    // The cast checks nothing, so T has to match the signature of the entry behind the name.
    return reinterpret_cast<T>(PIMModule::FindEntry(plugin, name));
}

} // namespace

VHRandomMap::VHRandomMap(PIMModule* module, const VHGameOptions* options,
                         const std::vector<VHPlayer*>* players)
    : mElevationScale(kVHRMDefaultElevationScale), mModule(module), mPlayerList(players),
      mGameOptions(options)
{
    // Runs after the initialisers, so whatever sits in the slot finds the module, options, players
    // and elevation scale already stored.
    VHModMemberSlot<&VHRandomMap::ConstructBase>::Call(sConstructSlot, this, module);
}

void VHRandomMap::ConstructBase(PIMModule* module)
{
    mPIMCreateFlatMap = Bind<VHRMPIMFunction>(module, "VHRMPIMCreateFlatMap");
    mPIMCreateHeightMap = Bind<VHRMPIMFunction>(module, "VHRMPIMCreateHeightMap");
    mPIMCreateNeutralLandWaterMap =
        Bind<VHRMPIMFunction>(module, "VHRMPIMCreateNeutralLandWaterMap");
    mPIMCreatePlayerLandWaterMap = Bind<VHRMPIMFunction>(module, "VHRMPIMCreatePlayerLandWaterMap");
    mPIMCreateTrees = Bind<VHRMPIMFunction>(module, "VHRMPIMCreateTrees");
    mPIMFilterHeightMap = Bind<VHRMPIMFunction>(module, "VHRMPIMFilterHeightMap");
    mPIMGenerateNeutralPositions = Bind<VHRMPIMFunction>(module, "VHRMPIMGenerateNeutralPositions");
    mPIMGeneratePlayerPositions = Bind<VHRMPIMFunction>(module, "VHRMPIMGeneratePlayerPositions");
    mPIMGenerateResources = Bind<VHRMPIMFunction>(module, "VHRMPIMGenerateResources");
    mPIMGenerateShallows = Bind<VHRMPIMFunction>(module, "VHRMPIMGenerateShallows");
    mPIMSetRandomMapValues = Bind<VHRMPIMSetValuesFunction>(module, "VHRMPIMSetRandomMapValues");
}

VHRandomMap::~VHRandomMap() = default;

// Adds one cell to a running sum, count and range. The caller starts sum and count at 0; min and
// max need no start value, since the first counted cell sets both. Heights 2 and then 5 leave sum
// 7, count 2, min 2 and max 5.
void VHRandomMap::AddNeighbourHeight(uint64_t x, uint64_t y, float& sum, long& count, float& min,
                                     float& max) const
{
    // The coordinates are unsigned, so a neighbour at 0 - 1 wraps to a huge value and is dropped
    // here.
    if (x >= mGridSize || y >= mGridSize || !VHRMIsCellSet(mData.mInMapGrid, x, y))
        return;
    const float height = mData.mHeights[x][y];
    sum += height;
    if (count == 0 || height < min)
        min = height;
    if (count == 0 || height > max)
        max = height;
    // Raised last, because both tests above take a count of 0 as the first cell.
    ++count;
}

void VHRMTeam::AddPlayer(uint64_t index)
{
    // The two lists grow together, so one index serves a player and its position.
    mPlayers.push_back(index);
    mPositions.push_back(GE2DPoint());
}

bool VHRMIsCellSet(const VHRMGrid<uint8_t>& grid, uint64_t x, uint64_t y)
{
    if (x >= grid.size() || y >= grid.size() || y >= grid[x].size())
        return false;
    return grid[x][y] != 0;
}

bool VHRMIsTileFree(const VHRMGrid<uint64_t>& grid, uint64_t x, uint64_t y)
{
    // The special mark is masked out: 0x8000 is still free, while 0x8003 belongs to owner 3.
    return (grid[x][y] & kVHRMOwnerMask) == 0;
}
