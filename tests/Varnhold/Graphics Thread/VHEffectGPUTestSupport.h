// The set-up of the game layers' and effects' pictures on the display back end (the WebGPU
// library and lavapipe) at 640 x 480: cameras looking at a point, the world's light at a time of
// day, a frame submitted and read back, and its comparison with a golden PNG of this folder
// (VH_WRITE_GOLDEN writes the PNG instead). The effects' scene: a flat map of the world in noon
// light (the sun from the south-east above), the camera from the south 45 degrees above the
// ground, 12 units from (16, 16, 1), a folder on the texture search path, graphic effects of a
// kind made from a record, one frame drawn and read back.
#pragma once

#include "DX7RasterizerTestSupport.h"

#include "DX7GoldenPicture.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "GEModelManager.h"
#include "GETargaFile.h"
#include "GEViewport.h"
#include "VHDTRecords.h"
#include "VHDbDataRoot.h"
#include "VHGraphicEffect.h"
#include "VHLighting.h"
#include "VHMap.h"
#include "VHPreferences.h"
#include "VHRenderObjects.h"
#include "VHTestPaths.h"
#include "VHWorld.h"

namespace VHEffectGPUTest {

// A golden picture of this folder.
inline std::string GoldenPath(const std::string& name)
{
    return std::string(VH_SOURCE_DIR) + "/tests/Varnhold/Graphics Thread/" + name;
}

// A viewport of the whole 640 x 480 frame for the camera transformation (columns: the screen's
// right, the view's direction, the screen's up, the eye).
inline GEViewport CameraViewport(const float (&m)[4][4])
{
    GEViewport viewport(GERectangle::FromEdges(0, 0, 640, 480),
                        GERectangle::FromEdges(0, 0, 40, 30), GETransformation(m), 1.0f, 200.0f,
                        1.2f);
    viewport.SetCameraTransformation(GETransformation(m));
    return viewport;
}

// The camera at eye looking at target, the screen's right level with the ground.
inline GEViewport LookAt(const GEVector& eye, const GEVector& target)
{
    GEVector forward(target.x - eye.x, target.y - eye.y, target.z - eye.z);
    forward.Normalize();
    GEVector right(forward.y, -forward.x, 0.0f);
    right.Normalize();
    const GEVector up(right.y * forward.z - right.z * forward.y,
                      right.z * forward.x - right.x * forward.z,
                      right.x * forward.y - right.y * forward.x);
    const float m[4][4] = {{right.x, forward.x, up.x, eye.x},
                           {right.y, forward.y, up.y, eye.y},
                           {right.z, forward.z, up.z, eye.z},
                           {0.0f, 0.0f, 0.0f, 1.0f}};
    return CameraViewport(m);
}

// The world's light at the time of day, the sun along `daylight` and the moon along
// `moonlight`: the lighting record of a frame made afresh.
inline void Light(VHWorld& world, const float timeOfDay, const GE3DPoint& daylight,
                  const GE3DPoint& moonlight)
{
    world.mTimeOfDay = timeOfDay;
    world.mDaylightDirection = daylight;
    world.mDaylightOpposite = moonlight;
    VHResetLighting();
    VHUpdateLighting();
}

// From the south, 45 degrees above the ground, 12 units from (16, 16, 1).
inline GEViewport Camera()
{
    const float c = 0.70710677f;
    const float m[4][4] = {{1.0f, 0.0f, 0.0f, 16.0f},
                           {0.0f, c, c, 16.0f - 12.0f * c},
                           {0.0f, -c, c, 1.0f + 12.0f * c},
                           {0.0f, 0.0f, 0.0f, 1.0f}};
    return CameraViewport(m);
}

// A graphic effect of a kind without media or linked effects; the caller holds its reference.
inline VHGraphicEffect*
Effect(long kind, long duration, float height,
       const std::function<void(VHDTRecords::VHGraphicEffectRecord&)>& fill = nullptr)
{
    VHDTRecords::VHGraphicEffectRecord record;
    std::memset(&record, 0, sizeof record);
    record.mMediaIndex = -1;
    record.mLinkedEffectIndex1 = record.mLinkedEffectIndex2 = record.mLinkedEffectIndex3 = -1;
    record.mKind = static_cast<int32_t>(kind);
    record.mDuration = static_cast<int32_t>(duration);
    record.mHeight = height;
    record.mTime1 = 2000;
    record.mTime2 = 500;
    if (fill)
        fill(record);
    return new VHGraphicEffect(&record);
}

// The display back end's test with the frame's reading and golden comparison.
class FrameTest : public DX7RasterizerTest
{
protected:
    // The back end's frame so far, submitted, waited for and read back from the render surface.
    std::vector<uint32_t> SubmitAndRead()
    {
        {
            GXLockGuard guard;
            GXGetCore().Submit();
            GXGetCore().Wait();
        }
        return ReadPixels(*Render());
    }

