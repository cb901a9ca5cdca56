// The map-view tests' stand-ins: a map view whose pointer, picked unit, ground point and window
// the test sets and that records the click markers and the pointer's clip rectangles, and a
// communications object that keeps every message handed to it, in order.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NEMessage.h"
#include "VHCombatTables.h"
#include "NESynchronousCommunications.h"
#include "VHMapView.h"
#include "VHMessage.h"
#include "VHMessageTestSupport.h"
#include "VHUnit.h"

namespace VHMapViewTest {

struct Marker
{
    long mEffect;
    GE3DPoint mPoint;
    VHUnit* mTarget;
    unsigned long mOwner;
};

class FakeMapView : public VHMapView
{
public:
    FakeMapView() { VHSetMapView(this); }
    ~FakeMapView() override { VHSetMapView(nullptr); }
    FakeMapView(const FakeMapView&) = delete;
    FakeMapView& operator=(const FakeMapView&) = delete;

    GE2DPoint GetPointer() override { return mPointer; }
    unsigned long GetModifiers() override { return mModifiers; }
    VHUnit* PickUnit(const GE2DPoint&, bool preferResources) override
    {
        mPreferResources.push_back(preferResources);
        if (mPicked != nullptr)
            mPicked->Reference();
        return mPicked;
    }
    bool PointUnitOrTile(const GE2DPoint&, bool waterSurface, GE3DPoint& world) override
    {
        mWaterAsked.push_back(waterSurface);
        world = mGround;
        return mGroundHit;
    }
    bool PointOnPlane(const GE2DPoint& point, float z, GE3DPoint& world) override
    {
        // One tile per 10 pixels, x to the right and y up the screen, from the ground point.
        world = GE3DPoint(mGround.x + (point.x - mPlaneOrigin.x) / 10.0f,
                          mGround.y - (point.y - mPlaneOrigin.y) / 10.0f, z);
        return true;
    }
    GERectangle GetViewRectangle() override { return mView; }
    GERectangle GetFrameViewRectangle() override { return mFrameView; }
    GEViewport GetFrameViewport() override { return mFrameViewport; }
    float GetCameraZoom() override { return mZoom; }
    GE2DPoint GetWindowSize() override { return mWindow; }
    void SetPointerClip(const GERectangle& clip) override { mClips.push_back(clip); }
    bool CreateClickMarker(long effect, const GE3DPoint& point, VHUnit* target,
                           unsigned long owner) override
    {
        mMarkers.push_back({effect, point, target, owner});
        return true;
    }
    void SetPointerKind(unsigned long kind) override { mPointerKind = kind; }

    GE2DPoint mPointer{100.0f, 100.0f};
    GE2DPoint mPlaneOrigin{100.0f, 100.0f};
    unsigned long mModifiers = 0;
    VHUnit* mPicked = nullptr;
    GE3DPoint mGround{0.0f, 0.0f, 0.0f};
    bool mGroundHit = true;
    GERectangle mView = GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 400.0f);
    GERectangle mFrameView = GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 400.0f);
    GEViewport mFrameViewport;
    float mZoom = 1.0f;
    GE2DPoint mWindow{640.0f, 480.0f};
    std::vector<bool> mPreferResources;
    std::vector<bool> mWaterAsked;
    std::vector<GERectangle> mClips;
    std::vector<Marker> mMarkers;
    unsigned long mPointerKind = 0;
};

// Keeps one reference on each message handed over; the wire bytes tell two streams apart.
class RecordingCommunications : public VHFakeCommunications
{
public:
    RecordingCommunications() : VHFakeCommunications(true) {}
    ~RecordingCommunications() override { Clear(); }

    ESResult ProcessLocalUserInput(NEMessage* message, uint8_t routing) override
    {
        message->Reference();
        mMessages.push_back(message);
        mRoutings.push_back(routing);
        VHFakeCommunications::ProcessLocalUserInput(message, routing);
        return mResult;
    }
    void Clear()
    {
        for (NEMessage* const message : mMessages)
            message->Dereference();
        mMessages.clear();
        mRoutings.clear();
        mInputs.clear();
    }
    template <class M>
    M* Only()
    {
        EXPECT_EQ(mMessages.size(), 1u);
        return mMessages.size() == 1 ? dynamic_cast<M*>(mMessages.front()) : nullptr;
    }

    std::vector<NEMessage*> mMessages;
    std::vector<uint8_t> mRoutings;
    ESResult mResult = keseOK;
};

// A damage table for the life of the object in which every column of the given value damages
// every family, so that the fixture's units can attack one another.
class DamageTable
{
public:
    explicit DamageTable(float value = 1.0f)
        : mRow(kVHDamageColumns, value), mRows(kRows, mRow.data()), mSaved(gU4E8708),
          mSavedRows(gU4E8714), mSavedColumns(gU4E8718)
    {
        gU4E8708 = mRows.data();
        gU4E8714 = kRows;
        gU4E8718 = kVHDamageColumns;
    }
    ~DamageTable()
    {
        gU4E8708 = mSaved;
        gU4E8714 = mSavedRows;
        gU4E8718 = mSavedColumns;
    }
    DamageTable(const DamageTable&) = delete;
    DamageTable& operator=(const DamageTable&) = delete;

    std::vector<float> mRow;

private:
    static constexpr unsigned long kRows = 64;
    std::vector<float*> mRows;
    float** mSaved;
    unsigned long mSavedRows;
    unsigned long mSavedColumns;
};

} // namespace VHMapViewTest
