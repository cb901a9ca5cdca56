// The renderer's fixture world on the units' fixture classes: a 16 x 16 map (or a square of the
// given side) of two players at war (player 1 local) seen from the south and above through a
// 640 x 480 perspective view, every tile in the terrain's visible rows, the classes drawn with
// one small box, and a unit picker of its own installed. Fill() runs the render-list fill of a
// new frame.
#pragma once

#include <gtest/gtest.h>

#include <type_traits>

#include "GETerrainMeshSlots.h"
#include "GETestModels.h"
#include "VHGraphicObject.h"
#include "VHPreferences.h"
#include "VHRenderLists.h"
#include "VHRenderObject.h"
#include "VHRenderObjects.h"
#include "VHTreeCache.h"
#include "VHUnitPicker.h"
#include "VHUnitTestSupport.h"

namespace VHRenderTest {

using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureSwordsman;
using VHDbDataRoot::kFixtureTree;
using VHDbDataRoot::kFixtureWaypointMarker;

constexpr long kSide = 16;

class RenderWorld
{
public:
    explicit RenderWorld(long side = kSide)
        : mWorld(side),
          mBox(GEMakeBox("box", GE3DPoint(-0.3f, -0.3f, 0.0f), GE3DPoint(0.3f, 0.3f, 1.0f))),
          mPicker(64)
    {
        mWorld.mWorld.mLocalPlayer = 1;
        for (long type : {kFixtureTree, kFixtureSwordsman, kFixtureHouse, kFixtureWaypointMarker}) {
            VHUnitClass* const c = VHUnitTest::FixtureClasses::Get(type);
            c->mScale = 1.0f;
            c->mShadowScale = 0.8f;
            c->mSelectionSize = 0.5f;
            c->mGraphic = &mGraphic;
            for (VHUnitTest::FakePlayer* const player : mWorld.mPlayers) {
                VHUnitClassUpgrade* const upgrade = player->GetUnitClassUpgrade(type);
                upgrade->mGraphic = &mGraphic;
                upgrade->mScale = 1.0f;
            }
        }
        for (unsigned long slot = 0; slot < kVHGraphicSlotCount; ++slot) {
            mGraphic.mModels[slot] = mBox;
            mGraphic.mTextures[slot] = nullptr;
        }
        mGraphic.mMainModel = mBox;
        // The players hold their classes' media while units of them exist; the records' uses
        // come and go above that one.
        mGraphic.LoadMedia();
        mSavedPicker = gUnitPicker;
        gUnitPicker = &mPicker;
        mSavedMode = gHiddenUnitsMode;
        gHiddenUnitsMode = &mHiddenMode;
        gFreeCamera = false;
        gOrthographicView = false;
        // Every tile is seen by the local player unless a test says otherwise.
        mWorld.mPlayers[1]->mWorldVisible = true;
        // The camera looks at the middle of the map from the south and above.
        const float f = static_cast<float>(side);
        const GE3DPoint eye(f, f * 0.125f, f * 0.875f);
        GETransformation camera;
        camera.MakeLookAtTransform(eye, GE3DPoint(f, f, 0.0f));
        camera.SetPosition(eye);
        mWorld.mWorld.mCameraTransformation = camera;
        gViewport.SetViewRectangle(GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f));
        gViewport.SetFieldOfView(1.6f);
        gViewport.SetFrontClippingDistance(1.0f);
        gViewport.SetRearClippingDistance(200.0f * f / static_cast<float>(kSide));
        // The tests lay out the visible tiles themselves: the frame's view preparation keeps them.
        mSavedVisibleTerrain = gGETerrainMeshSlots.mUpdateVisibleTerrain;
        gGETerrainMeshSlots.mUpdateVisibleTerrain = [](GETerrainMesh&, const GETransformation&,
                                                       GEViewport&, unsigned long, unsigned long,
                                                       unsigned long, bool) {};
        VHMap* const map = mWorld.mWorld.GetMap();
        map->mTerrainMesh.mVisibleRows.clear();
        for (long y = 0; y < static_cast<long>(map->mGridSize); ++y)
            map->mTerrainMesh.mVisibleRows.emplace_back(
                y, std::make_pair(map->GetRowFirst(y), map->GetRowLast(y)));
    }
    ~RenderWorld()
    {
        // As at scene release: the records and their media uses go, the picker lets go.
        VHUnloadRenderLists();
        mPicker.Lock();
        mPicker.Clear();
        mPicker.Unlock();
        gU4E9230.clear();
        gUnitPicker = mSavedPicker;
        gHiddenUnitsMode = mSavedMode;
        gGETerrainMeshSlots.mUpdateVisibleTerrain = mSavedVisibleTerrain;
        for (long type : {kFixtureTree, kFixtureSwordsman, kFixtureHouse, kFixtureWaypointMarker}) {
            VHUnitClass* const c = VHUnitTest::FixtureClasses::Get(type);
            c->mGraphic = nullptr;
            for (VHUnitTest::FakePlayer* const player : mWorld.mPlayers)
                player->GetUnitClassUpgrade(type)->mGraphic = nullptr;
        }
        for (unsigned long slot = 0; slot < kVHGraphicSlotCount; ++slot)
            mGraphic.mModels[slot] = nullptr;
        mGraphic.mMainModel = nullptr;
        sTrees.Clear();
        mBox->Dereference();
    }

