// The device's state without a GPU: defaults, the Direct3D numbers, argument checks and the change
// tracking that decides when a batch of parts ends and the uniform block is rebuilt.
#include "GXDevice.h"
#include "GXDirectDraw.h"
#include "GXSurface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Each test gets its own device over a new 64 x 32 surface, so a state version or dirty flag left
// by one test can't reach the next.
class GXDeviceState : public testing::Test
{
protected:
    void SetUp() override
    {
        mTarget = new GXSurface;
        mTarget->Data()->width = 64;
        mTarget->Data()->height = 32;
        // This object is destroyed when SetUp returns, while the device made from it is used by
        // the test body and TearDown.
        GXDirectDraw directDraw;
        ASSERT_EQ(directDraw.CreateDevice(kGXIIDDirect3D, mTarget, &mDevice), kGXOK);
    }
    void TearDown() override
    {
        mDevice->Release();
        mTarget->Release();
    }
    uint64_t Version() const { return mDevice->Data()->stateVersion; }
    // Lowers the flag by hand so that a later Dirty() tells about the calls made since, not about
    // the device's creation or an earlier change.
    void Clean() { mDevice->Data()->uniformDirty = 0; }
    bool Dirty() const { return mDevice->Data()->uniformDirty != 0; }

    GXSurface* mTarget = nullptr;
    GXDevice* mDevice = nullptr;
};

TEST_F(GXDeviceState, ANewDeviceHasTheDirect3DDefaultsAndAViewportOfItsTarget)
{
    const struct
    {
        unsigned number;
        uint64_t value;
    } states[] = {{7, 1},   {8, 3},   {9, 2},   {14, 1},  {19, 2},
                  {20, 1},  {22, 3},  {23, 4},  {25, 8},  {15, 0},
                  {137, 1}, {141, 1}, {145, 1}, {147, 0}, {37, GXFloatState(1.0f)}};
    for (const auto& state : states) {
        // No row expects 99, so a getter that answers kGXOK without writing its result fails the
        // comparison.
        uint64_t value = 99;
        EXPECT_EQ(mDevice->GetRenderState(state.number, &value), kGXOK);
        EXPECT_EQ(value, state.value) << "render state " << state.number;
    }
    // The same state number can start differently on each stage: state 1 is 4 on stage 0 but 1 on
    // stage 1, and state 4 is 2 on stage 0 but 1 on stage 1. Float-valued states are compared in
    // the integer form GXFloatState gives them.
    const struct
    {
        unsigned stage, number;
        uint64_t value;
    } stageStates[] = {{0, 1, 4},
                       {1, 1, 1},
                       {0, 2, 2},
                       {0, 3, 1},
                       {0, 4, 2},
                       {1, 4, 1},
                       {0, 5, 2},
                       {0, 6, 1},
                       {0, 12, 1},
                       {1, 16, 1},
                       {0, 17, 1},
                       {0, 18, 1},
                       {0, 20, GXFloatState(-1.0e30f)},
                       {1, 23, GXFloatState(1.0e30f)}};
    for (const auto& state : stageStates) {
        uint64_t value = 99;
        EXPECT_EQ(mDevice->GetTextureStageState(state.stage, state.number, &value), kGXOK);
        EXPECT_EQ(value, state.value) << "stage " << state.stage << " state " << state.number;
    }
    // No test code sets a viewport; the 64 x 32 comes from the target's size, which SetUp must
    // therefore fill in before it creates the device.
    GXVIEWPORT viewport;
    EXPECT_EQ(mDevice->GetViewport(&viewport), kGXOK);
    EXPECT_EQ(viewport.width, 64u);
    EXPECT_EQ(viewport.height, 32u);
    EXPECT_EQ(viewport.maxZ, 1.0f);
    // SetUp never sets this mark, so it comes from creating the device on the surface.
    EXPECT_TRUE(mTarget->Data()->renderTarget);
}

