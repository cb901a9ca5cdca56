// Splitting an order's group around its target: the members that suit the order stay; the mobile
// others walk to the target as one new group, and soldiers that can hunt a resource attack it as
// another. Each new group is planned at once, shown with the order's feedback, acknowledged by a
// member drawn from the simulation's generator and handed to the owner's pending active groups.
#include "VHActiveGroup.h"

#include "RTSTile.h"
#include "UMFastMath.h"
#include "VHComplexUnit.h"
#include "VHGameLayerHost.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHUGAttackUnit.h"
#include "VHUGLocation.h"
#include "VHUUVisibility.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

constexpr long kFeedbackMove = 184;
constexpr long kFeedbackAttack = 185;
constexpr int64_t kHuntedFamily = 17;
constexpr int64_t kSuitingAIKind = 39;
// The role bit of the class flags that lets any unit take part in an attack.
constexpr long kRoleJoinsAttacks = 4;

bool IsCitizen(const VHComplexUnit* unit)
{
    const VHUnitClass* const c = unit->mUnitClass;
    return c != nullptr &&
           (c->mCategory == kVHCategoryLandCitizen || c->mCategory == kVHCategoryNavalCitizen);
}

// Only living units with a maximum velocity above zero can be sent anywhere; a unit without player
// class values counts as immobile.
bool IsMobile(const VHComplexUnit* unit)
{
    return unit->mHitPoints > 0 && unit->mPlayerUnitClass != nullptr &&
           unit->mPlayerUnitClass->mMaxVelocity > 0.0f;
}

// True for a unit that shoots farther than it sees, such as range 20 with sight 16. Equal values
// do not count.
bool OutranksSight(const VHComplexUnit* unit)
{
    const VHUnitClassUpgrade* const values = unit->mPlayerUnitClass;
    return values != nullptr && values->mRange > values->mLineOfSight;
}

unsigned long PlayerIndex(const VHPlayer* player)
{
    return player != nullptr && player->mPlayerNumber >= 0
               ? static_cast<unsigned long>(player->mPlayerNumber)
               : 0ul;
}

// A group made during the split: created on first use, launched at the end.
class SplitGroup
{
public:
    explicit SplitGroup(VHPlayer* player) : mPlayer(player) {}
    // Releases a group that was never launched, for instance when no mobile member was left. The
    // members are cleared out before the reference is dropped.
    ~SplitGroup()
    {
        if (mGroup != nullptr) {
            mGroup->Clear();
            mGroup->Dereference();
        }
    }
    SplitGroup(const SplitGroup&) = delete;
    SplitGroup& operator=(const SplitGroup&) = delete;

    // Because the group is made on first use, a null mGroup tells the callers that no unit was put
    // into it.
    VHActiveGroup* Get()
    {
        if (mGroup == nullptr)
            mGroup = new VHActiveGroup(mPlayer);
        return mGroup;
    }
    // A group can exist and still be empty, as KeepMobileUnits may remove the members it was
    // given.
    bool HasMembers() const { return mGroup != nullptr && mGroup->GetNumUnits() > 0; }

    // Planned, shown and acknowledged; the owner's pending list takes the group over.
    void Launch(VHUnit* target, long feedback)
    {
        VHActiveGroup* const group = mGroup;
        // Cleared at once so that the destructor does not release a group that has been handed
        // over.
        mGroup = nullptr;
        if (mPlayer != nullptr)
            mPlayer->mPendingActiveGroups.push_back(group);
        group->Plan();
        VHGameLayer().SendGroupCommand(group, target, PlayerIndex(mPlayer), feedback, 0);
        const long count = group->GetNumUnits();
        if (count > 0) {
            // The count is taken after planning, which can change the membership. Five members
            // give a draw from 0 to 4. The draw advances the simulation's generator even without a
            // player, so adding, skipping or moving it shifts the draws that follow.
            const long drawn = VHSimulation().GetRandom(0L, count - 1);
            if (mPlayer != nullptr && drawn >= 0 && drawn < count)
                mPlayer->PlayAcknowledgement(group->GetUnit(drawn));
        }
        // With no player there is no pending list to take the group over, so it is released here.
        if (mPlayer == nullptr) {
            group->Clear();
            group->Dereference();
        }
    }

