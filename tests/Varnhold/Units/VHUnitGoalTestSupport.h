// Helpers of the goal, waypoint and reach tests: saved records and dumps captured in memory, a
// path service that returns straight tile paths once a test lets them finish, a movement model
// that walks waypoints at a set speed and turns units to their goal's heading, and a small unit AI
// script of (action, condition, next action) rows for the fixture classes.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "RTSTile.h"
#include "UMFastMath.h"
#include "VHComplexUnit.h"
#include "VHPathManager.h"
#include "VHPhysicsModel.h"
#include "VHUGLocation.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHUnitTrigger.h"

namespace VHUnitTest {

// The bytes a memory file holds, and a memory file that reads the given bytes.
inline std::vector<uint8_t> FileBytes(const FSMemoryFile& file)
{
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetDataLength());
}
inline std::unique_ptr<FSMemoryFile> BytesReader(const std::vector<uint8_t>& bytes)
{
    unsigned char* const buffer = new unsigned char[bytes.size() + 1];
    std::copy(bytes.begin(), bytes.end(), buffer);
    return std::make_unique<FSMemoryFile>(buffer, static_cast<unsigned long>(bytes.size()), 64,
                                          false);
}

// The text that `print` writes to a file (out-of-synch dumps).
inline std::string PrintedText(const std::function<void(std::FILE*)>& print)
{
    std::FILE* const file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    if (file == nullptr)
        return std::string();
    print(file);
    std::string text;
    std::rewind(file);
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

// Tile searches wait until mFinished is set; then CompletePath hands the unit the straight line of
// tile centres from its tile to the goal tile, goal first.
class StraightPaths : public VHPathManager
{
public:
    StraightPaths() { gPathManager = this; }
    ~StraightPaths() override { gPathManager = nullptr; }

    struct Request
    {
        VHComplexUnit* unit;
        U2DPoint<long> start;
        U2DPoint<long> goal;
    };

    void RequestUnitPath(VHComplexUnit* unit, const U2DPoint<long>& start,
                         const U2DPoint<long>& goal, bool, long, bool,
                         VHAIGraphPathGoalModifierBase*, bool) override
    {
        Cancel(unit);
        mRequests.push_back({unit, start, goal});
        ++mRequestCount;
    }
    bool IsPathDone(VHComplexUnit* unit) override { return Find(unit) == mRequests.end(); }
    bool HasAutoPath(VHComplexUnit*) override { return false; }
    void CancelPaths(VHComplexUnit* unit, bool) override { Cancel(unit); }
    void CompletePath(VHComplexUnit* unit) override
    {
        const auto request = Find(unit);
        if (!mFinished || request == mRequests.end())
            return;
        const Request done = *request;
        mRequests.erase(request);
        std::vector<GE3DPoint> points;
        long x = done.start.mX;
        long y = done.start.mY;
        std::vector<GE3DPoint> forward;
        while (x != done.goal.mX || y != done.goal.mY) {
            x += x < done.goal.mX ? 1 : (x > done.goal.mX ? -1 : 0);
            y += y < done.goal.mY ? 1 : (y > done.goal.mY ? -1 : 0);
            forward.push_back(
                GE3DPoint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.0f));
        }
        points.assign(forward.rbegin(), forward.rend());
        unit->TakePath(points, false);
        unit->SnapLastWaypoint();
        if (unit->mCurrentGoal != nullptr)
            unit->mCurrentGoal->PathTaken(unit);
    }
    // The path service's turn of the tick: every finished search is handed over.
    void Deliver()
    {
        const std::vector<Request> requests = mRequests;
        for (const Request& request : requests)
            CompletePath(request.unit);
    }

    bool mFinished = true;
    long mRequestCount = 0;
    std::vector<Request> mRequests;

private:
    std::vector<Request>::iterator Find(VHComplexUnit* unit)
    {
        for (auto request = mRequests.begin(); request != mRequests.end(); ++request) {
            if (request->unit == unit)
                return request;
        }
        return mRequests.end();
    }
    void Cancel(VHComplexUnit* unit)
    {
        const auto request = Find(unit);
        if (request != mRequests.end())
            mRequests.erase(request);
    }
};

