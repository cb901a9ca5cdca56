// The effect framework's test fixture: a world on a 16 x 16 map of three players (nature, 1 and 2,
// player 1 local), the data root's graphic effects of the effect tests, an effect manager installed
// in the world, and one test effect class per base (a sprite and a model) registered under the
// data root's effect types in every registry. The test effects write what happens to them into a
// shared log.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "GETexture.h"
#include "VHDbDataRoot.h"
#include "VHDbMediaFakes.h"
#include "VHEffect.h"
#include "VHEffectBatches.h"
#include "VHEffectManager.h"
#include "VHEffectQueues.h"
#include "VHGraphicEffect.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHPreferences.h"
#include "VHRenderObjects.h"
#include "VHWorld.h"

namespace VHEffectTest {

// The effect types of the data root's rows.
constexpr long kSpriteType = 2;
constexpr long kModelType = 3;
constexpr long kDetailedType = 5; // detail 2
constexpr long kRefusingType = 6; // the makers refuse
constexpr long kNoMakerType = 70;
constexpr long kFailingSetUpType = 7;

inline std::vector<std::string>& Log()
{
    static std::vector<std::string> sLog;
    return sLog;
}

// What a test effect does: its Step result, the pass it queues for, its texture.
struct Behaviour
{
    ESResult mStep = keseOK;
    unsigned long mPass = 5;
    GETexture* mTexture = nullptr;
    // Sprites each draw pass adds (glow sprites).
    unsigned long mSprites = 0;
};

template <class Base>
class TestEffect : public Base
{
public:
    template <class... Arguments>
    explicit TestEffect(const char* name, Arguments... arguments) : Base(arguments...), mName(name)
    {}
    ~TestEffect() override { Log().push_back("deleted " + mName); }

    ESResult PrepareQueue() override { return keseOK; }
    ESResult SetUp() override
    {
        return this->mGraphicEffect != nullptr && this->mGraphicEffect->mKind == kFailingSetUpType
                   ? keseNotOpen
                   : keseOK;
    }
    ESResult Step() override
    {
        Log().push_back("step " + mName);
        return mBehaviour.mStep;
    }
    ESResult Queue(VHEffectQueue* queues) override
    {
        const ESResult base = Base::Queue(queues);
        if (base != keseOK)
            return base;
        queues[mBehaviour.mPass - 2][mBehaviour.mTexture].push_back(this);
        return keseOK;
    }
    ESResult DrawPass2() override { return Draw(2); }
    ESResult DrawPass3() override { return Draw(3); }
    ESResult DrawPass4() override { return Draw(4); }
    ESResult DrawPass5() override { return Draw(5); }
    ESResult DrawPass6() override { return Draw(6); }

    std::string mName;
    Behaviour mBehaviour;

private:
    ESResult Draw(unsigned long pass)
    {
        Log().push_back("draw " + mName + " " + std::to_string(pass));
        for (unsigned long i = 0; i < mBehaviour.mSprites; ++i)
            AddGlowSprite(GE3DPoint(1.0f, 1.0f, 0.0f), GEColor{1.0f, 1.0f, 1.0f}, 0.0f, 1.0f, 1.0f,
                          1.0f, 1.0f);
        return keseOK;
    }
};

class TestSprite : public TestEffect<VHEffect2D>
{
public:
    static constexpr long kClassType = 1002;
    TestSprite(VHUnit* unit, VHGraphicEffect* effect)
        : TestEffect<VHEffect2D>("sprite", unit, effect, kClassType, false, nullptr)
    {}
    // The bare sprite of a saved game.
    TestSprite() : TestEffect<VHEffect2D>("loaded sprite", kClassType, nullptr) {}
};

class TestModel : public TestEffect<VHEffect3D>
{
public:
    static constexpr long kClassType = 1003;
    TestModel(VHUnit* unit, VHGraphicEffect* effect)
        : TestEffect<VHEffect3D>("model", unit, effect, kClassType, false)
    {}
    TestModel() : TestEffect<VHEffect3D>("loaded model", kClassType) {}
};

// The class of a type: models for kModelType, sprites otherwise.
inline VHEffect* Make(VHUnit* unit, VHGraphicEffect* effect)
{
    if (effect->mKind == kModelType)
        return new TestModel(unit, effect);
    return new TestSprite(unit, effect);
}

inline VHEffect* Refuse(VHGraphicEffect* effect, long& result)
{
    if (effect->mKind != kRefusingType)
        return nullptr;
    result = kVHEffectNotQueued;
    return nullptr;
}

inline VHEffect* MakeUnit(VHUnit* unit, VHGraphicEffect* effect, bool, long, long, long& result)
{
    return effect->mKind == kRefusingType ? Refuse(effect, result) : Make(unit, effect);
}
inline VHEffect* MakeBetween(VHUnit* from, VHUnit*, VHGraphicEffect* effect, long& result)
{
    return effect->mKind == kRefusingType ? Refuse(effect, result) : Make(from, effect);
}
inline VHEffect* MakePoint(VHUnit* unit, GE3DPoint&, VHGraphicEffect* effect, long, long& result)
{
    return effect->mKind == kRefusingType ? Refuse(effect, result) : Make(unit, effect);
}
inline VHEffect* MakePlaced(GE3DPoint&, VHGraphicEffect* effect)
{
    return effect->mKind == kRefusingType ? nullptr : Make(nullptr, effect);
}
inline VHEffect* MakeTransformation(const GETransformation&, VHGraphicEffect* effect)
{
    return effect->mKind == kRefusingType ? nullptr : Make(nullptr, effect);
}
inline VHEffect* MakeSavedSprite()
{
    return new TestSprite();
}
inline VHEffect* MakeSavedModel()
{
    return new TestModel();
}

class EffectScene
{
public:
    EffectScene()
    {
        Log().clear();
        auto table = VHDbFake::File(VHDbFake::Compile("dbgfxeffects", VHDbDataRoot::EffectRows()));
        EXPECT_EQ(VHGraphicEffect::LoadTable(table.get()), keseOK);
        for (long i = 0; i < 3; ++i) {
            mPlayers[i] = new VHPlayer();
            mPlayers[i]->mPlayerNumber = i;
            mWorld.SetPlayer(i, mPlayers[i]);
        }
        mWorld.mNumPlayers = 3;
        mWorld.mLocalPlayer = 1;
        mWorld.SetCurrentPlayer(mPlayers[1]);
        mWorld.SetMap(new VHMap(16, 16, 3, 0));
        mManager = new VHEffectManager();
        mWorld.SetEffectManager(mManager);
        gWorld = &mWorld;
        for (const VHDbDataRoot::EffectRow& row : VHDbDataRoot::kEffectRows) {
            const unsigned long type = static_cast<unsigned long>(row.mKind);
            gUnitEffectClasses.RegisterOwn(type, &MakeUnit);
            gBetweenUnitsEffectClasses.RegisterOwn(type, &MakeBetween);
            gPointEffectClasses.RegisterOwn(type, &MakePoint);
            gPlacedEffectClasses.RegisterOwn(type, &MakePlaced);
            gTransformationEffectClasses.RegisterOwn(type, &MakeTransformation);
        }
        const unsigned long none = static_cast<unsigned long>(kNoMakerType);
        gUnitEffectClasses.RegisterOwn(none, nullptr);
        gBetweenUnitsEffectClasses.RegisterOwn(none, nullptr);
        gPointEffectClasses.RegisterOwn(none, nullptr);
        gPlacedEffectClasses.RegisterOwn(none, nullptr);
        gTransformationEffectClasses.RegisterOwn(none, nullptr);
        gSavedEffectClasses.RegisterOwn(TestSprite::kClassType, &MakeSavedSprite);
        gSavedEffectClasses.RegisterOwn(TestModel::kClassType, &MakeSavedModel);
        mDetail = *gEffectDetail;
        *gEffectDetail = 2;
        gFreeCamera = true;
        ShowEverything();
    }
    ~EffectScene()
    {
        VHReleaseEffectQueues();
        mWorld.SetEffectManager(nullptr);
        gWorld = nullptr;
        gFreeCamera = false;
        gOrthographicView = false;
        gViewport = GEViewport();
        *gEffectDetail = mDetail;
        VHGraphicEffect::UnloadTable();
    }
    EffectScene(const EffectScene&) = delete;
    EffectScene& operator=(const EffectScene&) = delete;

