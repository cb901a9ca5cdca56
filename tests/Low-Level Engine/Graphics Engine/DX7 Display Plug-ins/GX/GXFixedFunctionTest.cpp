// BuildUniform: where each field lies in the 1520-byte block and what the device's state puts
// there, the matrices handed over in row order, and the shader's two variants.
#include "GXEffects.h"
#include "GXFixedFunction.h"
#include "GXSurface.h"

#include "GXTestDevice.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

// The shader finds its fields by byte offset, so a member moved or resized in the struct would
// still compile but feed it wrong values. The offsets also fix the sizes: groundDir takes 1392 -
// 1264 = 128 bytes, which is eight vectors of 16 bytes.
TEST(GXFixedFunction, TheFieldsLieWhereTheShaderReadsThem)
{
    const struct
    {
        size_t offset, expected;
    } fields[] = {{offsetof(GXFixedFunctionUniform, wv), 64},
                  {offsetof(GXFixedFunctionUniform, matDiffuse), 128},
                  {offsetof(GXFixedFunctionUniform, ambient), 192},
                  {offsetof(GXFixedFunctionUniform, fog), 224},
                  {offsetof(GXFixedFunctionUniform, pixel), 240},
                  {offsetof(GXFixedFunctionUniform, uvLimit), 256},
                  {offsetof(GXFixedFunctionUniform, mode), 272},
                  {offsetof(GXFixedFunctionUniform, stage2), 304},
                  {offsetof(GXFixedFunctionUniform, fx), 320},
                  {offsetof(GXFixedFunctionUniform, lights), 336},
                  {offsetof(GXFixedFunctionUniform, ground), 1232},
                  {offsetof(GXFixedFunctionUniform, groundAmbient), 1248},
                  {offsetof(GXFixedFunctionUniform, groundDir), 1264},
                  {offsetof(GXFixedFunctionUniform, groundColor), 1392}};
    for (const auto& field : fields)
        EXPECT_EQ(field.offset, field.expected);
}

TEST(GXFixedFunction, TheBlockCarriesTheStatesAsTheShaderReadsThem)
{
    GXDeviceData device = GXDefaultDeviceData();
    uint64_t* const rs = device.renderStates;
    // The colour is packed as alpha, red, green, blue: 0x80 is 128, 0xFF is 255 and 0x40 is 64.
    // The block holds them divided by 255 with red first and alpha last.
    rs[kGXRSAmbient] = 0x80FF4000;
    rs[kGXRSFogEnable] = 1;
    rs[kGXRSFogVertexMode] = 3;
    // Render states are integers, so a float such as the fog start has to go in through
    // GXFloatState.
    rs[kGXRSFogStart] = GXFloatState(2.0f);
    rs[kGXRSAlphaTestEnable] = 1;
    rs[kGXRSAlphaFunc] = 0;
    // The value is wider than a byte on purpose: the low byte of 0x180 is 0x80, which arrives as
    // 128.
    rs[kGXRSAlphaRef] = 0x180;
    rs[kGXRSSpecularEnable] = 1;
    device.stageStates[0][kGXTSSMipBias] = GXFloatState(40.0f);
    device.material.power = 8.0f;
    GXFixedFunctionUniform block;
    BuildUniform(device, nullptr, block);
    EXPECT_EQ(block.ambient[0], 1.0f);
    EXPECT_EQ(block.ambient[1], 64.0f / 255.0f);
    EXPECT_EQ(block.ambient[3], 128.0f / 255.0f);
    EXPECT_EQ(block.fog[0], 2.0f);
    EXPECT_EQ(block.fog[1], 1.0f);
    EXPECT_EQ(block.fog[2], 1.0f);
    EXPECT_EQ(block.fog[3], 8.0f);
    // 1 / viewport width and height, the reference's low byte, the bias limited to 15.99.
    EXPECT_EQ(block.pixel[0], 1.0f / 200.0f);
    EXPECT_EQ(block.pixel[1], 1.0f / 100.0f);
    EXPECT_EQ(block.pixel[2], 128.0f);
    EXPECT_EQ(block.pixel[3], 15.99f);
    EXPECT_EQ(block.uvLimit[0], -1.0e30f);
    EXPECT_EQ(block.uvLimit[3], 1.0e30f);
    // Lighting, diffuse from the vertex, ambient from the material, specular on.
    const uint32_t mode[4] = {1, 1, 0, 1};
    const uint32_t stage[4] = {4, 2, 1, 2};
    // Comparing the whole array also catches a value that landed in the wrong one of the four
    // places.
    EXPECT_EQ(std::memcmp(block.mode, mode, sizeof mode), 0);
    EXPECT_EQ(std::memcmp(block.stage, stage, sizeof stage), 0);
    // Alpha function 0 with the test on counts as always (8); no texture, no colour key.
    EXPECT_EQ(block.stage2[2], 8u);
    EXPECT_EQ(block.stage2[3], 0u);
    // Fog in another vertex mode than linear is off.
    rs[kGXRSFogVertexMode] = 1;
    rs[kGXRSAlphaTestEnable] = 0;
    // The same block is filled a second time, so BuildUniform has to write the zeros itself. Fog
    // was 1 and the alpha function 8 after the first call, and leaving them untouched would fail
    // here.
    BuildUniform(device, nullptr, block);
    EXPECT_EQ(block.fog[2], 0.0f);
    EXPECT_EQ(block.stage2[2], 0u);
}

