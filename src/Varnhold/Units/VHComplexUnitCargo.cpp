// The cargo and garrison steps that conversion and replacement hand over: loading a unit into a
// carrier, unloading one by its place in the list, and the garrison count. The transport goals
// and the unloading onto the map build on these.
#include "VHComplexUnit.h"
#include "VHUnitClass.h"
#include "VHMap.h"
#include "VHUnitHelpers.h"
#include "VHWorld.h"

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

VHComplexUnit* VHComplexUnit::FindPassenger(unsigned long id) const
{
    for (VHComplexUnit* const cargo : mCargo) {
        if (cargo != nullptr && cargo->mUnitID == id)
            return cargo;
    }
    return nullptr;
}

VHComplexUnit* VHComplexUnit::UnloadCargoByID(unsigned long id, const GETransformation& placement)
{
    for (size_t i = 0; i < mCargo.size(); ++i) {
        if (mCargo[i] == nullptr || mCargo[i]->mUnitID != id)
            continue;
        VHComplexUnit* const cargo = UnloadCargoAt(static_cast<unsigned long>(i), placement);
        if (cargo != nullptr) {
            cargo->SetTransformation(placement, true);
            if (gWorld != nullptr && cargo->mTileX != kRTSOffMap)
                gWorld->ActivateUnit(cargo);
        }
        return cargo;
    }
    return nullptr;
}

VHComplexUnit* VHComplexUnit::UnloadCargoNow(VHComplexUnit* cargo)
{
    if (cargo == nullptr)
        return nullptr;
    GETransformation placement = cargo->mPhysicalModel.mTransformation;
    GE3DPoint position;
    GetPosition(position);
    placement.SetPosition(position);
    return UnloadCargoByID(static_cast<unsigned long>(cargo->mUnitID), placement);
}

void VHComplexUnit::UnloadCargoAtTile(long x, long y, bool)
{
    GE3DPoint centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.0f);
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map != nullptr)
        map->GetGroundPoint(centre, centre);
    // A copy: every unload shortens the list.
    const std::vector<VHComplexUnit*> cargo = mCargo;
    for (VHComplexUnit* const unit : cargo) {
        if (unit == nullptr)
            continue;
        GETransformation placement = unit->mPhysicalModel.mTransformation;
        placement.SetPosition(centre);
        UnloadCargoByID(static_cast<unsigned long>(unit->mUnitID), placement);
    }
}