    VHGraphicEffect* Row(unsigned long id) const { return VHGraphicEffect::Get(id); }
    // The row of a type in the data root's table.
    VHGraphicEffect* OfType(long type) const
    {
        for (unsigned long i = 0; i < VHDbDataRoot::kEffectRowCount; ++i)
            if (VHDbDataRoot::kEffectRows[i].mKind == type)
                return Row(i + 1);
        return nullptr;
    }
    VHMap& Map() { return *mWorld.GetMap(); }

    // A placed test effect of a type at a point, entered in its region cell; null when none was
    // made.
    template <class Kind>
    Kind* Place(long type, const GE3DPoint& at, VHEffectID* id = nullptr)
    {
        VHEffectID made = 0;
        GE3DPoint point = at;
        mManager->CreatePlacedEffect(point, OfType(type), &made);
        if (id != nullptr)
            *id = made;
        Kind* const effect = dynamic_cast<Kind*>(mManager->GetEffect(made));
        if (effect != nullptr)
            effect->MoveToPoint(at);
        return effect;
    }

    // Every terrain row of the map visible, and an orthographic view that holds every sphere.
    void ShowEverything()
    {
        Map().mTerrainMesh.mVisibleRows.clear();
        for (long row = 0; row < 32; ++row)
            Map().mTerrainMesh.mVisibleRows.push_back({row, {0, 31}});
        gOrthographicView = true;
        gViewport = GEViewport();
        gViewport.mOrthographicXScale = 0.0f;
        gViewport.mOrthographicZScale = 0.0f;
        gViewport.mOrthographicZOffset = 0.5f;
    }

    VHWorld mWorld;
    VHPlayer* mPlayers[3] = {};
    VHEffectManager* mManager = nullptr;
    long mDetail = 2;
};

// The bytes of a manager's chunk.
inline std::vector<uint8_t> SaveChunk(VHEffectManager& manager, ESResult* result = nullptr)
{
    FSMemoryFile file(256, true, 1);
    file.Open(kfsaWrite);
    const ESResult saved = manager.Save(0, 231, file);
    if (result != nullptr)
        *result = saved;
    unsigned long length = 0;
    file.GetLength(length);
    std::vector<uint8_t> bytes(length);
    file.SetPosition(0, 0, false);
    unsigned long count = 0;
    if (length > 0)
        file.Read(bytes.data(), length, count);
    return bytes;
}

// Loads bytes into a manager: the load's and the pointer repair's result.
inline ESResult LoadChunk(VHEffectManager& manager, const std::vector<uint8_t>& bytes,
                          unsigned long minor = 231)
{
    auto file = VHDbFake::File(bytes);
    const ESResult loaded = manager.Load(0, minor, *file);
    if (loaded != keseOK)
        return loaded;
    return manager.RepairPointers(0, minor);
}

} // namespace VHEffectTest
