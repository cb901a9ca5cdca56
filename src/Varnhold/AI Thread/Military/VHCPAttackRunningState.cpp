// The attack groups' running state that their saved records leave out, kept by this program in
// the computer player's trailing block so that a loaded game plays on as the saved one would:
// each subgroup's target records and which of them its members attack, its cached position and
// its clocks that the record does not hold, and the values of its kind; behind them, under a
// mark, how each member's last target choice ended (a failed one makes its next choice a flight),
// under another each member's next update time, which the member's record leaves out, and
// behind a third the finished routes the subgroups hold and have not read yet (route searches
// end with the tick that started them, so a subgroup that waits for its route has it at saving
// already, and reads it at the same tick after loading as without the save).
// It is read whole before any subgroup takes a value, and only onto groups of the same shape as
// those saved.
#include <vector>

#include "FSFile.h"
#include "VHPathManager.h"
#include "VHCPASGLand.h"
#include "VHCPASTargetUnit.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHCPPersonnel.h"
#include "VHComplexUnit.h"
#include "VHRecordStream.h"

namespace {

// A member's target: none, a primary record by index, or a secondary one from this offset on.
constexpr int32_t kNoTarget = -1;
constexpr int32_t kSecondary = 0x10000;
// A record: the unit's id, the neighbours and the attackable mark.
constexpr uint64_t kRecordBytes = 3 * sizeof(uint32_t);
// "CHOS": the members' target choices follow, one a member in the groups' order.
constexpr uint32_t kChoiceMark = 0x534F4843u;
// "NEXT": the members' next update times follow, one a member in the groups' order.
constexpr uint32_t kNextUpdateMark = 0x5458454Eu;
// "ROUT": each subgroup's finished route request follows, in the groups' order.
constexpr uint32_t kRouteMark = 0x54554F52u;
// A subgroup without a finished route, and one with: its request follows.
constexpr uint32_t kNoRoute = 0;
constexpr uint32_t kRouteHeld = 1;
// A route point: two 32-bit coordinates.
constexpr uint64_t kRoutePointBytes = 2 * sizeof(int32_t);

struct Record
{
    uint32_t mUnitID = 0;
    int32_t mNeighbors = 0;
    int32_t mAttackable = 0;
};

// A finished route request as a subgroup holds it: the request's id, player, ends, flags and
// route.
struct Route
{
    bool mHeld = false;
    int64_t mID = 0;
    uint64_t mPlayer = 0;
    U2DPoint<long> mStart;
    U2DPoint<long> mGoal;
    uint8_t mFlags[kVHAutoPathFlagCount] = {};
    std::vector<U2DPoint<long>> mPoints;
};

struct SubGroupState
{
    std::vector<Record> mTargets;
    std::vector<Record> mSecondary;
    std::vector<int32_t> mMemberTargets;
    std::vector<int64_t> mValues;
};

void WriteRecords(VHRecordWriter& out, const std::vector<VHCPASTargetUnit*>& records)
{
    out.U32(records.size());
    for (const VHCPASTargetUnit* const record : records) {
        out.U32(record->mUnitID);
        out.I32(record->mNeighbors);
        out.I32(record->mAttackable);
    }
}

void ReadRecords(VHRecordReader& in, std::vector<Record>& records)
{
    const uint32_t count = in.Count(kRecordBytes);
    for (uint32_t i = 0; i < count && in.Ok(); ++i) {
        Record record;
        record.mUnitID = in.U32();
        record.mNeighbors = in.I32();
        record.mAttackable = in.I32();
        records.push_back(record);
    }
}

int32_t IndexOf(const std::vector<VHCPASTargetUnit*>& records, const VHCPASTargetUnit* record)
{
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i] == record)
            return static_cast<int32_t>(i);
    }
    return kNoTarget;
}

// The records again, each on its unit found by id; a unit no longer found leaves a null place,
// so that the members' indexes still name the records they named.
void MakeRecords(const std::vector<Record>& saved, std::vector<VHCPASTargetUnit*>& records)
{
    for (const Record& entry : saved) {
        VHComplexUnit* const unit = VHCPComplexUnitByID(entry.mUnitID);
        VHCPASTargetUnit* const record =
            unit != nullptr ? VHCPAttackSubGroup::NewTarget(unit) : nullptr;
        if (record != nullptr) {
            record->mNeighbors = entry.mNeighbors;
            record->mAttackable = entry.mAttackable;
        }
        records.push_back(record);
    }
}

