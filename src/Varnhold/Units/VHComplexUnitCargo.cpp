// The cargo and garrison steps that conversion and replacement hand over: loading a unit into a
// carrier, unloading one by its place in the list, and the garrison count. The transport goals
// and the unloading onto the map build on these.
#include "VHComplexUnit.h"
#include "VHUnitClass.h"
#include "VHUnitHelpers.h"

ESResult VHComplexUnit::LoadCargo(VHComplexUnit* cargo, bool ignoreRoom, bool loading)
{
    if (cargo == nullptr || cargo->mHitPoints <= 0)
        return keseNoMore;
    const int64_t size = cargo->mUnitClass != nullptr ? cargo->mUnitClass->mTransportSize : 0;
    if (!ignoreRoom && mFreeCargoSpace < size)
        return keseNoMore;
    mFreeCargoSpace -= size;
    mCargo.push_back(cargo);
    VHSetCounted(cargo->mTransport, this);
    if (cargo->mTileX != kRTSOffMap)
        cargo->TakeOffMap();
    if (mUnitClass != nullptr)
        mUnitClass->CargoAdded(this, cargo, loading);
    return keseOK;
}

VHComplexUnit* VHComplexUnit::UnloadCargoAt(unsigned long index, const GETransformation& placement)
{
    if (index >= mCargo.size())
        return nullptr;
    VHComplexUnit* const cargo = mCargo[index];
    // The carrier's reference keeps the cargo alive until the caller has it placed or loaded.
    cargo->Reference();
    mCargo.erase(mCargo.begin() + static_cast<long>(index));
    mFreeCargoSpace += cargo->mUnitClass != nullptr ? cargo->mUnitClass->mTransportSize : 0;
    if (cargo->mTransport == this)
        VHReleaseCounted(cargo->mTransport);
    cargo->mPhysicalModel.mTransformation = placement;
    if (mUnitClass != nullptr)
        mUnitClass->CargoUnloaded(this, cargo);
    cargo->Release();
    return cargo;
}

void VHComplexUnit::AddGarrison(int64_t count, int64_t population)
{
    mGarrisonCount += count;
    mGarrisonPopulation += population;
}

void VHComplexUnit::ClearGarrison()
{
    mGarrisonCount = 0;
    mGarrisonPopulation = 0;
}
