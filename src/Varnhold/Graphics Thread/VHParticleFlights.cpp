/*
 * Hands out slot numbers for particle state, reusing returned slots through a free list threaded
 * through the pages and otherwise taking the next unused number. Pages are made on demand and kept
 * until the destructor.
 */
#include "VHParticleFlights.h"

#include "ESVerify.h"

VHParticleFlights::~VHParticleFlights()
{
    // Rounds up to whole pages: 257 used slots give 2.
    const uint32_t pages = (mUsed + VHParticleFlightPage::kSlots - 1) >> VHParticleFlightPage::kSlotBits;
    for (uint32_t page = 0; page < pages; ++page) {
        delete mPages[page];
        mPages[page] = nullptr;
    }
}

uint32_t VHParticleFlights::Take()
{
    uint32_t slot = mFreeHead;
    if (slot != kNoSlot) {
        mFreeHead = PageOf(slot).mNextFree[LaneOf(slot)];
    } else {
        if (mUsed == kMaximumPages * VHParticleFlightPage::kSlots)
            ESShowVerification("every particle flight slot is in use");
        slot = mUsed;
        const uint32_t page = slot >> VHParticleFlightPage::kSlotBits;
        // Reached with a missing page at the first slot of each page, such as slot 256: page 1,
        // lane 0.
        if (mPages[page] == nullptr)
            mPages[page] = new VHParticleFlightPage();
        ++mUsed;
    }
    ++mInUse;
    const VHParticleFlightSlot state(*this, slot);
    state.Clear();
    state.SetCentre(GE3DPoint());
    state.Radius() = 0.0f;
    state.SetWalkFields(nullptr, nullptr, false);
    state.mPage.mNextFree[state.mLane] = kNoSlot;
    return slot;
}

void VHParticleFlights::GiveBack(const uint32_t slot)
{
    ES_VERIFY(slot < mUsed && mInUse > 0);
    // A free slot has no object: an object made later at the same address is not taken for it.
    VHParticleFlightSlot(*this, slot).SetWalkFields(nullptr, nullptr, false);
    // The link must be written before the head moves, or the rest of the free list is lost.
    PageOf(slot).mNextFree[LaneOf(slot)] = mFreeHead;
    mFreeHead = slot;
    --mInUse;
}

void VHParticleFlightSlot::Clear() const
{
    SetVelocity(GEVector());
    LastUpdateTime() = 0.0f;
    Age() = 0.0f;
    AgeFraction() = 0.0f;
    SetLivePosition(GE3DPoint());
    GraphicObject() = nullptr;
    Moved() = 0;
}