void DropNulls(std::vector<VHCPASTargetUnit*>& records)
{
    std::vector<VHCPASTargetUnit*> kept;
    for (VHCPASTargetUnit* const record : records) {
        if (record != nullptr)
            kept.push_back(record);
    }
    records.swap(kept);
}

void WriteRoute(VHRecordWriter& out, const VHAutoPathRequest* request)
{
    // A request still searching is not kept: its subgroup asks for the route again after loading.
    if (request == nullptr || !request->mDone) {
        out.U32(kNoRoute);
        return;
    }
    out.U32(kRouteHeld);
    // The id and the player as two 32-bit words each, the low one first.
    for (const uint64_t value : {static_cast<uint64_t>(request->mID), request->mPlayer}) {
        out.U32(value & 0xFFFFFFFFu);
        out.U32(value >> 32);
    }
    for (const long value : {request->mStartTile.mX, request->mStartTile.mY,
                             request->mGoalTile.mX, request->mGoalTile.mY})
        out.I32(value);
    for (const uint8_t flag : request->mFlags)
        out.U16(flag);
    out.U32(request->mRoute.size());
    for (const U2DPoint<long>& point : request->mRoute) {
        out.I32(point.mX);
        out.I32(point.mY);
    }
}

// False for a value no saved route holds.
bool ReadRoute(VHRecordReader& in, Route& route)
{
    const uint32_t held = in.U32();
    if (!in.Ok() || held == kNoRoute)
        return true;
    if (held != kRouteHeld)
        return false;
    route.mHeld = true;
    uint64_t words[4] = {};
    for (uint64_t& word : words)
        word = in.U32();
    route.mID = static_cast<int64_t>(words[0] | (words[1] << 32));
    route.mPlayer = words[2] | (words[3] << 32);
    route.mStart.mX = in.I32();
    route.mStart.mY = in.I32();
    route.mGoal.mX = in.I32();
    route.mGoal.mY = in.I32();
    for (uint8_t& flag : route.mFlags) {
        const uint16_t value = in.U16();
        if (in.Ok() && value > 0xFF)
            return false;
        flag = static_cast<uint8_t>(value);
    }
    const uint32_t count = in.Count(kRoutePointBytes);
    for (uint32_t i = 0; i < count && in.Ok(); ++i) {
        const long x = in.I32();
        const long y = in.I32();
        route.mPoints.emplace_back(x, y);
    }
    return true;
}

// The subgroup's request again, finished with its route; a request it holds goes first.
void PutRouteBack(VHCPAttackSubGroup& subGroup, const Route& route)
{
    if (!route.mHeld)
        return;
    subGroup.CancelPath();
    auto* const request =
        new VHAutoPathRequest(route.mID, route.mPlayer, route.mStart, route.mGoal, route.mFlags);
    request->mRoute = route.mPoints;
    request->mDone = true;
    subGroup.mPathRequest = request;
}

} // namespace

void VHCPAttackSubGroup::GetRunningValues(std::vector<int64_t>& values) const
{
    values.insert(values.end(),
                  {mLastPosition.mX, mLastPosition.mY, static_cast<int64_t>(mNextPositionTime),
                   static_cast<int64_t>(mGatherDeadline), mHasAreaEffect, mCanAttackFamily44,
                   static_cast<int64_t>(mMoveMask.mWord & 0xFFFFFFFFu),
                   static_cast<int64_t>(mMoveMask.mWord >> 32)});
    for (const uint8_t kind : mMoveMask.mKinds)
        values.push_back(kind);
}

size_t VHCPAttackSubGroup::SetRunningValues(const std::vector<int64_t>& values)
{
    constexpr size_t kBase = 8 + kVHCPASGFlagKinds;
    if (values.size() < kBase)
        return 0;
    mLastPosition.mX = static_cast<long>(values[0]);
    mLastPosition.mY = static_cast<long>(values[1]);
    mNextPositionTime = static_cast<uint32_t>(values[2]);
    mGatherDeadline = static_cast<uint32_t>(values[3]);
    mHasAreaEffect = static_cast<uint8_t>(values[4] != 0);
    mCanAttackFamily44 = static_cast<uint8_t>(values[5] != 0);
    mMoveMask.mWord = (static_cast<uint64_t>(static_cast<uint32_t>(values[7])) << 32) |
                      static_cast<uint32_t>(values[6]);
    for (size_t k = 0; k < kVHCPASGFlagKinds; ++k)
        mMoveMask.mKinds[k] = static_cast<uint8_t>(values[8 + k]);
    return kBase;
}

