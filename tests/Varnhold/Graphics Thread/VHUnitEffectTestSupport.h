// The fixture of the effects that sit on units: the renderer's fixture world (complex units drawn
// with one box, a driven simulation clock), the data root's particle effect rows, the game's own
// effect makers and an effect manager in the world, graphic object 0 of the media table (a
// four-frame animation of 100 ms a frame) and tag points of a kind on the box.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "VHComplexUnit.h"
#include "VHDbDataRoot.h"
#include "VHDbMediaFakes.h"
#include "VHEffectManager.h"
#include "VHEffectQueues.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHParticleTestSupport.h"
#include "VHPreferences.h"
#include "VHRenderTestWorld.h"
#include "VHTagPoint.h"

namespace VHUnitEffectTest {

class UnitEffectScene
{
public:
    UnitEffectScene()
    {
        VHDeleteMediaTable();
        mObject = new VHGraphicObject();
        mObject->mFirstFrame[0] = 0;
        mObject->mLastFrame[0] = 3;
        mObject->mFrameTime[0] = 100;
        gMediaTable.push_back(mObject);
        auto table =
            VHDbFake::File(VHDbFake::Compile("dbgfxeffects", VHDbDataRoot::ParticleEffectRows()));
        EXPECT_EQ(VHGraphicEffect::LoadTable(table.get()), keseOK);
        mManager = new VHEffectManager();
        mWorld.mWorld.mWorld.SetEffectManager(mManager);
        VHRegisterEffectClasses();
        mDetail = *gEffectDetail;
        *gEffectDetail = 2;
        mWorld.mSimulation.mTickLength = 100;
        mUnit = mWorld.Make(VHRenderTest::kFixtureSwordsman, 1, 16.0f, 16.0f);
    }
    ~UnitEffectScene()
    {
        for (auto& entry : mTags)
            mWorld.mGraphic.mTagPoints.erase(entry.first);
        mManager->ClearEffects();
        VHReleaseEffectQueues();
        mWorld.mWorld.mWorld.SetEffectManager(nullptr);
        *gEffectDetail = mDetail;
        VHGraphicEffect::UnloadTable();
        VHDeleteMediaTable();
    }
    UnitEffectScene(const UnitEffectScene&) = delete;
    UnitEffectScene& operator=(const UnitEffectScene&) = delete;

    // The box shows tag points of a kind at the given places (no list of the kind: SetTagPoints
    // with `none`), named by `names` where given, else "tag<n>".
    void SetTagPoints(long kind, const std::vector<GE3DPoint>& points, bool none = false,
                      const std::vector<std::string>& names = {})
    {
        mWorld.mGraphic.mTagPoints.erase(kind);
        Tags& tags = mTags[kind];
        tags.mList.Clear();
        if (none)
            return;
        for (size_t i = 0; i < points.size(); ++i) {
            const std::string name = i < names.size() ? names[i] : "tag" + std::to_string(mNames++);
            const unsigned long index = mWorld.mBox->AddTagPoint(name.c_str(), {points[i]});
            tags.mList.Append(new VHTagPoint(mWorld.mBox, index));
        }
        tags.mByModel.clear();
        tags.mByModel[mWorld.mBox] = &tags.mList;
        mWorld.mGraphic.mTagPoints[kind] = &tags.mByModel;
    }

    // Graphic object 0's main model becomes the fixture's box (when it has none), held by a
    // reference that unloading its media lets go; TakeBackBoxModel gives the box back.
    void GiveBoxModel()
    {
        if (mObject->mMainModel != nullptr)
            return;
        mWorld.mBox->Reference();
        mObject->mMainModel = mWorld.mBox;
    }
    void TakeBackBoxModel()
    {
        if (mObject->mMainModel != mWorld.mBox)
            return;
        mObject->mMainModel = nullptr;
        mWorld.mBox->Dereference();
    }

    // An effect of a row made by the manager on a unit (the scene's unit when none is given).
    template <class Kind>
    Kind* OnUnit(long row, VHUnit* unit = nullptr, VHEffectID* id = nullptr,
                 ESResult expected = keseOK)
    {
        VHEffectID made = 0;
        EXPECT_EQ(mManager->CreateUnitEffect(unit != nullptr ? unit : mUnit,
                                             VHGraphicEffect::Get(static_cast<unsigned long>(row)),
                                             &made),
                  expected);
        if (id != nullptr)
            *id = made;
        return dynamic_cast<Kind*>(mManager->GetEffect(made));
    }
    // An effect of a row made by the manager at a point.
    template <class Kind>
    Kind* AtPoint(long row, const GE3DPoint& at, ESResult expected = keseOK)
    {
        VHEffectID made = 0;
        GE3DPoint point = at;
        EXPECT_EQ(mManager->CreatePlacedEffect(
                      point, VHGraphicEffect::Get(static_cast<unsigned long>(row)), &made),
                  expected);
        return dynamic_cast<Kind*>(mManager->GetEffect(made));
    }

    // One tick: the clock, then the manager's update.
    void Tick()
    {
        mWorld.mSimulation.mTime += mWorld.mSimulation.mTickLength;
        mManager->Update();
    }

    struct Tags
    {
        VHTagPointList mList;
        VHGraphicObject::TagPointsByModel mByModel;
    };

    VHRenderTest::RenderWorld mWorld;
    VHGraphicObject* mObject = nullptr;
    VHEffectManager* mManager = nullptr;
    VHComplexUnit* mUnit = nullptr;
    std::map<long, Tags> mTags;
    long mNames = 0;
    long mDetail = 2;
};

// The effect's saved record read into a bare effect of its class, its unit found again, and
// written once more: the same bytes. A record cut short does not load.
inline void ExpectRoundTrip(VHEffect& effect, VHEffect* (*bare)())
{
    const std::vector<uint8_t> bytes = VHParticleTest::Saved(effect);
    VHEffect* const loaded = bare();
    ASSERT_EQ(VHParticleTest::LoadInto(*loaded, bytes), keseOK) << effect.mEffectType;
    EXPECT_EQ(loaded->RepairPointers(), keseOK) << effect.mEffectType;
    EXPECT_EQ(VHParticleTest::Saved(*loaded), bytes) << effect.mEffectType;
    loaded->Release();
    VHEffect* const cut = bare();
    EXPECT_NE(VHParticleTest::LoadInto(*cut, std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)),
              keseOK)
        << effect.mEffectType;
    cut->Release();
}

} // namespace VHUnitEffectTest