// Walks the front waypoint at mSpeed tiles per step while the unit moves (action 8001), and
// turns a unit in "TurnToUnitFacing" toward its location goal's heading by mTurn radians a step.
class WalkingModel : public VHPhysicsModel
{
public:
    void Step(VHComplexUnit* unit) override
    {
        const int64_t action = unit->GetActionID();
        if (action == kMoveToLocation && !unit->mWaypoints.empty()) {
            const GE3DPoint target = unit->mWaypoints.front().mPoint;
            GE3DPoint position;
            unit->GetPosition(position);
            const float dx = target.x - position.x;
            const float dy = target.y - position.y;
            const float distance = std::sqrt(dx * dx + dy * dy);
            if (distance <= mSpeed) {
                unit->SetLocation(target, true);
                unit->NextWaypoint();
            } else {
                unit->SetLocation(GE3DPoint(position.x + dx / distance * mSpeed,
                                            position.y + dy / distance * mSpeed, position.z),
                                  true);
            }
        } else if (action == kVHActionTurnToUnitFacing) {
            VHUGLocation* const goal = VHAsLocationGoal(unit->mCurrentGoal);
            if (goal == nullptr)
                return;
            float difference = goal->mYaw - unit->GetHeading();
            if (difference > 3.1415927f)
                difference -= 6.2831855f;
            if (difference < -3.1415927f)
                difference += 6.2831855f;
            const float step =
                std::fabs(difference) < mTurn ? difference : (difference > 0 ? mTurn : -mTurn);
            GETransformation transformation = unit->mPhysicalModel.mTransformation;
            transformation.SetOrientationYPR(unit->GetHeading() + step, 0.0f, 0.0f);
            unit->SetTransformation(transformation, true);
        }
    }

    static constexpr long kMoveToLocation = 8001;
    float mSpeed = 0.5f;
    float mTurn = 0.5f;
};

// A unit AI script built from rows (action, condition, next action); each row is one all-of
// trigger with a single condition. Installed on a class for the fixture's life.
class TestScript
{
public:
    struct Row
    {
        long action;
        unsigned long condition;
        long next;
    };

    TestScript(VHUnitClass* unitClass, std::initializer_list<long> actions,
               std::initializer_list<Row> rows)
        : mClass(unitClass)
    {
        for (const long id : actions)
            mScript[id] = new VHUnitAction(id);
        for (const Row& row : rows) {
            VHUnitTrigger* const trigger = new VHUnitTrigger();
            trigger->AddTrigger(static_cast<int64_t>(row.condition));
            trigger->mTrueActionID = row.next;
            trigger->mTrueAction = mScript.at(row.next);
            mScript.at(row.action)->mTriggers.push_back(trigger);
        }
        mClass->mScript = &mScript;
    }
    ~TestScript()
    {
        mClass->mScript = nullptr;
        for (auto& entry : mScript)
            delete entry.second;
    }
    TestScript(const TestScript&) = delete;
    TestScript& operator=(const TestScript&) = delete;

    VHUnitClass* mClass;
    VHUnitScript mScript;
};

// The move script: prepare, walk, turn, idle.
inline std::unique_ptr<TestScript> MakeMoveScript(VHUnitClass* unitClass)
{
    return std::make_unique<TestScript>(
        unitClass, std::initializer_list<long>{5000, 8000, 8001, 9006},
        std::initializer_list<TestScript::Row>{
            {8000, 8000, 8001}, {8001, 9006, 9006}, {9006, 9014, 5000}, {9006, 9015, 5000}});
}