void VHCPASGLand::GetRunningValues(std::vector<int64_t>& values) const
{
    VHCPAttackSubGroup::GetRunningValues(values);
    values.insert(values.end(), {mNextSubSectorPoint.mX, mNextSubSectorPoint.mY,
                                 static_cast<int64_t>(mNextSubSectorCheckTime),
                                 mAirTransportRefused ? 1 : 0});
}

size_t VHCPASGLand::SetRunningValues(const std::vector<int64_t>& values)
{
    const size_t at = VHCPAttackSubGroup::SetRunningValues(values);
    if (at == 0 || values.size() < at + 4)
        return 0;
    mNextSubSectorPoint.mX = static_cast<long>(values[at]);
    mNextSubSectorPoint.mY = static_cast<long>(values[at + 1]);
    mNextSubSectorCheckTime = static_cast<uint32_t>(values[at + 2]);
    mAirTransportRefused = values[at + 3] != 0;
    return at + 4;
}

ESResult VHCPAttackCommander::SaveRunning(FSFile& file) const
{
    VHRecordWriter out(file);
    out.U32(mGroups.size());
    for (const VHCPAttackGroup* const group : mGroups) {
        out.U32(group->mSubGroups.size());
        for (const VHCPAttackSubGroup* const subGroup : group->mSubGroups) {
            WriteRecords(out, subGroup->mTargets);
            WriteRecords(out, subGroup->mSecondaryTargets);
            out.U32(subGroup->mUnits.size());
            for (const VHCPAttackSubGroupUnit* const member : subGroup->mUnits) {
                int32_t index = IndexOf(subGroup->mTargets, member->mTarget);
                if (index == kNoTarget && member->mTarget != nullptr) {
                    index = IndexOf(subGroup->mSecondaryTargets, member->mTarget);
                    if (index != kNoTarget)
                        index += kSecondary;
                }
                out.I32(index);
            }
            std::vector<int64_t> values;
            subGroup->GetRunningValues(values);
            out.U32(values.size());
            for (const int64_t value : values)
                out.I32(value);
        }
    }
    out.U32(kChoiceMark);
    for (const VHCPAttackGroup* const group : mGroups)
        for (const VHCPAttackSubGroup* const subGroup : group->mSubGroups)
            for (const VHCPAttackSubGroupUnit* const member : subGroup->mUnits)
                out.I32(static_cast<int32_t>(member->mTargetChoice));
    out.U32(kNextUpdateMark);
    for (const VHCPAttackGroup* const group : mGroups)
        for (const VHCPAttackSubGroup* const subGroup : group->mSubGroups)
            for (const VHCPAttackSubGroupUnit* const member : subGroup->mUnits)
                out.U32(member->mNextUpdateTime);
    out.U32(kRouteMark);
    for (const VHCPAttackGroup* const group : mGroups)
        for (const VHCPAttackSubGroup* const subGroup : group->mSubGroups)
            WriteRoute(out, subGroup->mPathRequest);
    return out.Result();
}

