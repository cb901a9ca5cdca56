// A scenario object: a named selector of units. It holds either a fixed list of units chosen on
// the map (or frozen by its first successful evaluation), or builds its list at each evaluation:
// the units of the players its owner selector names, of an accepted class, in or outside an
// area, near or not near another object, with an attribute in or outside a range, in a state,
// seen or selected by some players; at least a minimum and at most a maximum of them. Objects
// also choose the class and the place of the units that effects create for them.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "GE2DPoint.h"
#include "UWideString.h"
#include "VHSMIndex.h"

class FSFile;
class VHSMArea;
class VHUnit;

// The modes of the tests: off, in (near, within, seen, in the state, selected) and not.
constexpr uint64_t kVHSMModeOff = 0;
constexpr uint64_t kVHSMModeIn = 1;
constexpr uint64_t kVHSMModeOut = 2;
// What "near" means.
constexpr uint64_t kVHSMNearSight = 0;
constexpr uint64_t kVHSMNearReach = 1;
constexpr uint64_t kVHSMNearAdjacent = 2;

// The class filter's ranges: epochs, families, combat kinds, then unit sets.
constexpr uint64_t kVHSMFilterFirstEpoch = 1;
constexpr uint64_t kVHSMFilterFirstFamily = 15;
constexpr uint64_t kVHSMFilterFirstKind = 72;
constexpr uint64_t kVHSMFilterFirstSet = 113;

class VHSMObject
{
public:
    VHSMObject();
    virtual ~VHSMObject() = default;

    // Refreshes the selection; whether it is non-empty. Dead units count with countAll.
    bool Evaluate(bool countAll);
    bool AcceptsClass(unsigned long classId) const;
    bool IsNearUnit(VHUnit* unit, long nearDistance, bool fromUnit);
    bool IsNearTile(long x, long y, long nearDistance, bool refresh);
    // A unit class id for a unit created for the object, -1 when none fits.
    long PickUnitType();
    // A place for a new unit of the class; false when none is taken.
    bool FindPlacement(unsigned long classId, GE2DPoint& where, bool quick);

    // The evaluation's body; then the bodies of the overridable entry points, which the members
    // above call through their slots.
    static bool EvaluateBody(VHSMObject* object, bool countAll);
    static bool AcceptsClassBody(const VHSMObject* object, unsigned long classId);
    static bool IsNearUnitBody(VHSMObject* object, VHUnit* unit, long nearDistance, bool fromUnit);
    static bool IsNearTileBody(VHSMObject* object, long x, long y, long nearDistance, bool refresh);
    static long PickUnitTypeBody(VHSMObject* object);
    static bool FindPlacementBody(VHSMObject* object, unsigned long classId, GE2DPoint& where,
                                  bool quick);

    // The attribute reader of the unit attribute ids 0 to 74 (the object plays no part).
    long GetUnitAttribute(unsigned long attribute, bool percent, VHUnit* unit, long, long) const;

    void GetUnits(std::vector<uint64_t>& units) const { units = mUnits; }
    void SetUnits(const std::vector<uint64_t>& units) { mUnits = units; }
    void ReplaceUnit(uint64_t oldID, uint64_t newID);
    // Renames the object and its object conditions.
    void SetName(const UWideString& name);
    // The parent, or 0 when the given one's chain leads back to this object.
    void SetParent(uint64_t index);
    // Every field; the units only when the other's list is fixed.
    void Copy(const VHSMObject& other);

    virtual void RemapAreas(const VHSMIndexMap& map);
    virtual void RenumberAreas(uint64_t from, uint64_t to);
    virtual void RemapObjects(const VHSMIndexMap& map);
    virtual void RenumberObjects(uint64_t from, uint64_t to);
    virtual ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    virtual ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;

    UWideString mName;
    std::vector<uint64_t> mUnits;
    bool mIsFixed = true;
    uint64_t mOwner = 7;
    uint64_t mClassFilter = 0;
    uint64_t mUnitType = 0;
    uint64_t mParent = 0;
    uint64_t mMinCount = 1;
    uint64_t mMaxCount = 1;
    bool mIsDynamic = true;
    uint64_t mAreaMode = kVHSMModeOff;
    uint64_t mNearMode = kVHSMModeOff;
    uint64_t mAttributeMode = kVHSMModeOff;
    uint64_t mVisibleMode = kVHSMModeOff;
    uint64_t mStateMode = kVHSMModeOff;
    uint64_t mSelectedMode = kVHSMModeOff;
    uint64_t mArea = 0;
    uint64_t mNearDistance = kVHSMNearSight;
    uint64_t mNearObject = 0;
    uint64_t mTestAttribute = 0;
    int64_t mAttributeMin = 0;
    int64_t mAttributeMax = 0;
    uint64_t mVisibleByPlayer = 0;
    uint64_t mState = 0;
    uint64_t mSelectedByPlayer = 7;
    bool mAttributeIsPercent = false;
    uint64_t mID = 0;

    // A dynamic object's units that passed its tests in one trigger pass of the manager (before
    // they are shuffled): a second evaluation in the same pass, when nothing in the world has
    // changed, starts from them and still makes the shuffle's draws. Not saved or compared.
    uint64_t mCachedPass = 0;
    bool mCachedCountAll = false;
    std::vector<uint64_t> mCachedUnits;

private:
    // Whether one listed unit passes the state, attribute, selection, visibility, area and near
    // tests.
    bool PassesTests(VHUnit* unit, bool countAll, VHSMArea* area, VHSMObject* near);
    // The passed units below the least count emptied, else shuffled and cut to the most;
    // whether any are left.
    static bool FinishSelection(VHSMObject* object, std::vector<uint64_t>& units);
};

// The unit of an id in the world (any player's), null when none.
VHUnit* VHSMFindUnit(uint64_t id);
