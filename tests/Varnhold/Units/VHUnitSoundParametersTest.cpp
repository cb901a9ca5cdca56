// Positional sound: pan, volume, the screen-edge and depth fades, fog of war and Doppler pitch.
#include <gtest/gtest.h>

#include "VHSoundObject.h"
#include "VHTile.h"
#include "VHUnitSoundParameters.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using VHDbDataRoot::kFixtureSwordsman;

// Tests set the camera's view of the point directly in the recording presentation, while the
// camera's place in the world is set apart from it. Screen position and distance can therefore be
// varied one at a time.
class VHUnitSoundParametersTest : public ::testing::Test
{
protected:
    VHUnitSoundParametersTest() : mWorld(64)
    {
        // Without this the fog of war would silence each sound and hide what the other rules do.
        mWorld.mPlayers[1]->mWorldVisible = true;
        // About 22 units from mPoint (10 along y, 20 up), far enough for the screen-edge fade to
        // apply.
        SetCamera(GE3DPoint(64.5f, 54.5f, 20.0f));
    }
    void SetCamera(const GE3DPoint& position)
    {
        mWorld.mWorld.mCameraTransformation.SetPosition(position);
    }
    struct Result
    {
        float volume, pan, pitch;
    };
    Result Compute(const GE3DPoint& point, float volume = 0.8f)
    {
        // Start values that no silent, centred or unshifted result has, so an output left
        // unwritten shows up.
        Result r{-1.0f, -1.0f, -1.0f};
        VHComputeSoundParameters(volume, point, r.volume, r.pan, r.pitch, 123.0f);
        return r;
    }

    // Members are destroyed in reverse order, so the world and its units go before the classes,
    // the presentation and the simulation.
    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    FixtureClasses mClasses;
    UnitWorld mWorld;
    const GE3DPoint mPoint{64.5f, 64.5f, 0.0f};
};