TEST_F(GXDeviceState, OutOfRangeNumbersAndNullArgumentsAreRefused)
{
    GXMATRIX matrix{};
    GXLIGHT light{};
    uint64_t value = 0;
    // The refused numbers lie just past ones other tests use: stages 0 and 1 work but 2 doesn't,
    // and stage state 23 can be read but 24 can't be set. The matrix and light passed along are
    // valid, so only the number can cause the refusal.
    EXPECT_EQ(mDevice->SetRenderState(160, 1), kGXInvalidArgument);
    EXPECT_EQ(mDevice->GetRenderState(160, &value), kGXInvalidArgument);
    EXPECT_EQ(mDevice->SetTextureStageState(2, 1, 1), kGXInvalidArgument);
    EXPECT_EQ(mDevice->SetTextureStageState(0, 24, 1), kGXInvalidArgument);
    EXPECT_EQ(mDevice->SetTransform(0, &matrix), kGXInvalidArgument);
    EXPECT_EQ(mDevice->SetTransform(4, &matrix), kGXInvalidArgument);
    // A null texture is itself allowed, being how a stage is emptied, so it is stage 2 that is
    // refused here.
    EXPECT_EQ(mDevice->SetTexture(2, nullptr), kGXInvalidArgument);
    EXPECT_EQ(mDevice->SetLight(8, &light), kGXInvalidArgument);
    EXPECT_EQ(mDevice->LightEnable(8, true), kGXInvalidArgument);
    EXPECT_EQ(mDevice->SetGroundState(nullptr), kGXInvalidArgument);
    EXPECT_EQ(mDevice->SetRenderTarget(nullptr), kGXInvalidArgument);
    EXPECT_EQ(mDevice->DrawPart(nullptr), kGXInvalidArgument);
    EXPECT_EQ(mDevice->DrawPrimitiveVB(kGXTriangleList, nullptr, 0, 3, 0), kGXInvalidArgument);
    // With a count of 0 there is nothing to draw, and the call succeeds even without a buffer; the
    // same call for 3 vertices is refused.
    EXPECT_EQ(mDevice->DrawPrimitiveVB(kGXTriangleList, nullptr, 0, 0, 0), kGXOK);
    // Starting at vertex 1 and drawing 3 would need 1 + 3 = 4 vertices, one more than the buffer
    // holds.
    GXVertexBuffer small(0x152, 3);
    EXPECT_EQ(mDevice->DrawPrimitiveVB(kGXTriangleList, &small, 1, 3, 0), kGXInvalidArgument);
    // Vertices 0 to 2 fit this buffer, so it is the 0x102 format, 20 bytes a vertex against 36 for
    // 0x152, that is refused.
    GXVertexBuffer narrow(0x102, 3);
    EXPECT_EQ(mDevice->DrawPrimitiveVB(kGXTriangleList, &narrow, 0, 3, 0), kGXInvalidArgument);
    GXDirectDraw directDraw;
    // Starts as a non-null pointer that is never followed, to show that a failed CreateDevice
    // overwrites the caller's pointer with null.
    GXDevice* device = reinterpret_cast<GXDevice*>(1);
    EXPECT_EQ(directDraw.CreateDevice(kGXIIDDirect3D, nullptr, &device), kGXInvalidArgument);
    EXPECT_EQ(device, nullptr);
}

