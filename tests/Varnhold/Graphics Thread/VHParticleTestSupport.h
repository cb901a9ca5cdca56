// The particle tests' world: a 16 x 16 flat map (a diamond of 32 rows; the middle is (16, 16)) of three players (player 1 local) seen whole
// through an orthographic view, the data root's particle effect rows, the game's own effect makers
// and an effect manager, graphic object 0 of the media table, with a simulation clock the tests drive tick by tick.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "VHDbDataRoot.h"
#include "VHDbMediaFakes.h"
#include "VHEffectManager.h"
#include "VHEffectQueues.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHPreferences.h"
#include "VHRenderObjects.h"
#include "VHSimulationHost.h"
#include "VHWorld.h"

namespace VHParticleTest {

class Clock : public VHSimulationHost
{
public:
    Clock() { VHSetSimulationHost(this); }
    ~Clock() override { VHSetSimulationHost(nullptr); }
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;
    unsigned long GetGameTime() override { return mTime; }
    unsigned long GetTickLength() override { return mTick; }

    unsigned long mTime = 0;
    unsigned long mTick = 100;
};

class ParticleScene
{
public:
    // The effect rows are the particle rows unless others are given.
    explicit ParticleScene(const std::string& rows = VHDbDataRoot::ParticleEffectRows())
    {
        // Graphic object 0 of the media table: a four-frame animation of 100 ms a frame, without
        // models, textures or sounds.
        VHDeleteMediaTable();
        mGraphicObject = new VHGraphicObject();
        mGraphicObject->mFirstFrame[0] = 0;
        mGraphicObject->mLastFrame[0] = 3;
        mGraphicObject->mFrameTime[0] = 100;
        mGraphicObject->mAlphaReference = 50.0f;
        gMediaTable.push_back(mGraphicObject);
        // Graphic object 1: an animation of frames 5 to 8.
        VHGraphicObject* const late = new VHGraphicObject();
        late->mFirstFrame[0] = 5;
        late->mLastFrame[0] = 8;
        late->mFrameTime[0] = 100;
        gMediaTable.push_back(late);
        auto table = VHDbFake::File(VHDbFake::Compile("dbgfxeffects", rows));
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
        VHRegisterEffectClasses();
        mDetail = *gEffectDetail;
        *gEffectDetail = 2;
        gFreeCamera = true;
        gOrthographicView = true;
        gViewport = GEViewport();
        gViewport.mOrthographicXScale = 0.0f;
        gViewport.mOrthographicZScale = 0.0f;
        gViewport.mOrthographicZOffset = 0.5f;
    }
    ~ParticleScene()
    {
        VHReleaseEffectQueues();
        mWorld.SetEffectManager(nullptr);
        gWorld = nullptr;
        gFreeCamera = false;
        gOrthographicView = false;
        gViewport = GEViewport();
        *gEffectDetail = mDetail;
        VHGraphicEffect::UnloadTable();
        VHDeleteMediaTable();
    }
    ParticleScene(const ParticleScene&) = delete;
    ParticleScene& operator=(const ParticleScene&) = delete;

    VHGraphicEffect* Row(long id) const
    {
        return VHGraphicEffect::Get(static_cast<unsigned long>(id));
    }

    // The column of the last tile of a row of the map and of its terrain mesh (the map is a
    // diamond: its rows have spans of their own).
    float LastTileOfRow(long row)
    {
        long last = -1;
        for (long x = 0; x < 64; ++x)
            if (mWorld.GetMap()->GetTile(x, row) != nullptr &&
                mWorld.GetMap()->mTerrainMesh.GetTile(x, row) != nullptr)
                last = x;
        return static_cast<float>(last);
    }

    // The game time moves on by one tick.
    void Advance() { mClock.mTime += mClock.mTick; }
    // One tick: the time, then the manager's step of every effect.
    void Tick()
    {
        Advance();
        mManager->Update();
    }

    Clock mClock;
    VHGraphicObject* mGraphicObject = nullptr;
    VHWorld mWorld;
    VHPlayer* mPlayers[3] = {};
    VHEffectManager* mManager = nullptr;
    long mDetail = 2;
};

// An effect of a row made by the manager along a line, set up; the manager holds it (null when
// none of that kind was made).
template <class Kind>
Kind* Launch(ParticleScene& scene, long row, const GE3DPoint& start, const GEVector& velocity)
{
    GE3DLine line(start, velocity);
    VHEffectID id = 0;
    EXPECT_EQ(scene.mManager->CreateLineEffect(line, scene.Row(row), &id), keseOK);
    return dynamic_cast<Kind*>(scene.mManager->GetEffect(id));
}

// The draw pass (2 to 6) an effect queues itself for in a frame's own queues, 0 when it does not
// queue; the result of its Queue goes to `result` when one is given.
inline unsigned long QueuedPass(VHEffect& effect, ESResult* result = nullptr)
{
    VHEffectQueue queues[kVHEffectQueueCount];
    const ESResult queued = effect.Queue(queues);
    if (result != nullptr)
        *result = queued;
    for (unsigned long i = 0; i < kVHEffectQueueCount; ++i)
        if (!queues[i].empty())
            return i + 2;
    return 0;
}

// The bytes an effect saves.
inline std::vector<uint8_t> Saved(VHEffect& effect, unsigned long minor = 231)
{
    FSMemoryFile file(256, true, 1);
    file.Open(kfsaWrite);
    EXPECT_EQ(effect.Save(0, minor, file), keseOK);
    unsigned long length = 0;
    file.GetLength(length);
    std::vector<uint8_t> bytes(length);
    file.SetPosition(0, 0, false);
    unsigned long count = 0;
    if (length > 0)
        file.Read(bytes.data(), length, count);
    return bytes;
}

// Loads the bytes into a bare effect: the load's result.
inline ESResult LoadInto(VHEffect& effect, const std::vector<uint8_t>& bytes,
                         unsigned long minor = 231)
{
    auto file = VHDbFake::File(bytes);
    return effect.Load(0, minor, *file);
}

} // namespace VHParticleTest
