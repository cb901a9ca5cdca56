#include "VHTreeCache.h"

VHTreeCache sTrees;

void VHTreeCache::Clear()
{
    mTrees.clear();
    mSlots.clear();
    mMesh = nullptr;
    mSerial = 0;
    mSide = 0;
}

VHTreeRecord* VHTreeCache::Find(const GETerrainMesh* const mesh, const unsigned long serial,
                                const long side, const void* const unit, const long x, const long y,
                                bool& fresh)
{
    fresh = false;
    // The map's tiles reach side (width + height) in both directions, so the cache has a slot
    // for every one of them; a slot per tile of the width alone would let the tiles beyond it
    // share or overrun the slots.
    if (side <= 0 || x < 0 || y < 0 || x >= side || y >= side)
        return nullptr;
    if (mesh != mMesh || serial != mSerial || side != mSide) {
        mTrees.clear();
        mSlots.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
        mMesh = mesh;
        mSerial = serial;
        mSide = side;
    }
    const size_t index =
        static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x);
    uint32_t& slot = mSlots[index];
    if (slot == 0) {
        mTrees.emplace_back();
        slot = static_cast<uint32_t>(mTrees.size());
        VHTreeRecord& record = mTrees.back();
        record.mUnit = unit;
        record.mX = x;
        record.mY = y;
        fresh = true;
        return &record;
    }
    VHTreeRecord& record = mTrees[slot - 1];
    if (record.mUnit != unit || record.mX != x || record.mY != y) {
        record.mUnit = unit;
        record.mX = x;
        record.mY = y;
        record.mSphereValid = false;
        record.mTransformationValid = false;
        record.mPointValid = false;
        record.mScaleValid = false;
        fresh = true;
    }
    return &record;
}