ESResult VHCPAttackCommander::LoadRunning(FSFile& file)
{
    VHRecordReader in(file);
    // A group holds at least its subgroup count.
    const uint32_t groups = in.Count(sizeof(uint32_t));
    if (in.Ok() && groups != mGroups.size())
        return keseBadData;
    std::vector<SubGroupState> states;
    for (uint32_t g = 0; g < groups && in.Ok(); ++g) {
        const VHCPAttackGroup* const group = mGroups[g];
        const uint32_t subGroups = in.Count(4 * sizeof(uint32_t));
        if (in.Ok() && subGroups != group->mSubGroups.size())
            return keseBadData;
        for (uint32_t s = 0; s < subGroups && in.Ok(); ++s) {
            SubGroupState state;
            ReadRecords(in, state.mTargets);
            ReadRecords(in, state.mSecondary);
            const uint32_t members = in.Count(sizeof(int32_t));
            if (in.Ok() && members != group->mSubGroups[s]->mUnits.size())
                return keseBadData;
            for (uint32_t m = 0; m < members && in.Ok(); ++m) {
                const int32_t index = in.I32();
                const bool primary = index >= 0 && index < kSecondary &&
                                     static_cast<size_t>(index) < state.mTargets.size();
                const bool secondary =
                    index >= kSecondary &&
                    static_cast<size_t>(index - kSecondary) < state.mSecondary.size();
                if (in.Ok() && index != kNoTarget && !primary && !secondary)
                    return keseBadData;
                state.mMemberTargets.push_back(index);
            }
            const uint32_t values = in.Count(sizeof(int32_t));
            for (uint32_t v = 0; v < values && in.Ok(); ++v)
                state.mValues.push_back(in.I32());
            states.push_back(state);
        }
    }
    if (!in.Ok())
        return in.Result();
    // A state of a program that kept no target choices ends with the subgroups' values: every
    // member then starts as one whose last choice found a target. Anything else there must be
    // the mark and a choice for every member.
    std::vector<int32_t> choices;
    // A state of a program that kept the next update times in the members' records ends with
    // the choices: the members keep the times their records gave.
    std::vector<uint32_t> nextUpdates;
    bool choicesRead = false;
    bool nextRead = false;
    FSMemoryFile* const memory = VHRecordMemoryFile(file);
    if (memory == nullptr || memory->GetBytesLeft() > 0) {
        VHRecordReader marked(file);
        const uint32_t mark = marked.U32();
        if (marked.Ok() && mark == kChoiceMark) {
            choicesRead = true;
            for (const VHCPAttackGroup* const group : mGroups)
                for (const VHCPAttackSubGroup* const subGroup : group->mSubGroups)
                    for (size_t m = 0; m < subGroup->mUnits.size() && marked.Ok(); ++m) {
                        const int32_t choice = marked.I32();
                        if (marked.Ok() && (choice < -1 || choice > 1))
                            return keseBadData;
                        choices.push_back(choice);
                    }
            if (!marked.Ok())
                return marked.Result();
            if (memory == nullptr || memory->GetBytesLeft() > 0) {
                const uint32_t next = marked.U32();
                if (marked.Ok() && next == kNextUpdateMark) {
                    nextRead = true;
                    for (const VHCPAttackGroup* const group : mGroups)
                        for (const VHCPAttackSubGroup* const subGroup : group->mSubGroups)
                            for (size_t m = 0; m < subGroup->mUnits.size() && marked.Ok(); ++m)
                                nextUpdates.push_back(marked.U32());
                    if (!marked.Ok())
                        return marked.Result();
                } else if (memory != nullptr) {
                    return marked.Ok() ? keseBadData : marked.Result();
                }
            }
        } else if (memory != nullptr) {
            return marked.Ok() ? keseBadData : marked.Result();
        }
    }
    // A state of a program that kept no routes ends with the next update times: every subgroup
    // then holds the route it held after its record was read. Anything else there must be the
    // mark and a route entry for every subgroup.
    std::vector<Route> routes;
    if (choicesRead && nextRead && (memory == nullptr || memory->GetBytesLeft() > 0)) {
        VHRecordReader marked(file);
        const uint32_t mark = marked.U32();
        if (marked.Ok() && mark == kRouteMark) {
            for (const VHCPAttackGroup* const group : mGroups)
                for (size_t s = 0; s < group->mSubGroups.size() && marked.Ok(); ++s) {
                    Route route;
                    if (!ReadRoute(marked, route))
                        return keseBadData;
                    routes.push_back(std::move(route));
                }
            if (!marked.Ok())
                return marked.Result();
        } else if (memory != nullptr) {
            return marked.Ok() ? keseBadData : marked.Result();
        }
    }
    // Every value checked: the subgroups take theirs, front first.
    size_t at = 0;
    size_t chosen = 0;
    for (VHCPAttackGroup* const group : mGroups) {
        for (VHCPAttackSubGroup* const subGroup : group->mSubGroups) {
            const SubGroupState& state = states[at++];
            subGroup->ClearTargets();
            MakeRecords(state.mTargets, subGroup->mTargets);
            MakeRecords(state.mSecondary, subGroup->mSecondaryTargets);
            for (size_t m = 0; m < subGroup->mUnits.size(); ++m) {
                const int32_t index = state.mMemberTargets[m];
                VHCPASTargetUnit* target = nullptr;
                if (index >= kSecondary)
                    target = subGroup->mSecondaryTargets[static_cast<size_t>(index - kSecondary)];
                else if (index != kNoTarget)
                    target = subGroup->mTargets[static_cast<size_t>(index)];
                subGroup->mUnits[m]->mTarget = target;
                if (chosen < nextUpdates.size())
                    subGroup->mUnits[m]->mNextUpdateTime = nextUpdates[chosen];
                if (chosen < choices.size())
                    subGroup->mUnits[m]->mTargetChoice = choices[chosen++];
            }
            DropNulls(subGroup->mTargets);
            DropNulls(subGroup->mSecondaryTargets);
            subGroup->CountTargets();
            subGroup->SetRunningValues(state.mValues);
            if (at - 1 < routes.size())
                PutRouteBack(*subGroup, routes[at - 1]);
        }
    }
    return keseOK;
}
