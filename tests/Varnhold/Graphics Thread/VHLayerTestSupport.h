// The scene of the game layers' tests: the recording rasterizer at 640 x 480 as the frame's
// rasterizer, a world of three players (the local one is player 1) on a 16 x 16 map, a model
// manager for the layers' own models, a texture manager that makes a small texture for every
// name (or none for the names a test marks missing), the game preferences restored after the
// test, and a driven clock.
#pragma once

#include <map>
#include <set>
#include <string>

#include "GEModelManager.h"
#include "GERecordingRasterizer.h"
#include "GETexture.h"
#include "GETextureManager.h"
#include "RTSGraphicsTestSupport.h"
#include "VHEffect.h"
#include "VHEffectQueues.h"
#include "VHLighting.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHPreferences.h"
#include "VHRenderObject.h"
#include "VHRenderLists.h"
#include "VHRenderObjects.h"
#include "VHWorld.h"

namespace VHLayerTest {

class Textures : public GETextureManager
{
public:
    Textures() : GETextureManager(nullptr) { gTextureManager = this; }
    ~Textures() override
    {
        gTextureManager = nullptr;
        for (auto& entry : mTextures)
            entry.second->Dereference();
    }
    GETexture* LoadTexture(const UString& name, const GETextureDescription& description) override
    {
        mLoads.emplace_back(name.GetText(), description);
        if (mMissing.count(name.GetText()) != 0)
            return nullptr;
        auto found = mTextures.find(name.GetText());
        if (found == mTextures.end())
            found =
                mTextures
                    .emplace(name.GetText(), new GETexture(static_cast<GETextureManager*>(nullptr)))
                    .first;
        found->second->Reference();
        return found->second;
    }
    GETexture* Named(const std::string& name) const
    {
        auto found = mTextures.find(name);
        return found == mTextures.end() ? nullptr : found->second;
    }
    // References held by others than the manager.
    long UserReferences(const std::string& name) const
    {
        GETexture* const texture = Named(name);
        return texture == nullptr ? 0 : static_cast<long>(texture->GetReferenceCount()) - 1;
    }

    std::set<std::string> mMissing;
    std::map<std::string, GETexture*> mTextures;
    std::vector<std::pair<std::string, GETextureDescription>> mLoads;
};

class Scene
{
public:
    static constexpr unsigned long kWidth = 640;
    static constexpr unsigned long kHeight = 480;

    Scene()
    {
        mRasterizer.Activate();
        mRasterizer.ActivateRenderingSurface(0, nullptr, nullptr, kWidth, kHeight);
        gRasterizer = &mRasterizer;
        gModelManager = &mModels;
        mSavedSettings = gGamePreferences.mSettings;
        for (long i = 0; i < 3; ++i) {
            mPlayers[i] = new VHPlayer();
            mPlayers[i]->mPlayerNumber = i;
            mWorld.SetPlayer(i, mPlayers[i]);
        }
        mWorld.mNumPlayers = 3;
        mWorld.mLocalPlayer = 1;
        mWorld.SetCurrentPlayer(mPlayers[1]);
        mWorld.SetMap(new VHMap(16, 16, 3, 0));
        gWorld = &mWorld;
        gOrthographicView = false;
        VHInitialiseScene();
        gCameraFollowing.store(true);
        // The first preparation only starts the clocks.
        Frame(0);
    }
    ~Scene()
    {
        VHReleaseScene();
        gCameraFollowing.store(false);
        gWorld = nullptr;
        gFreeCamera = false;
        gGamePreferences.mSettings = mSavedSettings;
        gModelManager = nullptr;
        gRasterizer = nullptr;
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Starts a new frame after ms of driven time: the per-frame guards are cleared and the
    // view, letterbox and lighting preparation runs.
    void Frame(uint64_t ms)
    {
        mClock.AdvanceMilliseconds(ms);
        VHClearFrameGuards();
        VHRenderObject::Fn10C036();
    }
    VHMap& Map() { return *mWorld.GetMap(); }
    // The index of the first call of a name at or after a position; the call count when none.
    size_t Find(const std::string& name, size_t from = 0) const
    {
        const std::vector<std::string> names = mRasterizer.Names();
        for (size_t i = from; i < names.size(); ++i)
            if (names[i] == name)
                return i;
        return names.size();
    }

    RTSGraphicsTestSupport::FakeClock mClock;
    GERecordingRasterizer mRasterizer;
    GEModelManager mModels;
    Textures mTextures;
    VHWorld mWorld;
    VHPlayer* mPlayers[3] = {};
    VHGameSettings mSavedSettings;
};

} // namespace VHLayerTest

namespace VHLayerTest {

// An effect that, drawn in a pass, leaves a SetDebugColor call whose red value is the pass
// number, so a test sees where in the layer's calls each pass ran.
class PassProbe : public VHEffect2D
{
public:
    PassProbe() : VHEffect2D(nullptr, nullptr, 1003, false, nullptr) {}
    ESResult PrepareQueue() override { return keseOK; }
    ESResult SetUp() override { return keseOK; }
    ESResult Step() override { return keseOK; }
    ESResult DrawPass2() override { return Mark(2); }
    ESResult DrawPass3() override { return Mark(3); }
    ESResult DrawPass4() override { return Mark(4); }
    ESResult DrawPass5() override { return Mark(5); }
    ESResult DrawPass6() override { return Mark(6); }