TEST_F(GXDeviceState, OnlyChangesThatMatterToABatchBumpTheStateVersion)
{
    // The matrix, material and texture must differ from what the device already holds, or their
    // cases would count as no change.
    GXMATRIX matrix{};
    for (int i = 0; i < 4; ++i)
        matrix.m[i][i] = 2.0f;
    GXMATERIAL material{};
    material.power = 4.0f;
    GXSurface* const texture = new GXSurface;
    // The two expectations are separate: a change may need new uniforms without ending the batch,
    // as the world, the material, stage 0's texture and clipping do. No row bumps the version
    // without also raising the dirty flag.
    const struct
    {
        const char* change;
        // The lambdas capture nothing, so they convert to this plain function pointer; all share
        // one parameter list and leave unnamed what they don't use.
        GXResult (*apply)(GXDevice&, const GXMATRIX&, const GXMATERIAL&, GXSurface*);
        bool bumps;
        bool dirties;
    } cases[] = {
        {"the value held",
         [](GXDevice& d, const GXMATRIX&, const GXMATERIAL&, GXSurface*) {
             // State 7 starts at 1, so this writes the value already there and must leave both
             // version and flag alone.
             return d.SetRenderState(7, 1);
         },
         false, false},
        {"a render state",
         [](GXDevice& d, const GXMATRIX&, const GXMATERIAL&, GXSurface*) {
             return d.SetRenderState(27, 1);
         },
         true, true},
        {"clipping",
         [](GXDevice& d, const GXMATRIX&, const GXMATERIAL&, GXSurface*) {
             return d.SetRenderState(136, 1);
         },
         false, true},
        {"the world",
         [](GXDevice& d, const GXMATRIX& m, const GXMATERIAL&, GXSurface*) {
             return d.SetTransform(kGXTransformWorld, &m);
         },
         false, true},
        {"the view",
         [](GXDevice& d, const GXMATRIX& m, const GXMATERIAL&, GXSurface*) {
             // Takes the same matrix as the world case, yet a new view also ends the batch.
             return d.SetTransform(kGXTransformView, &m);
         },
         true, true},
        {"the material",
         [](GXDevice& d, const GXMATRIX&, const GXMATERIAL& m, GXSurface*) {
             return d.SetMaterial(&m);
         },
         false, true},
        {"stage 0's texture",
         [](GXDevice& d, const GXMATRIX&, const GXMATERIAL&, GXSurface* t) {
             return d.SetTexture(0, t);
         },
         false, true},
        {"stage 1's texture",
         [](GXDevice& d, const GXMATRIX&, const GXMATERIAL&, GXSurface* t) {
             // The surface is already on stage 0 by now, but each stage is tracked on its own, so
             // binding it here is still a change.
             return d.SetTexture(1, t);
         },
         true, true},
        {"a stage state",
         [](GXDevice& d, const GXMATRIX&, const GXMATERIAL&, GXSurface*) {
             // Stage 0's state 1 starts at 4, so 1 is a real change.
             return d.SetTextureStageState(0, 1, 1);
         },
         true, true},
        {"a light's enabling",
         [](GXDevice& d, const GXMATRIX&, const GXMATERIAL&, GXSurface*) {
             return d.LightEnable(3, true);
         },
         true, true},
    };
    // The cases run in order on one device and their changes pile up. Taking the version and
    // clearing the flag before each one keeps its effect apart from those before it.
    for (const auto& c : cases) {
        const uint64_t before = Version();
        Clean();
        EXPECT_EQ(c.apply(*mDevice, matrix, material, texture), kGXOK) << c.change;
        EXPECT_EQ(Version() != before, c.bumps) << c.change;
        EXPECT_EQ(Dirty(), c.dirties) << c.change;
    }
    // The device lives until TearDown, so both stages let go of the texture before the test gives
    // up its own reference.
    mDevice->SetTexture(0, nullptr);
    mDevice->SetTexture(1, nullptr);
    texture->Release();
}

TEST_F(GXDeviceState, AnUnchangedGroundStateDoesNothing)
{
    // An all-zero ground state equals what a new device holds, so setting it leaves the version
    // alone. Changing one field then raises the version by exactly one.
    GXGROUNDSTATE ground{};
    const uint64_t before = Version();
    EXPECT_EQ(mDevice->SetGroundState(&ground), kGXOK);
    EXPECT_EQ(Version(), before);
    ground.mode = 2;
    EXPECT_EQ(mDevice->SetGroundState(&ground), kGXOK);
    EXPECT_EQ(Version(), before + 1);
}

// Packs each format into one number: bits per pixel from bit 32 up, flags from bit 16, the alpha
// mask below and around them. For 32 bits, flags 0x41 and mask 0xFF000000 that is 0x20FF410000. It
// answers 1 for the first two formats and 0 once the third is stored.
long Collect(GXPIXELFORMAT* const format, void* const context)
{
    auto& seen = *static_cast<std::vector<uint64_t>*>(context);
    seen.push_back(format->bitsPerPixel << 32 | format->flags << 16 | format->alphaMask);
    return seen.size() < 3 ? 1 : 0;
}

TEST_F(GXDeviceState, CapabilitiesAndTextureFormatsAreTheFixedOnes)
{
    GXDEVICEDESC caps;
    EXPECT_EQ(mDevice->GetCaps(&caps), kGXOK);
    EXPECT_EQ(caps.deviceCaps, 0x90001u);
    EXPECT_EQ(caps.second, 0x500u);
    std::vector<uint64_t> seen;
    // Stopping early is not an error: the enumeration still answers kGXOK.
    EXPECT_EQ(mDevice->EnumTextureFormats(Collect, &seen), kGXOK);
    // Stops after the callback answers 0 for the third.
    EXPECT_EQ(seen, (std::vector<uint64_t>{32ull << 32 | 0x41 << 16 | 0xFF000000ull,
                                           16ull << 32 | 0x41 << 16 | 0xF000,
                                           16ull << 32 | 0x41 << 16 | 0x8000}));
    // Starts at 0 so that the 1 expected below has to come from the device.
    unsigned long passes = 0;
    EXPECT_EQ(mDevice->ValidateDevice(&passes), kGXOK);
    EXPECT_EQ(passes, 1u);
}

} // namespace
