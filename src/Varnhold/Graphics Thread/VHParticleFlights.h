// The flight state of a particle family, kept in arrays beside its pool: where each particle's
// flight starts (the place registered at its last step), its radius, velocity, age, last update
// time, age fraction, the place it has flown to, whether it moved and the graphic object it
// draws, and copies of what the queue walk reads of the particle object (the object itself, its
// graphic effect and whether one player only sees it). The queue walk of thousands of particles
// reads and writes only these arrays: a particle of a pool chunk is found from its address (its
// slot is as many slots from a neighbour's as it lies objects from it, which the slot's object
// confirms), so the walk reads no particle object.
//
// Every particle object takes a slot when it is constructed and gives it back when it is
// destroyed: the objects of a pool chunk, made together, take consecutive slots and keep them as
// long as the chunk lives; a particle allocated beyond the pool takes one the same way. The
// arrays are pages of slots that never move once made, so a slot's state stays where it is
// while other particles are made (the graphics thread reads it under the world's read lock, and
// draws from it after).
#pragma once

#include <cstddef>
#include <cstdint>

#include "GEGeometry.h"

class VHEffect;
class VHGraphicEffect;
class VHGraphicObject;

// One page of slots: an array per value (per coordinate), so that loops over neighbouring
// slots run in vector instructions.
struct VHParticleFlightPage
{
    static constexpr uint32_t kSlotBits = 8;
    static constexpr uint32_t kSlots = uint32_t{1} << kSlotBits;

    alignas(64) float mX[kSlots]; // the centre
    alignas(64) float mY[kSlots];
    alignas(64) float mZ[kSlots];
    alignas(64) float mRadius[kSlots];
    alignas(64) float mVX[kSlots];
    alignas(64) float mVY[kSlots];
    alignas(64) float mVZ[kSlots];
    alignas(64) float mLastUpdateTime[kSlots];
    alignas(64) float mAge[kSlots];
    alignas(64) float mAgeFraction[kSlots];
    alignas(64) float mLiveX[kSlots];
    alignas(64) float mLiveY[kSlots];
    alignas(64) float mLiveZ[kSlots];
    VHGraphicObject* mGraphicObject[kSlots];
    // The particle object that holds the slot (null while the slot is free), and copies of its
    // graphic effect and its player-only flag, set by the particle whenever they change.
    VHEffect* mObject[kSlots];
    const VHGraphicEffect* mEffect[kSlots];
    uint8_t mPlayerOnly[kSlots];
    uint8_t mMoved[kSlots];
    // The next free slot after this one (while it is free).
    uint32_t mNextFree[kSlots];
};

class VHParticleFlights
{
public:
    // More slots than particle objects fit in memory (each object takes a few hundred bytes).
    static constexpr uint32_t kMaximumPages = 65536;
    static constexpr uint32_t kNoSlot = 0xFFFFFFFFu;

    constexpr VHParticleFlights() = default;
    ~VHParticleFlights();
    VHParticleFlights(const VHParticleFlights&) = delete;
    VHParticleFlights& operator=(const VHParticleFlights&) = delete;

    // A slot with cleared state: the last one given back, else the next never used. Aborts with
    // a message when every slot is taken.
    uint32_t Take();
    void GiveBack(uint32_t slot);
    // Slots in use now.
    uint32_t GetSlotsInUse() const { return mInUse; }
    // Whether the slot has been handed out at some time (its page exists).
    bool IsMade(const uint32_t slot) const { return slot < mUsed; }

    VHParticleFlightPage& PageOf(const uint32_t slot) const
    {
        return *mPages[slot >> VHParticleFlightPage::kSlotBits];
    }
    static uint32_t LaneOf(const uint32_t slot)
    {
        return slot & (VHParticleFlightPage::kSlots - 1);
    }

private:
    VHParticleFlightPage* mPages[kMaximumPages] = {};
    uint32_t mUsed = 0; // slots ever handed out: the next new one
    uint32_t mInUse = 0;
    uint32_t mFreeHead = kNoSlot;
};

// The state of one particle's slot, for the particle's own accessors.
struct VHParticleFlightSlot
{
    VHParticleFlightSlot(const VHParticleFlights& flights, const uint32_t slot)
        : mPage(flights.PageOf(slot)), mLane(VHParticleFlights::LaneOf(slot))
    {}

    GE3DPoint Centre() const { return Read<GE3DPoint>(mPage.mX, mPage.mY, mPage.mZ); }
    void SetCentre(const GE3DPoint& p) const { Write(mPage.mX, mPage.mY, mPage.mZ, p); }
    float& Radius() const { return mPage.mRadius[mLane]; }
    GEVector Velocity() const { return Read<GEVector>(mPage.mVX, mPage.mVY, mPage.mVZ); }
    void SetVelocity(const GEVector& v) const { Write(mPage.mVX, mPage.mVY, mPage.mVZ, v); }
    float& LastUpdateTime() const { return mPage.mLastUpdateTime[mLane]; }
    float& Age() const { return mPage.mAge[mLane]; }
    float& AgeFraction() const { return mPage.mAgeFraction[mLane]; }
    // The velocity and age of a saved particle record, read in their order (x, y, z, age).
    template <class Reader>
    void ReadVelocityAndAge(Reader& in) const
    {
        mPage.mVX[mLane] = in.Float();
        mPage.mVY[mLane] = in.Float();
        mPage.mVZ[mLane] = in.Float();
        Age() = in.Float();
    }
    GE3DPoint LivePosition() const
    {
        return Read<GE3DPoint>(mPage.mLiveX, mPage.mLiveY, mPage.mLiveZ);
    }
    void SetLivePosition(const GE3DPoint& p) const
    {
        Write(mPage.mLiveX, mPage.mLiveY, mPage.mLiveZ, p);
    }
    VHGraphicObject*& GraphicObject() const { return mPage.mGraphicObject[mLane]; }
    // The particle object's copies for the queue walk.
    void SetWalkFields(VHEffect* const object, const VHGraphicEffect* const effect,
                       const bool playerOnly) const
    {
        mPage.mObject[mLane] = object;
        mPage.mEffect[mLane] = effect;
        mPage.mPlayerOnly[mLane] = playerOnly ? 1 : 0;
    }
    uint8_t& Moved() const { return mPage.mMoved[mLane]; }
    // No velocity, age, update time, flight, graphic object; the place and radius stay.
    void Clear() const;

    VHParticleFlightPage& mPage;
    const uint32_t mLane;

private:
    // The lane's three coordinates in their arrays.
    template <class Triple>
    Triple Read(const float* const x, const float* const y, const float* const z) const
    {
        return Triple(x[mLane], y[mLane], z[mLane]);
    }
    template <class Triple>
    void Write(float* const x, float* const y, float* const z, const Triple& value) const
    {
        x[mLane] = value.x;
        y[mLane] = value.y;
        z[mLane] = value.z;
    }
};
