// A player's memory of a unit it saw and no longer sees. The plain kind is a live view of a small
// simple unit: it answers from the unit itself. The complex kind is a snapshot of a complex or
// multi-tile unit (model, frame, animation, position, scale, hit points, built and foundation
// state). Records come only from the doppelganger manager's pools; each holds a counted reference
// on its unit for its whole life, so a remembered unit that dies stays an object until the memory
// is dropped.
#pragma once

#include <cstdint>

#include "ESResult.h"
#include "FSRestorable.h"
#include "GETransformation.h"

class FSFile;
class RTSTile;
class VHComplexDoppelganger;
class VHGraphicObject;
class VHPlayer;
class VHUnit;
class VHUnitClass;

// The anchor of a record that has no tile position of its own.
constexpr long kVHDoppelgangerNoTile = -10000;
// Bit 31 of a complex record's hit-point word: the unit was complete.
constexpr uint32_t kVHDoppelgangerBuiltBit = 0x80000000u;

class VHDoppelganger : public FSRestorable
{
public:
    VHDoppelganger() = default;
    VHDoppelganger(const VHDoppelganger&) = delete;
    VHDoppelganger& operator=(const VHDoppelganger&) = delete;

    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult RepairPointers(unsigned long major, unsigned long minor) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    // A copy of another record of the same kind for a player; the home tile stays the other's.
    virtual void Initialize(VHDoppelganger* other, VHPlayer* player, RTSTile* tile);
    // The memory of the unit for the player, with its home tile.
    virtual void Initialize(VHUnit* unit, VHPlayer* player, RTSTile* tile);
    virtual long GetAnimation() const { return 0; }
    virtual VHComplexDoppelganger* GetComplexDoppelganger() { return nullptr; }
    virtual bool IsBuilt() const { return true; }
    virtual unsigned long GetFrame() const { return 0; }
    // The plain kind: the unit class's model as the unit's owner draws it.
    virtual VHGraphicObject* GetModel() const;
    virtual bool IsFoundation() const { return false; }
    // A snapshot of a complex or multi-tile unit, listed on every tile the unit covers.
    virtual bool IsComplex() const { return false; }
    virtual void GetTransformation(GETransformation& transformation) const;
    virtual float GetScale() const;
    virtual int64_t GetHitPoints() const;
    virtual RTSTile* GetTile() const { return mTile; }
    virtual long GetTileX() const { return kVHDoppelgangerNoTile; }
    virtual long GetTileY() const { return kVHDoppelgangerNoTile; }
    ~VHDoppelganger() override;
    // Unloads what the record loaded, releases its unit and clears the three pointers.
    virtual void Clear();

    // The remembered unit's current owner (not the player who remembers).
    VHPlayer* GetPlayer() const;
    // Whether the remembered unit is still valid; false without a unit.
    bool GetIsValid() const;
    // The remembered unit's id, 0xFFFFFFFF without a unit.
    uint32_t GetUnitID() const;

    RTSTile* mTile = nullptr;
    VHUnit* mUnit = nullptr;
    VHPlayer* mPlayer = nullptr;
    // The saved unit id and player index, between Load and RepairPointers.
    uint32_t mSavedUnitID = 0xFFFFFFFFu;
    uint32_t mSavedPlayerIndex = 0;

protected:
    // The reference on the unit and the three pointers, shared by both kinds.
    void TakeUnit(VHUnit* unit, VHPlayer* player, RTSTile* tile);
    // The lookup of the saved unit and player; false when either is gone (the record then holds
    // whatever was found, so that Clear balances it).
    bool RepairUnitAndPlayer();
};

class VHComplexDoppelganger : public VHDoppelganger
{
public:
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult RepairPointers(unsigned long major, unsigned long minor) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    void Initialize(VHDoppelganger* other, VHPlayer* player, RTSTile* tile) override;
    void Initialize(VHUnit* unit, VHPlayer* player, RTSTile* tile) override;
    long GetAnimation() const override { return static_cast<long>(mAnimation); }
    VHComplexDoppelganger* GetComplexDoppelganger() override { return this; }
    bool IsBuilt() const override { return (mHitPoints & kVHDoppelgangerBuiltBit) != 0; }
    unsigned long GetFrame() const override { return static_cast<unsigned long>(mFrame); }
    VHGraphicObject* GetModel() const override { return mModel; }
    bool IsFoundation() const override { return mIsFoundation; }
    bool IsComplex() const override { return true; }
    void GetTransformation(GETransformation& transformation) const override;
    float GetScale() const override { return mScale; }
    int64_t GetHitPoints() const override;
    long GetTileX() const override { return static_cast<long>(mTileX); }
    long GetTileY() const override { return static_cast<long>(mTileY); }
    ~VHComplexDoppelganger() override;
    void Clear() override;

    GETransformation mTransformation;
    VHGraphicObject* mModel = nullptr;
    int64_t mAnimation = 0;
    float mScale = 0.0f;
    uint32_t mHitPoints = 0;
    int64_t mTileX = kVHDoppelgangerNoTile;
    int64_t mTileY = kVHDoppelgangerNoTile;
    uint64_t mFrame = 0;
    bool mIsFoundation = false;
    // The saved media id, between Load and RepairPointers.
    int32_t mSavedMediaID = -1;

private:
    void ClearSnapshot();
};

// Every terrain type but deep and shallow water, 9 and space (types above 12 count as land).
bool VHIsLandTerrain(long terrainType);