    VHPlayer* mPlayer;
    VHActiveGroup* mGroup = nullptr;
};

// The common steps of the move group: a location goal at the destination that faces the target
// tile from the group's first member.
void LaunchMoveGroup(VHActiveGroup& source, SplitGroup& moving, const GE3DPoint& destination,
                     long targetX, long targetY)
{
    VHActiveGroup* const group = moving.Get();
    // Formation, goal, speed and action all have to be in place before Launch, because Launch
    // plans the group immediately.
    group->SetFormation(source.mFormation);
    GE3DPoint from;
    if (VHComplexUnit* const first = group->GetFirstUnit())
        first->GetPosition(from);
    // The angle is taken to the centre of the target tile. From (10.5, 4.5) to tile (15, 4) the
    // differences are 5 and 0, so the call receives -5 and 0.
    const float yaw = static_cast<float>(UMArcTan2(-(static_cast<float>(targetX) + 0.5f - from.x),
                                                   static_cast<float>(targetY) + 0.5f - from.y));
    VHUGLocation* const goal = new VHUGLocation(destination.x, destination.y, destination.z, true,
                                                true, true, yaw, false, 0);
    group->SetGoal(goal, source.mQueueOrders);
    group->mUseGroupSpeed = goal->mUseGroupMovement;
    group->mAction = kVHGroupActionMove;
    moving.Launch(nullptr, kFeedbackMove);
}

// The destination of a member sent to a tile: the member's nearest footprint tile of the first
// large unit on the tile that it cannot pass, else the tile itself.
GE3DPoint TileDestination(VHComplexUnit* unit, long x, long y)
{
    GE3DPoint destination(static_cast<float>(x), static_cast<float>(y), 0.0f);
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    // Without a map, or for a unit that is off the map, the tile itself is the destination.
    if (map == nullptr || unit->mTileX == kRTSOffMap)
        return destination;
    const RTSTile* const tile = map->GetTile(x, y);
    for (RTSTUnitList* node = tile != nullptr ? tile->mUnitList : nullptr; node != nullptr;
         node = node->mNext) {
        VHUnit* const standing = node->mUnit;
        // Units of a single tile and units the member can pass do not stand in the way, so they
        // leave the destination unchanged.
        if (standing == nullptr || standing->mUnitClass == nullptr ||
            standing->mUnitClass->mTileSize <= 1 || standing->IsPassableBy(unit))
            continue;
        long fx = 0;
        long fy = 0;
        unit->GetNearestFootprintTile(standing, &fx, &fy);
        // A footprint tile outside the map is rejected, and the search goes on with the next unit
        // standing on the tile.
        if (map->GetTile(fx, fy) != nullptr) {
            destination = GE3DPoint(static_cast<float>(fx), static_cast<float>(fy), 0.0f);
            break;
        }
    }
    return destination;
}

} // namespace

void VHActiveGroup::SpreadAroundUnit(VHUnit* target, long x, long y)
{
    if (target == nullptr)
        return;
    // Runs before the member list is copied below, so the loop sees only the units it leaves in
    // the group.
    KeepAttackers();
    SplitGroup moving(mPlayer);
    VHComplexUnit* const targetUnit = target->GetComplexUnit();
    for (VHComplexUnit* const unit : std::vector<VHComplexUnit*>(mUnits)) {
        if (unit->mHitPoints < 1) {
            RemoveUnit(unit);
            continue;
        }
        VHUnitClass* const c = unit->mUnitClass;
        const bool suits =
            c->mUnitType == kVHGroupRallyUnitType || c->mAIKind == kVHGroupQueueOneAIKind ||
            c->mAIKind == kSuitingAIKind || c->HasRole(kRoleJoinsAttacks) ||
            unit->CanAttackClass(target->mUnitClass) ||
            (c->IsPriest() && targetUnit != nullptr && VHCanPriestConvert(unit, targetUnit));
        if (suits) {
            // A member that suits the order but shoots farther than it sees is dropped when its
            // player does not see the target. It does not join the moving group either.
            if (OutranksSight(unit) && !VHIsSeenBy(target, unit->mPlayer, true))
                RemoveUnit(unit);
            continue;
        }
        RemoveUnit(unit);
        // Priests and units that shoot farther than they see leave the order without being walked
        // to the target.
        if (!c->IsPriest() && !OutranksSight(unit))
            moving.Get()->Add(unit);
    }
    if (moving.mGroup == nullptr)
        return;
    // This can empty the group, so the members are checked once more. An empty group is then
    // released by the destructor of SplitGroup.
    moving.mGroup->KeepMobileUnits();
    if (!moving.HasMembers())
        return;
    LaunchMoveGroup(*this, moving, GE3DPoint(static_cast<float>(x), static_cast<float>(y), 0.0f), x,
                    y);
}