// The fighting cycle: InitialAttackState (2016) -> AttackEnemyUnit (2001) while the target is in
// weapon range (2013), back through CheckRange (2013) once reloaded (2044), and idle (5000) once
// the enemy is destroyed (2003).
inline std::unique_ptr<TestScript> MakeFightScript(VHUnitClass* unitClass)
{
    return std::make_unique<TestScript>(
        unitClass, std::initializer_list<long>{2001, 2013, 2016, 5000, 6000, 6003},
        std::initializer_list<TestScript::Row>{{2016, 2003, 5000},
                                               {2016, 2013, 2001},
                                               {2013, 2003, 5000},
                                               {2013, 2013, 2001},
                                               {2001, 2003, 5000},
                                               {2001, 2044, 2013}});
}

// The gathering cycle of a citizen class; 4040 sends an arrived citizen on by the half of the
// cycle it is in. The class walks on any dry terrain, so that its citizens can stand beside their
// resources and storages (call it before the players' class values are made).
inline std::unique_ptr<TestScript> MakeGatherScript(VHUnitClass* citizenClass)
{
    for (unsigned long t = 0; t < kVHUnitClassMoveBytes; ++t)
        citizenClass->mCanMoveOn[t] = t != static_cast<unsigned long>(kRTSTerrainDeepWater) &&
                                      t != static_cast<unsigned long>(kRTSTerrainShallowWater);
    return std::make_unique<TestScript>(citizenClass,
                                        std::initializer_list<long>{5000, 8000, 8001, 4040, 4023,
                                                                    8008, 4004, 4024, 8009, 4005,
                                                                    4006, 4021, 2016},
                                        std::initializer_list<TestScript::Row>{{4023, 5019, 8000},
                                                                               {8008, 4009, 4004},
                                                                               {8008, 5007, 8000},
                                                                               {8000, 8000, 8001},
                                                                               {8001, 9006, 4040},
                                                                               {4040, 5019, 4023},
                                                                               {4040, 5007, 8008},
                                                                               {4040, 5008, 8009},
                                                                               {4004, 4003, 4024},
                                                                               {4024, 5018, 8009},
                                                                               {8009, 4010, 4005},
                                                                               {8009, 4011, 8000},
                                                                               {4005, 4005, 8008}});
}

// One simulation tick for a unit: the path service, the AI step, the movement model.
inline void Tick(VHComplexUnit* unit, StraightPaths& paths, WalkingModel& model)
{
    paths.Deliver();
    unit->AIStep();
    model.Step(unit);
}

// A citizen's gathering run: each tick the game time moves on, the path service delivers, the
// unit AI steps, the movement model walks and the class updates the citizen. The per-tick unit
// checksums are appended; the result is the number of deliveries (entries into action 4005).
inline long RunGatherTicks(VHComplexUnit* citizen, unsigned long& gameTime,
                           unsigned long tickLength, long ticks, StraightPaths& paths,
                           WalkingModel& model, std::vector<unsigned long>& checksums)
{
    long deliveries = 0;
    for (long tick = 0; tick < ticks; ++tick) {
        gameTime += tickLength;
        const int64_t before = citizen->GetActionID();
        paths.Deliver();
        citizen->AIStep();
        model.Step(citizen);
        citizen->mUnitClass->Update(citizen);
        if (before != 4005 && citizen->GetActionID() == 4005)
            ++deliveries;
        checksums.push_back(citizen->GetChecksum(0xFFFFFFFF));
    }
    return deliveries;
}

// The out-of-synch dump lines of a goal.
inline std::string GoalDumpText(VHUnitGoal& goal)
{
    return PrintedText([&goal](std::FILE* file) { goal.DumpOutOfSynch(file); });
}

// The bytes of a goal's record at the newest version.
inline std::vector<uint8_t> SavedGoalBytes(VHUnitGoal& goal)
{
    FSMemoryFile file(64, false, 1);
    EXPECT_EQ(goal.Save(2, 0, file), keseOK);
    return FileBytes(file);
}

} // namespace VHUnitTest