TEST(GXFixedFunction, MatricesAreHandedOverInRowOrderWithWorldFirst)
{
    GXDeviceData device = GXDefaultDeviceData();
    // Row 3 holds the translation, as vectors are multiplied from the left. With world first, 5 is
    // scaled by the view's 2 to 10; with the view first it would stay 5. Element [3][0] is 3 x 4 +
    // 0 = 12 in the flat array.
    device.transforms[kGXTransformWorld].m[3][0] = 5.0f;
    device.transforms[kGXTransformView].m[0][0] = 2.0f;
    device.transforms[kGXTransformProjection].m[2][3] = 1.0f;
    GXFixedFunctionUniform block;
    BuildUniform(device, nullptr, block);
    // World x view: the translation scaled by the view, still in the fourth row.
    EXPECT_EQ(block.wv[12], 10.0f);
    EXPECT_EQ(block.wv[0], 2.0f);
    EXPECT_EQ(block.wvp[12], 10.0f);
    // Index 11 is row 2, column 3, which the projection alone sets here. It shows up in wvp and
    // stays 0 in wv, so the two products are told apart.
    EXPECT_EQ(block.wvp[11], 1.0f);
    EXPECT_EQ(block.wv[11], 0.0f);
}

TEST(GXFixedFunction, LightsAreInViewSpaceAndARangeOfZeroNeverDropsAPoint)
{
    GXDeviceData device = GXDefaultDeviceData();
    // This view only shifts by 10 along z, which separates positions from directions: the light's
    // z goes from 0 to 10, while its direction keeps a z of 0.
    device.transforms[kGXTransformView].m[3][2] = 10.0f;
    GXLIGHT& light = device.lights[1];
    light.type = kGXLightPoint;
    light.position[0] = 1.0f;
    light.direction[1] = 3.0f;
    light.attenuation1 = 0.5f;
    // Light 1 is on and light 2 stays off but has a range. Both are written to the slot of their
    // own index, and kind[1] tells the shader which one is on.
    device.lightEnabled[1] = 1;
    device.lights[2].range = 7.0f;
    GXFixedFunctionUniform block;
    BuildUniform(device, nullptr, block);
    const GXUniformLight& out = block.lights[1];
    EXPECT_EQ(out.position[0], 1.0f);
    EXPECT_EQ(out.position[2], 10.0f);
    EXPECT_EQ(out.position[3], 0.0f);
    // The direction turns with the view but does not move, and is normalised.
    EXPECT_EQ(out.direction[1], 1.0f);
    EXPECT_EQ(out.direction[2], 0.0f);
    EXPECT_EQ(out.attenuation[1], 0.5f);
    // The light's range was left at 0. It is replaced by a number close to the largest float, so
    // that no distance exceeds it, whereas light 2's range of 7 passes through unchanged.
    EXPECT_EQ(out.attenuation[3], 3.4e38f);
    EXPECT_EQ(block.lights[2].attenuation[3], 7.0f);
    EXPECT_EQ(out.kind[0], kGXLightPoint);
    EXPECT_EQ(out.kind[1], 1u);
    EXPECT_EQ(block.lights[2].kind[1], 0u);
}

