/*
 * Keeps a list of falling drops, feeds it at a rate set by the elapsed time, and plays the rain
 * loop and rumbles that go with it. A step runs sounds, then production and fall, then the clock,
 * and the sounds depend on that order because they look for an elapsed time of 0. Drawing reads a
 * separate copy of the list, filled by CopyDrawnParticles, not the list that the step changes. A
 * saved game holds counts and a timer instead of drop positions, so a load has two stages: Load
 * reads the number of drops and RepairPointers makes them anew.
 */
#include "VHE3DRain.h"

#include <cmath>

#include "GEModel.h"
#include "GERasterizer.h"
#include "SESoundManager.h"
#include "VHAnimationSound.h"
#include "VHEffectManager.h"
#include "VHEffectSupport.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHLighting.h"
#include "VHRecordStream.h"
#include "VHRenderObjects.h"
#include "VHSoundObject.h"
#include "VHUnitSoundParameters.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
// The rumbles: the first one within 2.25 s, the next 5 to 14 s after each.
constexpr float kFirstRumble = 9000.0f;
constexpr float kRumbleSpread = 9000.0f;
constexpr float kRumbleGap = 5000.0f;
// A drop on water leaves a splash in one case of sixteen.
constexpr long kSplashOdds = 15;

char sRainTag[] = "3DRain";
char sRumbleTag[] = "3D Rain Rumble";

// The sound object of an index, null when the index lies outside the table or names no entry.
VHSoundObject* SoundObject(const int64_t index)
{
    if (index < 0 || static_cast<uint64_t>(index) >= gSoundObjects.size())
        return nullptr;
    return gSoundObjects[static_cast<size_t>(index)];
}

// Plays a sound object the way the rain does: its own volume, centred, its loop flag.
SESMInstanceNode* Play(VHSoundObject& sound, char* tag)
{
    if (gSoundManager == nullptr)
        return nullptr;
    return gSoundManager->PlayAndReturnReferencedNode(
        static_cast<unsigned long>(sound.GetSampleId()), sound.mVolume, 0.0f, 1.0f, sound.mLooping,
        tag);
}

} // namespace

VHE3DRain::VHE3DRain(const std::vector<U2DPoint<long>>& tiles, VHGraphicEffect* const graphicEffect)
    : VHE3DWeather(kEffectType, tiles, graphicEffect)
{
    mRumbleTimer = GetEffectRandomFloat(0.0f, 0.25f) * kFirstRumble;
}

VHE3DRain::VHE3DRain() : VHE3DWeather(kEffectType)
{
    // Load replaces this draw with the saved timer.
    mRumbleTimer = GetEffectRandomFloat(0.0f, 0.25f) * kFirstRumble;
}

VHE3DRain::~VHE3DRain()
{
    StopSound();
    StopRumble();
    // The flag keeps a rain that never ran ReadParameters from giving back media it did not take.
    // Loading and unloading walk the same three IDs, so an ID used twice is taken twice and given
    // back twice.
    if (mSoundMediaLoaded)
        for (const int64_t id : {mRainSoundID, mRumbleSoundID1, mRumbleSoundID2})
            if (VHSoundObject* const sound = SoundObject(id))
                sound->UnloadMedia();
}

void VHE3DRain::StopSound()
{
    VHStopHeldSound(mRainSound);
}

void VHE3DRain::StopRumble()
{
    VHStopHeldSound(mRumbleSound);
}