void VHActiveGroup::SpreadAroundResource(VHUnit* resource)
{
    if (resource == nullptr)
        return;
    SplitGroup moving(mPlayer);
    SplitGroup hunting(mPlayer);
    // For any other resource this stays false, so the hunting group is never created and all
    // mobile units that leave go into the moving group.
    const bool hunted =
        resource->mUnitClass != nullptr && resource->mUnitClass->mFamily == kHuntedFamily;
    for (VHComplexUnit* const unit : std::vector<VHComplexUnit*>(mUnits)) {
        if (unit->mIsCommandable && unit->mHitPoints > 0 && IsCitizen(unit))
            continue;
        // The unit leaves before its mobility is tested, so an immobile or dead one ends up in no
        // group at all.
        RemoveUnit(unit);
        if (!IsMobile(unit))
            continue;
        if (hunted && unit->CanAttackClass(resource->mUnitClass))
            hunting.Get()->Add(unit);
        else
            moving.Get()->Add(unit);
    }
    const long x = static_cast<long>(resource->mTileX);
    const long y = static_cast<long>(resource->mTileY);
    // The half tile aims at the centre, so tile 12 becomes 12.5. The moving group is launched
    // ahead of the hunting group, and swapping them would change which draw each one gets.
    if (moving.mGroup != nullptr)
        LaunchMoveGroup(*this, moving,
                        GE3DPoint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.0f),
                        x, y);
    if (hunting.mGroup != nullptr) {
        VHActiveGroup* const group = hunting.mGroup;
        // The first unit exists here, because the hunting group is created only at the moment a
        // unit is added to it.
        group->SetGoal(new VHUGAttackUnit(group->GetFirstUnit(), resource, true, false),
                       mQueueOrders);
        group->mUseGroupSpeed = false;
        group->mAction = kVHGroupActionAttackUnit;
        hunting.Launch(resource, kFeedbackAttack);
    }
}

void VHActiveGroup::SpreadAroundTile(long x, long y)
{
    SpreadToTile(x, y, [](const VHComplexUnit* unit) {
        return unit->mIsCommandable && unit->mHitPoints > 0 && IsCitizen(unit);
    });
}

void VHActiveGroup::SpreadForUnload(long x, long y)
{
    // For unloading, the living, commandable transports stay along with classes that have
    // mInSet150 set; the mobile others walk to the tile.
    SpreadToTile(x, y, [](const VHComplexUnit* unit) {
        const VHUnitClass* const c = unit->mUnitClass;
        return unit->mIsCommandable && unit->mHitPoints > 0 && c != nullptr &&
               (c->IsTransport() || c->mInSet150);
    });
}

// Shared by the tile and unload orders, which differ only in the test for who stays. That test
// sees each unit while it is still a member.
template <class Stays>
void VHActiveGroup::SpreadToTile(long x, long y, Stays stays)
{
    SplitGroup moving(mPlayer);
    GE3DPoint destination(static_cast<float>(x), static_cast<float>(y), 0.0f);
    for (VHComplexUnit* const unit : std::vector<VHComplexUnit*>(mUnits)) {
        if (stays(unit))
            continue;
        RemoveUnit(unit);
        if (!IsMobile(unit))
            continue;
        moving.Get()->Add(unit);
        // Each moved member overwrites the destination, so the whole group walks to the one found
        // for the last of them. With three moved units the third decides.
        destination = TileDestination(unit, x, y);
    }
    if (moving.mGroup != nullptr)
        LaunchMoveGroup(*this, moving, destination, x, y);
}