    VHComplexUnit* Make(long type, long player, float x, float y)
    {
        VHComplexUnit* const unit = mWorld.Make(type, player, x, y);
        unit->mPhysicalModel.SetModel(mBox);
        unit->mPhysicalModel.mScale = 1.0f;
        unit->mIsComplete = true;
        return unit;
    }
    VHUnit* MakeSimple(long type, long player, long x, long y)
    {
        return mWorld.MakeSimple(type, player, x, y);
    }

    // A new frame; the view counts as moved, so that it is prepared again from the camera.
    void Fill()
    {
        gCameraFollowing.store(false);
        VHClearFrameGuards();
        VHRenderObject::FillRenderLists();
    }

    // How many records of the unit's id a list holds.
    template <class T>
    static size_t CountIn(VHRenderList<T>& list, const VHUnit* unit)
    {
        size_t count = 0;
        for (const auto& entry : list.Get())
            if constexpr (std::is_same_v<T, VHRenderUnit>) {
                if (entry.second->mUnitID == static_cast<int64_t>(unit->mUnitID))
                    ++count;
            }
        return count;
    }
    static size_t UnitRecords(const VHUnit* unit)
    {
        VHRenderLists& lists = VHRenderLists::sInstance;
        return CountIn(lists.mOpaqueUnits, unit) + CountIn(lists.mTranslucentUnits, unit);
    }
    static const VHRenderUnit* Record(const VHUnit* unit)
    {
        VHRenderLists& lists = VHRenderLists::sInstance;
        for (VHRenderList<VHRenderUnit>* list : {&lists.mOpaqueUnits, &lists.mTranslucentUnits})
            for (const auto& entry : list->Get())
                if (entry.second->mUnitID == static_cast<int64_t>(unit->mUnitID))
                    return entry.second;
        return nullptr;
    }

    VHUnitTest::FixtureClasses mClasses;
    VHUnitTest::DrivenSimulation mSimulation;
    VHUnitTest::UnitWorld mWorld;
    GEModel* mBox;
    VHGraphicObject mGraphic;
    VHUnitPicker mPicker;
    VHUnitPicker* mSavedPicker = nullptr;
    long mHiddenMode = 1;
    long* mSavedMode = nullptr;
    decltype(GETerrainMeshSlots::mUpdateVisibleTerrain) mSavedVisibleTerrain = nullptr;
};

} // namespace VHRenderTest