void VHE3DRain::ReadParameters()
{
    VHE3DWeather::ReadParameters();
    if (mGraphicEffect != nullptr) {
        mRainSoundID = mGraphicEffect->mIntParam1;
        mRumbleSoundID1 = mGraphicEffect->mIntParam2;
        mRumbleSoundID2 = mGraphicEffect->mIntParam3;
    }
    // The media is taken once, whether the effect was set up or restored.
    if (!mSoundMediaLoaded) {
        mSoundMediaLoaded = true;
        for (const int64_t id : {mRainSoundID, mRumbleSoundID1, mRumbleSoundID2})
            if (VHSoundObject* const sound = SoundObject(id))
                sound->LoadMedia();
    }
    // One triangle, 0.04 wide and 0.6 high, serves for the drops. Its base lies at z 0, so a
    // drop's position marks its lower edge.
    if (mParticleModel == nullptr) {
        static const GE3DPoint kPoints[3] = {GE3DPoint(-0.02f, 0.0f, 0.0f),
                                             GE3DPoint(0.02f, 0.0f, 0.0f),
                                             GE3DPoint(0.0f, 0.0f, 0.6f)};
        static const GETextureCoordinate kUVs[3] = {GETextureCoordinate(0.0f, 1.0f),
                                                    GETextureCoordinate(1.0f, 1.0f),
                                                    GETextureCoordinate(0.5f, 0.0f)};
        static const unsigned long kPolygons[1][3] = {{0, 1, 2}};
        static const GEColor kColor{0.71f, 0.87f, 1.0f};
        mParticleModel = BuildParticleModel("textures\\raindrop", "VHE3DRainDropModel", kPoints,
                                            kUVs, 3, kPolygons, 1, 0.47f, &kColor);
    }
}

ESResult VHE3DRain::AddDrop()
{
    U2DPoint<long> tile;
    VH3DRainDrop drop{};
    if (!PickPoint(tile, drop.mX, drop.mY))
        return keseNotFound;
    const bool water = IsWaterTile(tile.mX, tile.mY);
    drop.mZ = mStartHeight;
    drop.mGround = water ? 0.0f : PointHeight(tile.mX, tile.mY);
    // The angle comes from the drop's place within its tile row, without another random draw: y
    // 12.25 on row 12 gives a quarter turn, about 1.57.
    drop.mAngle = (drop.mY - static_cast<float>(tile.mY)) * kTwoPi;
    drop.mOnWater = water ? 1 : 0;
    mDrops.push_back(drop);
    return keseOK;
}

ESResult VHE3DRain::UpdateDrops()
{
    ESResult result = keseOK;
    const unsigned long count = ProductionCount(kStartTime, kStartFraction, mDropsMade);
    // The cap is tested once before the batch, so the list can end above kMaxParticles by up to
    // one batch. mDropsMade counts the drops produced so far, not those still falling.
    if (mDrops.size() <= kMaxParticles)
        for (unsigned long i = 0; i < count; ++i) {
            result = AddDrop();
            // A failed add ends the batch and is not counted as made.
            if (result != keseOK)
                break;
            ++mDropsMade;
        }
    // The speed is per second and is added to the height, so falling needs a negative value: 50 ms
    // at -10 moves a drop by -0.5. Drops made in this step fall with the others.
    const float fall = VHEffectTickMs() * 0.001f * mFallSpeed;
    for (VH3DRainDrop& drop : mDrops)
        drop.mZ += fall;
    VHEffectManager* const manager = VHGetEffectManager();
    VHGraphicEffect* const splash = VHGraphicEffect::Get(kSplashEffect);
    // The callback gets a reference into mDrops while the list is being compacted, so nothing
    // called from it may add or remove drops.
    VHRemoveLandedDrops(mDrops, [&](const VH3DRainDrop& drop) {
        // The random number is drawn first, for drops on land too, so the number of draws does not
        // depend on where they landed.
        if (GetEffectRandomLong(0, kSplashOdds) == 0 && drop.mOnWater != 0 && manager != nullptr &&
            splash != nullptr) {
            GE3DPoint at(drop.mX, drop.mY, 0.0f);
            manager->CreatePlacedEffect(at, splash, nullptr);
        }
    });
    return result;
}

void VHE3DRain::SetSoundLevel(SESMInstanceNode* const node, const float level)
{
    if (node == nullptr || gSoundManager == nullptr)
        return;
    float volume = 0.0f;
    float pan = 0.0f;
    float pitch = 1.0f;
    VHComputeSoundParameters(1.0f, mTransformation.GetPosition(), volume, pan, pitch,
                             mRadius * 5.0f);
    volume *= level;
    // The quieter start matches the reduced drop rate: the rain loop, with level 0.5, plays at 0.5
    // * 0.4 = 0.2 of the computed volume until kStartTime.
    if (mElapsed < static_cast<float>(kStartTime))
        volume *= 0.4f;
    gSoundManager->SetSoundParameters(node, volume, pan, pitch);
}