    // The frame against the golden picture of the name: at most `limit` pixels more than
    // `tolerance` off in a channel (filtering and coverage round the edges either way).
    static void ExpectGolden(const std::string& name, const std::vector<uint32_t>& pixels,
                             const int tolerance, const long limit)
    {
        const std::string path = GoldenPath(name);
        if (std::getenv("VH_WRITE_GOLDEN") != nullptr) {
            DX7Golden::Write(path, pixels, static_cast<int>(kWidth), static_cast<int>(kHeight));
            GTEST_SKIP() << "wrote " << path;
        }
        const long off = DX7Golden::CountDiffering(path, pixels, static_cast<int>(kWidth),
                                                   static_cast<int>(kHeight), tolerance);
        ASSERT_GE(off, 0) << path;
        EXPECT_LE(off, limit) << "pixels differing from " << path;
    }
};

class Scene : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (HasFatalFailure())
            return;
        gRasterizer = mRasterizer;
        gModelManager = &mModels;
        mWorld.SetMap(new VHMap(16, 16, 3, 0));
        gWorld = &mWorld;
        gFreeCamera = true;
        Light(mWorld, 0.25f, GE3DPoint(0.6f, 0.3f, -0.74f), GE3DPoint(-0.6f, -0.3f, -0.74f));
        mPath = new FSPath();
        mPath->AddDirectory(FSFileSpec(mFolder.GameFolder()), true);
        gTextureSearchPath = mPath;
    }
    void TearDown() override
    {
        gTextureSearchPath = nullptr;
        if (mPath != nullptr)
            mPath->Dereference();
        gFreeCamera = false;
        gWorld = nullptr;
        gModelManager = nullptr;
        gRasterizer = nullptr;
        FrameTest::TearDown();
    }

    // The terrain vertices of the block (inclusive) at a height.
    void Raise(long x1, long y1, long x2, long y2, float height)
    {
        for (long y = y1; y <= y2; ++y)
            for (long x = x1; x <= x2; ++x)
                if (float* const stored = mWorld.GetMap()->GetVertexHeight(x, y))
                    *stored = height;
    }

    // One frame under the camera: cleared to dark blue, then `draw`, read back.
    std::vector<uint32_t> DrawFrame(const std::function<void()>& draw)
    {
        const GERectangle whole = GERectangle::FromEdges(0, 0, 640, 480);
        EXPECT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
        gU4E8F08 = Camera();
        gViewport = gU4E8F08;
        mRasterizer->SetViewport(gU4E8F08, 0);
        mRasterizer->SetProjectionMode(1, 0);
        mRasterizer->Clear(GEColor{0.1f, 0.1f, 0.2f}, whole, 0);
        mRasterizer->ClearZBuffer(1.0f, whole, 0);
        draw();
        EXPECT_EQ(mRasterizer->EndScene(0), keseOK);
        EXPECT_EQ(mRasterizer->ShowScene(0), keseOK);
        return ReadPixels(*Render());
    }

    // The frame against the golden picture of the name: at most `limit` pixels more than 3 off in
    // a channel.
    void ExpectGolden(const std::string& name, const std::vector<uint32_t>& pixels, long limit)
    {
        FrameTest::ExpectGolden(name, pixels, 3, limit);
    }

    GEModelManager mModels;
    VHWorld mWorld;
    VHDbDataRoot::Folder mFolder;
    FSPath* mPath = nullptr;
};

} // namespace VHEffectGPUTest
