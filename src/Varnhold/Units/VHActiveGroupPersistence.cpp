/*
 * Writes the group's own record after the base group's record, reads it back, and later turns the
 * loaded member ids into live units again. Save and Load must go through the same fields in the
 * same order, because nothing in the record names them. Load reads into locals and assigns them
 * only when the whole record was good. RepairPointers then uses the ids and link flags that Load
 * left behind, so it has to run after Load and once the world can find units by id.
 */
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "FSFile.h"
#include "VHActiveGroup.h"
#include "VHComplexUnit.h"
#include "GETransformation.h"
#include "VHFormation.h"
#include "VHRecordPoint.h"
#include "VHRecordStream.h"
#include "VHUnitGoal.h"
#include "VHWorld.h"

namespace {

// The smallest saved reservation: the unit id and the point.
constexpr unsigned long kReservationBytes = 16;
// The shared movement values the record holds.
constexpr size_t kMovementValues = 17;

// The shared movement values in the order of the record.
template <class Group>
auto MovementValues(Group& group)
{
    // This order is part of the saved format: Save and Load both walk this array, so moving an
    // entry would put old values into the wrong fields.
    return std::array{&group.mAverageMaxVelocity,
                      &group.mLargestMaxVelocity,
                      &group.mSmallestMaxVelocity,
                      &group.mAverageAcceleration,
                      &group.mLargestAcceleration,
                      &group.mSmallestAcceleration,
                      &group.mAverageMaxAngularVelocity,
                      &group.mLargestMaxAngularVelocity,
                      &group.mSmallestMaxAngularVelocity,
                      &group.mAverageAngularAcceleration,
                      &group.mLargestAngularAcceleration,
                      &group.mSmallestAngularAcceleration,
                      &group.mInverseMaxVelocity,
                      &group.mInverseAcceleration,
                      &group.mInverseMaxAngularVelocity,
                      &group.mInverseAngularAcceleration,
                      &group.mSpeedFactor};
}

} // namespace

ESResult VHActiveGroup::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    ESResult result = VHGroup::Save(major, minor, file);
    if (result != keseOK)
        return result;
    VHRecordWriter out(file);
    const VHFormation* const formation = mFormation;
    // A group without a formation still writes default values here, since Load reads these fields
    // whether or not there is a formation.
    WritePoint(out, formation != nullptr ? formation->mCenter : GE3DPoint());
    out.Float(formation != nullptr ? formation->mHeading : 0.0f);
    if (out.Ok())
        out.Take((formation != nullptr ? formation->mOrientation : GETransformation()).Save(file));
    out.Bool(formation != nullptr ? formation->mFlag : true);
    out.U32(mUnits.size());
    // A unit can be listed in this group while its active group is another one, so the link is
    // saved per member, in the order of mUnits.
    for (const VHComplexUnit* const unit : mUnits)
        out.Bool(unit->mActiveGroup == this);
    out.Bool(mGoal != nullptr);
    if (mGoal != nullptr && out.Ok()) {
        // The kind goes ahead of the goal's own data because Load needs it to create the right
        // goal before that goal can read itself.
        out.Take(file.Write(static_cast<unsigned char>(mGoal->mKind)));
        if (out.Ok())
            out.Take(mGoal->Save(major, minor, file));
    }
    out.I32(mAction);
    for (const float* const value : MovementValues(*this))
        out.Float(*value);
    out.Bool(mIsFinished);
    out.Bool(mQueueOrders);
    out.Bool(mUseGroupSpeed);
    out.U32(mReservations.size());
    for (const auto& [id, point] : mReservations) {
        out.U32(id);
        WritePoint(out, point);
    }
    return out.Result();
}