ESResult VHE3DRain::StartSounds()
{
    if (!mShown)
        return keseOK;
    if (mElapsed == 0.0f || mJustRestored)
        if (VHSoundObject* const sound = SoundObject(mRainSoundID))
            VHHoldAnimationSound(mRainSound, Play(*sound, sRainTag));
    // The timer stands still while the rain is not shown, because the method has returned by then.
    mRumbleTimer -= VHEffectTickMs();
    if (mRumbleTimer <= 0.0f) {
        // Both ends of the range can be drawn, so 5 to 10 pick the first rumble in six cases of
        // eleven, and 0 to 4 the second in five.
        const int64_t id = GetEffectRandomLong(0, 10) > 4 ? mRumbleSoundID1 : mRumbleSoundID2;
        if (VHSoundObject* const sound = SoundObject(id))
            VHHoldAnimationSound(mRumbleSound, Play(*sound, sRumbleTag));
        // The timer is set afresh, even when no sound object was found, and time past zero is not
        // carried over. A draw of 0.5 gives 4500 + 5000 = 9500 ms.
        mRumbleTimer = std::floor(GetEffectRandomFloat(0.0f, 1.0f) * kRumbleSpread) + kRumbleGap;
    }
    SetSoundLevel(mRainSound, 0.5f);
    SetSoundLevel(mRumbleSound, 1.0f);
    return keseOK;
}

ESResult VHE3DRain::Step()
{
    StartSounds();
    UpdateDrops();
    AdvanceTime();
    if (mElapsed >= static_cast<float>(mLifeTime) && !mSustained)
        return kVHEffectFinished;
    return keseOK;
}

void VHE3DRain::CopyDrawnParticles()
{
    mDrawDrops.clear();
    mDrawDrops.reserve(mDrops.size());
    for (const VH3DRainDrop& drop : mDrops)
        mDrawDrops.push_back({drop.mX, drop.mY, drop.mZ, drop.mAngle, drop.mOnWater});
}

ESResult VHE3DRain::DrawPass6()
{
    GERasterizer* const rasterizer = BeginParticleDraw();
    if (rasterizer == nullptr)
        return keseOK;
    GEModel* const model = mParticleModel;
    const unsigned long screen = gScreenIndex;
    const float yaw = CameraYaw();
    for (const VH3DRainDraw& drop : mDrawDrops) {
        GETransformation t;
        t.SetOrientationYPR(yaw, 0.0f, 0.0f);
        t.SetPosition(GE3DPoint(drop.mX, drop.mY, drop.mZ));
        // The drops share one model, so its placement must be set and its transforms prepared
        // again before each draw.
        model->mPlacementTransformation = t;
        model->PrepareTransforms();
        const ESResult result = rasterizer->Draw(model, screen, 1.0f, gOrthographicView);
        if (result != keseOK)
            return result;
    }
    return keseOK;
}

ESResult VHE3DRain::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    const ESResult base = VHE3DWeather::Save(major, minor, file);
    if (base != keseOK)
        return base;
    VHRecordWriter out(file);
    // Load reads these fields back in the same order, so a change here needs the same change
    // there.
    out.U32(mDropsMade);
    out.Float(mRumbleTimer);
    SaveParticleTail(out, mDrops.size());
    return out.Result();
}

ESResult VHE3DRain::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    const ESResult base = VHE3DWeather::Load(major, minor, file);
    if (base != keseOK)
        return base;
    VHRecordReader in(file);
    mDropsMade = in.U32();
    mRumbleTimer = in.Float();
    LoadParticleTail(in, mDropsToRestore);
    return in.Result();
}

ESResult VHE3DRain::RepairPointers()
{
    // AddDrop leaves mDropsMade alone, so making the drops again does not disturb the production
    // count that Load has read. This is why UpdateDrops does the counting.
    return RestoreParticles(mDrops, mDropsToRestore, [this] { return AddDrop(); });
}