TEST_F(VHUnitSoundParametersTest, PanAndVolumeFollowTheCamerasViewOfThePoint)
{
    // Pan is 0 up to 0.25 from the centre and grows to 1 at the edge: (0.625 - 0.25) / 0.75 = 0.5.
    // Past an edge the volume falls to nothing over 0.25, so 1.1 leaves 1 - 0.1 / 0.25 = 0.6. In
    // depth it falls from 27 to 35, so 31 leaves half, and behind the camera it is gone at -4.
    struct Case
    {
        float x, y, depth;
        float volume, pan;
    } cases[] = {
        {0.0f, 0.0f, 10.0f, 0.8f, 0.0f},
        {0.25f, 0.0f, 10.0f, 0.8f, 0.0f}, // straight ahead is centred
        {-0.25f, 0.0f, 10.0f, 0.8f, 0.0f},
        {0.625f, 0.0f, 10.0f, 0.8f, 0.5f},
        {1.0f, 0.0f, 10.0f, 0.8f, 1.0f}, // the right edge pans fully right
        {-1.0f, 0.0f, 10.0f, 0.8f, -1.0f},
        {1.1f, 0.0f, 10.0f, 0.8f * 0.6f, 1.0f}, // beyond the edge it fades
        {1.3f, 0.0f, 10.0f, 0.0f, 1.0f},
        {0.0f, 0.85f, 10.0f, 0.8f * 0.6f, 0.0f}, // beyond the top (aspect 0.75)
        {0.0f, 0.0f, 27.0f, 0.8f, 0.0f},
        {0.0f, 0.0f, 31.0f, 0.4f, 0.0f},
        {0.0f, 0.0f, 35.0f, 0.0f, 0.0f}, // far away: silent
        {0.0f, 0.0f, 40.0f, 0.0f, 0.0f},
        {0.625f, 0.0f, -2.0f, 0.4f, -0.5f}, // just behind: half volume, sides swapped
        {0.0f, 0.0f, -4.0f, 0.0f, 0.0f},
        {0.0f, 0.0f, -5.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        mPresentation.mCameraX = c.x;
        mPresentation.mCameraY = c.y;
        mPresentation.mCameraDepth = c.depth;
        const Result r = Compute(mPoint);
        EXPECT_NEAR(r.volume, c.volume, 1e-5) << c.x << " " << c.y << " " << c.depth;
        EXPECT_NEAR(r.pan, c.pan, 1e-5) << c.x << " " << c.y << " " << c.depth;
        EXPECT_EQ(r.pitch, 1.0f);
    }
}

TEST_F(VHUnitSoundParametersTest, ASoundNearTheCameraIsNotFadedByTheScreenEdges)
{
    // Both edges are passed by 0.2, and each alone would leave 1 - 0.2 / 0.25 = 0.2. The far case
    // below expects 0.2 and not 0.04, so the two fades are not multiplied.
    mPresentation.mCameraX = 1.2f;
    mPresentation.mCameraY = 0.95f;
    SetCamera(GE3DPoint(64.5f, 62.5f, 3.0f)); // about 3.6 from the point
    EXPECT_NEAR(Compute(mPoint).volume, 0.8f, 1e-6);
    SetCamera(GE3DPoint(64.5f, 60.5f, 3.5f)); // just over 5
    EXPECT_NEAR(Compute(mPoint).volume, 0.8f * 0.2f, 1e-5);
}

TEST_F(VHUnitSoundParametersTest, AnUnseenOrMissingTileIsSilentWhateverTheVolume)
{
    mWorld.mPlayers[1]->mWorldVisible = false;
    const Result fogged = Compute(mPoint, 1.0f);
    EXPECT_EQ(fogged.volume, 0.0f);
    EXPECT_EQ(fogged.pan, 0.0f);
    EXPECT_EQ(fogged.pitch, 1.0f);
    VHTile* const tile = mWorld.mWorld.GetMap()->GetTileAtLocation(64, 64);
    // Sight of the one tile under the point is enough, even with the world as a whole still
    // hidden.
    tile->AddSight(mWorld.mPlayers[1]);
    EXPECT_EQ(Compute(mPoint, 1.0f).volume, 1.0f);
    // Visible again, so that the silence of the next two points comes from the missing tile and
    // not from fog.
    mWorld.mPlayers[1]->mWorldVisible = true;
    EXPECT_EQ(Compute(GE3DPoint(-3.0f, 5.0f, 0.0f), 1.0f).volume, 0.0f);
    EXPECT_EQ(Compute(GE3DPoint(500.0f, 5.0f, 0.0f), 1.0f).volume, 0.0f);
}

TEST_F(VHUnitSoundParametersTest, AUnitsSoundComesFromItsPositionAtTheSoundsVolume)
{
    VHComplexUnit* const unit = mWorld.Make(kFixtureSwordsman, 1, 64.5f, 64.5f);
    VHSoundObject sound;
    sound.mVolume = 0.5f;
    mPresentation.mCameraX = 0.625f;
    float volume = 0.0f;
    float pan = 0.0f;
    float pitch = 0.0f;
    // The volume passed in is 0 and comes back as 0.5, so it is an output taken from the sound.
    unit->mUnitClass->GetSoundParameters(unit, &sound, &volume, &pan, &pitch);
    EXPECT_FLOAT_EQ(volume, 0.5f);
    EXPECT_FLOAT_EQ(pan, 0.5f);
    EXPECT_EQ(pitch, 1.0f);
    // Without a sound object the full volume of 1 is the starting point.
    unit->mUnitClass->GetSoundParameters(unit, nullptr, &volume, &pan, &pitch);
    EXPECT_FLOAT_EQ(volume, 1.0f);
}

TEST_F(VHUnitSoundParametersTest, DopplerRaisesThePitchTowardTheCameraAndLowersItAway)
{
    VHComplexUnit* const unit = mWorld.Make(kFixtureSwordsman, 1, 64.5f, 64.5f);
    // The unit faces +y; the camera stands ahead of it or behind it.
    struct Case
    {
        float cameraY;
        float speed;
        float volume;
        float pitch;
    } cases[] = {
        {74.5f, 0.0f, 1.0f, 1.0f}, // standing still keeps the pitch
        {74.5f, 4.0f, 0.0f, 1.0f}, // a silent sound keeps it too
        {74.5f, 4.0f, 1.0f, 1.3997084f}, {54.5f, 4.0f, 1.0f, 0.8645258f},
        {74.5f, 25.0f, 1.0f, 1.0f}, // beyond the speed of its sound: unchanged
    };
    for (const Case& c : cases) {
        SetCamera(GE3DPoint(64.5f, c.cameraY, 0.0f));
        unit->mVelocity = c.speed;
        // Here the volume is read and not written: at 0 the pitch is left alone.
        float volume = c.volume;
        // An odd value, so that any write to the pan would be noticed.
        float pan = 0.3f;
        float pitch = 1.0f;
        VHGetDopplerPitch(unit, nullptr, &volume, &pan, &pitch);
        EXPECT_NEAR(pitch, c.pitch, 1e-5) << c.cameraY << " " << c.speed;
        EXPECT_EQ(pan, 0.3f);
        EXPECT_EQ(volume, c.volume);
    }
}

} // namespace