ESResult VHActiveGroup::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    // The group holds exactly the formation (or none) that was saved.
    SetFormation(nullptr);
    ESResult result = VHGroup::Load(major, minor, file);
    if (result != keseOK)
        return result;
    VHRecordReader in(file);
    const GE3DPoint center = ReadPoint(in);
    const float heading = in.Float();
    GETransformation orientation;
    if (in.Ok())
        in.Take(orientation.Load(file));
    const bool formationFlag = in.Bool();
    // One link flag per member id the base record read.
    const uint32_t links = in.Count(1);
    // RepairPointers pairs flags with ids by index, so a record with five ids and four flags is
    // refused.
    if (in.Ok() && links != mLoadedIDs.size())
        in.Fail();
    std::vector<bool> linked;
    for (uint32_t i = 0; i < links && in.Ok(); ++i)
        linked.push_back(in.Bool());
    VHUnitGoal* goal = nullptr;
    // The flag is read before the state is tested, so a failed read cannot lead into the goal
    // branch.
    if (in.Bool() && in.Ok()) {
        unsigned char kind = 0;
        in.Take(file.Read(kind));
        goal = in.Ok() ? VHUnitGoal::CreateGoal(kind) : nullptr;
        if (goal == nullptr)
            in.Fail(); // a kind that is not made
        else
            in.Take(goal->Load(major, minor, file));
    }
    const int64_t action = in.I32();
    // Ties the size of the local buffer to the array, so the index used when the values are
    // assigned below cannot run past its end.
    static_assert(std::tuple_size_v<decltype(MovementValues(std::declval<VHActiveGroup&>()))> ==
                  kMovementValues);
    std::array<float, kMovementValues> values = {};
    for (float& value : values)
        value = in.Float();
    const bool finished = in.Bool();
    const bool queue = in.Bool();
    const bool groupSpeed = in.Bool();
    std::map<uint32_t, GE3DPoint> reservations;
    const uint32_t reserved = in.Count(kReservationBytes);
    for (uint32_t i = 0; i < reserved && in.Ok(); ++i) {
        const uint32_t id = in.U32();
        // If an id occurs twice, the later point replaces the earlier one.
        reservations[id] = ReadPoint(in);
    }
    // The goal still belongs to this function here, so it is deleted. Dropping the ids and their
    // flag makes a later RepairPointers return at once.
    if (!in.Ok()) {
        delete goal;
        mLoadedIDs.clear();
        mHasLoadedIDs = false;
        return in.Result();
    }

    if (mFormation != nullptr) {
        mFormation->mCenter = center;
        mFormation->mHeading = heading;
        mFormation->mOrientation = orientation;
        mFormation->mFlag = formationFlag;
    }
    mLoadedLinks = std::move(linked);
    // The group owns its goal, so the old one is deleted before the loaded one takes its place.
    delete mGoal;
    mGoal = goal;
    mAction = action;
    size_t index = 0;
    for (float* const value : MovementValues(*this))
        *value = values[index++];
    mIsFinished = finished;
    mQueueOrders = queue;
    mUseGroupSpeed = groupSpeed;
    mReservations = std::move(reservations);
    return keseOK;
}

ESResult VHActiveGroup::RepairPointers(unsigned long major, unsigned long minor)
{
    // Without freshly loaded ids the current members are kept and the goal is not repaired either.
    if (!mHasLoadedIDs)
        return keseOK;
    std::vector<uint32_t> ids;
    // Swapping empties the stored lists, so a second call finds nothing to do, and emptying the
    // group below cannot disturb the ids being walked.
    ids.swap(mLoadedIDs);
    std::vector<bool> linked;
    linked.swap(mLoadedLinks);
    mHasLoadedIDs = false;
    ReleaseLinks();
    VHGroup::Clear();
    for (size_t i = 0; i < ids.size(); ++i) {
        RTSUnit* const found = gWorld != nullptr ? gWorld->GetUnit(ids[i]) : nullptr;
        VHUnit* const unit = dynamic_cast<VHUnit*>(found);
        VHComplexUnit* const complex = unit != nullptr ? unit->GetComplexUnit() : nullptr;
        // An id that no longer leads to a complex unit is skipped, while the index moves on and
        // keeps the remaining ids matched to their flags.
        if (complex == nullptr)
            continue;
        VHGroup::Add(complex);
        if (i < linked.size() && linked[i])
            complex->SetActiveGroup(this);
    }
    return mGoal != nullptr ? mGoal->RepairPointers(major, minor) : keseOK;
}