TEST(GXFixedFunction, TheGroundGivesItsFirstEightLightsAndItsSeenFlag)
{
    GXDeviceData device = GXDefaultDeviceData();
    device.ground.mode = 1;
    // Nine is one more than the block's eight slots, so the copy has to stop at index 7, the last
    // one, and still fill it. The fourth component of a direction is 1 where the slot is in use.
    device.ground.lightCount = 9;
    device.ground.directions[7][2] = 1.0f;
    device.ground.colours[7][0] = 0.5f;
    device.ground.allSeen = 1;
    GXFixedFunctionUniform block;
    BuildUniform(device, nullptr, block);
    EXPECT_EQ(block.ground[0], 1.0f);
    EXPECT_EQ(block.groundAmbient[3], 1.0f);
    EXPECT_EQ(block.groundDir[7][2], 1.0f);
    EXPECT_EQ(block.groundDir[7][3], 1.0f);
    EXPECT_EQ(block.groundColor[7][0], 0.5f);
    EXPECT_EQ(block.groundColor[7][3], 0.0f);
    // With the count lowered to 2, slot 1 stays in use and slot 2, marked by the build before, has
    // to be cleared in the same block.
    device.ground.lightCount = 2;
    BuildUniform(device, nullptr, block);
    EXPECT_EQ(block.groundDir[1][3], 1.0f);
    EXPECT_EQ(block.groundDir[2][3], 0.0f);
}

TEST(GXFixedFunction, TheColourKeyAndTheEffectFlagsFollowTheirSwitches)
{
    GXDeviceData device = GXDefaultDeviceData();
    GXSurfaceData texture;
    texture.keyEnabled = true;
    GXSurfaceData level;
    // The key is switched on at the top level, while the surface handed over is a level that
    // points to it, so BuildUniform has to follow topLevel to find it.
    level.topLevel = &texture;
    GXFixedFunctionUniform block;
    BuildUniform(device, &level, block);
    EXPECT_EQ(block.stage2[3], 0u);
    // Both switches are needed: the texture's key was on during the first build too, but the flag
    // stayed 0 until this render state was set.
    device.renderStates[kGXRSColorKeyEnable] = 1;
    BuildUniform(device, &level, block);
    EXPECT_EQ(block.stage2[3], 1u);
    // These effects live in the process-wide record and no fixture resets them here, so the test
    // itself puts them back to 0 before it ends.
    GXGetEffects().perPixelLighting = 1;
    GXGetEffects().receiver = 1;
    device.renderStates[kGXRSZWriteEnable] = 0;
    BuildUniform(device, nullptr, block);
    EXPECT_EQ(block.fx[0], 1u);
    EXPECT_EQ(block.fx[1], 1u);
    // Shade mode 1 overrides the effect: perPixelLighting is still 1 during this build, yet fx[0]
    // comes out 0.
    device.renderStates[kGXRSShadeMode] = 1;
    BuildUniform(device, nullptr, block);
    GXGetEffects().perPixelLighting = 0;
    GXGetEffects().receiver = 0;
    EXPECT_EQ(block.fx[0], 0u);
}

TEST(GXFixedFunction, TheFlatVariantInterpolatesTheColoursFlat)
{
    const std::string smooth = GXFixedFunctionSource(false);
    const std::string flat = GXFixedFunctionSource(true);
    // The search is case-sensitive, so the lower-case @interpolate attribute of the flat variant
    // does not count as INTERP.
    EXPECT_EQ(smooth.find("INTERP"), std::string::npos);
    EXPECT_EQ(flat.find("INTERP"), std::string::npos);
    EXPECT_NE(flat.find("@interpolate(flat) diffuse"), std::string::npos);
    EXPECT_NE(flat.find("@interpolate(flat) specular"), std::string::npos);
    EXPECT_EQ(smooth.find("@interpolate(flat) diffuse"), std::string::npos);
}

} // namespace
