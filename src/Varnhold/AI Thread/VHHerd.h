// A herd of wild animals of one kind: an AI area (kind 9) over its members' tiles. The herd lets its
// members graze inside a roam rectangle around them, gives births, grows its young, lets hit
// members flee or strike back and leads its members off the map. The owning player calls Update
// once the next update time has come and saves and loads the herd inside its chunk. Simulation
// thread only; every random draw comes from the simulation's generator and every time is game
// time in milliseconds.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "ESResult.h"
#include "VHAIArea.h"

class FSFile;
class VHAnimal;
class VHMedia;
class VHPlayer;
class VHComplexUnit;

// What a member's herd pointer points at; the herd is one.
struct VHHerdLink
{};

// Herd states.
constexpr int64_t kVHHerdResting = 0;
constexpr int64_t kVHHerdSurrounding = 2;
constexpr int64_t kVHHerdAttacking = 3;
constexpr int64_t kVHHerdChasing = 7;
constexpr int64_t kVHHerdHunting = 9;
constexpr int64_t kVHHerdLeaving = 10;
constexpr int64_t kVHHerdGone = 11;

class VHHerd : public VHAIArea, public VHHerdLink
{
public:
    VHHerd();
    // The herd of a player for the animal at position animalID of the animal table.
    VHHerd(VHPlayer* player, long animalID, unsigned short herdID);
    ~VHHerd() override;
    VHHerd(const VHHerd&) = delete;
    VHHerd& operator=(const VHHerd&) = delete;

    // The herd a member belongs to, or null.
    static VHHerd* Of(const VHComplexUnit* unit);
    // An animal of a herd family with an animal record, standing on the map.
    static bool IsAnimalOnMap(VHUnit* unit);

    // Drops the members and every reference; back to the empty herd.
    void Clear();
    bool CanTake(VHComplexUnit* unit, bool checkDistance);
    bool AddUnit(VHComplexUnit* unit);
    bool RemoveUnit(VHComplexUnit* unit);

    // The base creation, then the roam rectangle around the hull and the leader.
    void Create(const std::vector<U2DPoint<long>>& tiles) override;
    // Up to 16 tries of a map tile inside the hull; else the base's random point.
    U2DPoint<long> GetRandomPoint() override;

    void Update(unsigned long now);
    // A member was hit: it flees, or (a predator, one time in four) strikes at its attacker.
    void HandleUnitHit(VHComplexUnit* member);
    // The member alone, or every member, attacks the member's attacker.
    void AttackBack(VHComplexUnit* member, bool all);

    // Saved games. Load refuses an unknown animal and member counts the bytes cannot hold
    // (keseBadData) and keeps the saved unit ids until RepairPointers.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    ESResult RepairPointers(unsigned long major, unsigned long minor);

    void PickLeader();
    bool CanStandOn(VHComplexUnit* member, const U2DPoint<long>& tile);
    void Graze(VHComplexUnit* member, unsigned long now);
    void GiveBirth(unsigned long now);
    VHComplexUnit* FindMother();
    void GrowUnit(VHComplexUnit* member, unsigned long now);
    void ResetGrazeTimes(size_t count, bool shuffle);
    void Attack(VHComplexUnit* target, const std::vector<VHComplexUnit*>& units);
    void GetYoungUnits(std::vector<VHComplexUnit*>& out) const;
    U2DPoint<long> GetRandomTile();
    void ReleaseLeader();
    void ReleaseTarget();
    void ClearUnits();

    // Pursuits on water. Chase (animal 11) circles a moving unit of a playing player, Hunt
    // (animal 10) circles prey (unit types 108, 109, 211); both only on a water continent.
    bool Chase();
    bool Hunt();
    // Sends the members round an inward circle of `radius` about the tile; false when the tile is
    // off the map or the herd's continent, or no member was placed.
    bool MoveTo(const U2DPoint<long>& tile, long radius);
    // Predators: the nearest herd of the player's other, non-predator animals on the herd's
    // continent is surrounded (its first member becomes the target); whether a target is set.
    bool FollowNearestHerd();
    // Closes the members in a circle round the unit, which becomes the target.
    void Surround(VHComplexUnit* unit);
    // The units of the continent's rectangle that the filter lets through, appended to out.
    void GetPrey(uint16_t continent, std::vector<VHComplexUnit*>& out);

    std::map<uint64_t, VHMedia*> mUnitMedia;
    std::vector<VHComplexUnit*> mHerdMembers; // counted
    int64_t mRoamMaxY = 0;
    int64_t mRoamMinX = 0;
    int64_t mRoamMaxX = 0;
    int64_t mRoamMinY = 0;
    int64_t mHerdReserved[2] = {0, 0};
    int64_t mTargetTileX = 0;
    int64_t mTargetTileY = 0;
    VHAnimal* mHerdAnimal = nullptr;
    VHPlayer* mHerdPlayer = nullptr;
    VHComplexUnit* mHerdLeader = nullptr; // counted
    VHComplexUnit* mTargetUnit = nullptr; // counted
    float mReservedFloat = 0.0f;
    uint64_t mHerdAnimalID = 1000;
    uint64_t mGrazeAreaID = 0;
    int64_t mHerdState = 0;
    uint64_t mReserved1 = 0;
    uint64_t mNextBirthTime = 0;
    uint64_t mNextFollowTime = 0;
    uint64_t mNextUpdateTime = 0;
    uint64_t mReserved2 = 0;
    uint64_t mNextChaseTime = 0;
    uint64_t mNextHuntTime = 0;
    uint64_t mReserved3 = 0;
    int64_t mRadiusSquared = 361;
    uint64_t mYoungCount = 0;
    uint64_t mTargetSize = 0;
    uint16_t mHerdContinentID = 0;
    int16_t mHerdID = 0;
    uint8_t mBreeds = 0;
    uint8_t mHerdActive = 1;

    // What Load read and RepairPointers turns into pointers.
    struct Saved
    {
        bool mPending = false;
        uint32_t mAnimalID = 0;
        uint32_t mPlayerNumber = 0;
        uint32_t mLeaderID = kRTSNoUnitID;
        uint32_t mTargetID = kRTSNoUnitID;
        std::vector<uint32_t> mMemberIDs;
    };
    Saved mSaved;

private:
    void UpdateResting(unsigned long now);
    void UpdateLeaving();
    void CountYoung();
    void SetTarget(VHComplexUnit* unit);
    bool MayStrikeAt(VHComplexUnit* member, VHComplexUnit* attacker) const;
    bool mKeepLoadedRoam = false;
};

// Selects units for chasing and hunting: sea units inside the analysis that are prey (mode 1:
// unit types 108, 109, 211) or another player's craft (mode 0: no category 10 or 27, a playing
// player), on the continent (0: any), moving when asked (more than one waypoint), alive.
struct VHHerdUnitFilter
{
    uint16_t mContinentID = 0;
    uint8_t mPreyMode = 0;
    uint8_t mMovingOnly = 0;
    bool operator()(VHUnit* unit) const;
};

// A member can act: it lives, is not disabled and stands on the map.
bool VHHerdMemberCanAct(const VHComplexUnit* unit);
// Gives a member a goal and starts the action when it can act; otherwise deletes the goal.
void VHHerdGiveGoal(VHComplexUnit* unit, VHUnitGoal* goal, long action, bool keep = false);