    // Queues a new probe for a pass; the queue holds its only reference.
    static void QueueFor(unsigned long pass)
    {
        PassProbe* const probe = new PassProbe();
        gEffectQueues[pass - 2][nullptr].push_back(probe);
    }

private:
    static ESResult Mark(unsigned long pass)
    {
        if (gRasterizer != nullptr)
            gRasterizer->SetDebugColor(GEColor{static_cast<float>(pass), 0.0f, 0.0f});
        return keseOK;
    }
};

// The passes whose probes ran, in call order, and the call index of each.
inline std::vector<std::pair<unsigned long, size_t>> ProbesRun(const GERecordingRasterizer& r)
{
    std::vector<std::pair<unsigned long, size_t>> runs;
    const std::vector<std::string> names = r.Names();
    const std::vector<const GERecordedCall*> colors = r.Calls("SetDebugColor");
    size_t next = 0;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == "SetDebugColor" && next < colors.size())
            runs.emplace_back(static_cast<unsigned long>(colors[next++]->mColor.red), i);
    return runs;
}

} // namespace VHLayerTest

#include "GEModel.h"
#include "VHGraphicObject.h"

namespace VHLayerTest {

// A loaded graphic object whose variant 0 is a small model of its own (one material, four
// vertices) with a texture, and the model's number among the test's models.
class Graphic
{
public:
    explicit Graphic(const char* name, float alphaReference = 0.0f, float detail = 1.0f)
    {
        mModel = gModelManager->CreateModel(2, 4, 1, 0, 1, 0, name, 1);
        mTexture = new GETexture(static_cast<GETextureManager*>(nullptr));
        mObject.mLoaded = 1;
        mObject.mModels[0] = mModel;
        mObject.mTextures[0] = mTexture;
        mObject.mAlphaReference = alphaReference;
        mObject.mDetailFactor = detail;
    }
    ~Graphic()
    {
        mObject.mModels[0] = nullptr;
        mObject.mTextures[0] = nullptr;
        mObject.mMainModel = nullptr;
        mTexture->Dereference();
    }
    Graphic(const Graphic&) = delete;
    Graphic& operator=(const Graphic&) = delete;

    VHGraphicObject mObject;
    GEModel* mModel = nullptr;
    GETexture* mTexture = nullptr;
};

} // namespace VHLayerTest

namespace VHLayerTest {

// A record of the render lists' pools at its defaults (a pool's records keep last frame's values
// until the fill writes them).
inline VHRenderUnit* FreshUnit()
{
    VHRenderUnit* const r = VHRenderLists::sInstance.NewUnit();
    *r = VHRenderUnit();
    return r;
}
inline VHRenderShadow* FreshObject()
{
    VHRenderShadow* const b = VHRenderLists::sInstance.NewObject();
    *b = VHRenderShadow();
    return b;
}

} // namespace VHLayerTest
