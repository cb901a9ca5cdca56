// A goal kind of the tests: it suits every unit, notes what it is told, and clones itself.
#pragma once

#include <string>

#include "GEGeometry.h"
#include "VHUnitGoal.h"

namespace VHUnitTest {

// Appends a word to a caller's string when a goal is abandoned, removed from a queue or destroyed,
// so the string shows the order of those calls.
class TestGoal : public VHUnitGoal
{
public:
    explicit TestGoal(std::string* log, bool autoWaypoint = false, uint8_t kind = kVHGoalLocation)
        : VHUnitGoal(kind, true), mLog(log), mAutoWaypoint(autoWaypoint)
    {}
    ~TestGoal() override
    {
        // Clones share the log, so destroying a goal and one clone adds "delete delete ".
        if (mLog != nullptr)
            *mLog += "delete ";
    }
    VHUnitGoal* Clone() override
    {
        TestGoal* const clone = new TestGoal(mLog, mAutoWaypoint, mKind);
        // The constructor takes no tag, so it is copied here; the clone's mOwner stays null until
        // SetOwner.
        clone->mTag = mTag;
        return clone;
    }
    void GetGoalLocation(GE3DPoint& point) override { point = GE3DPoint(1.0f, 2.0f, 0.0f); }
    void SetOwner(VHComplexUnit* unit) override { mOwner = unit; }
    void Abandon(VHComplexUnit*) override
    {
        if (mLog != nullptr)
            *mLog += "abandon ";
    }
    void RemovedFromQueue(VHComplexUnit*) override
    {
        if (mLog != nullptr)
            *mLog += "removed ";
    }
    void ReplaceUnit(VHComplexUnit*, VHComplexUnit*, VHComplexUnit*) override {}
    bool Suits(VHUnit*) override { return true; }
    bool IsAutoWaypoint() const override { return mAutoWaypoint; }

    // Not owned and may be null; otherwise it must outlive the goal and its clones, whose
    // destructors write to it.
    std::string* mLog;
    bool mAutoWaypoint;
    VHComplexUnit* mOwner = nullptr;
    long mTag = 0;
};

} // namespace VHUnitTest
