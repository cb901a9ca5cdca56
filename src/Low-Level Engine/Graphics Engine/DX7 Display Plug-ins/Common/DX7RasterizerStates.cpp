// The translation of the engine's render states onto the device: each setter sends the device's
// value only when the engine value changes (and, for the states that need it, only when the
// device value differs from what was sent last), the texture of stage 0 with its stage states,
// the eight hardware lights, the ambient light and the scene effects.
#include <cmath>
#include <cstring>

#include "DX7Rasterizer.h"
#include "DX7Surface.h"
#include "ESVerify.h"
#include "GELight.h"
#include "GESurface.h"
#include "GETexture.h"
#include "GETextureManager.h"
#include "GXEffects.h"

namespace {

// The compare-state table: engine value to device comparison function.
uint64_t CompareFunction(const unsigned long value)
{
    // The two numberings are ordered differently: engine value 2 is sent as 4 while 3 stays 3, and
    // 6 is sent as 5, so value + 1 would be wrong here. A value of 8 or more lies past the end of
    // the table and gives 0.
    static const uint64_t kTable[8] = {1, 2, 4, 3, 6, 7, 5, 8};
    return value < 8 ? kTable[value] : 0;
}

// The stage operation and second argument of a texture's colour or alpha mode 0 to 3.
const uint64_t kStageOperation[4] = {3, 2, 4, 4};
// Modes 2 and 3 share operation 4 and differ in this argument alone: 0 for mode 2, 1 for mode 3.
const uint64_t kStageArgument2[4] = {0, 0, 0, 1};
constexpr uint64_t kArgumentTexture = 2;

uint64_t FilterValue(const unsigned long mode)
{
    // The device value is one higher than the engine's: 0, 1 and 2 become 1, 2 and 3. Anything
    // larger becomes 0.
    return mode < 3 ? mode + 1 : 0;
}

uint64_t AddressValue(const unsigned long mode)
{
    // The order is reversed between engine and device, so 0 becomes 3 and 2 becomes 1. Unknown
    // modes give 0.
    switch (mode) {
    case 0: return 3;
    case 1: return 2;
    case 2: return 1;
    default: return 0;
    }
}

// Render and stage states travel as integers, so a float has to be handed over as its bit pattern.
// A cast would convert the number instead: 1.0f must arrive as 0x3F800000, not as 1.
uint32_t FloatBits(const float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

// The common pattern: nothing when the engine value is unchanged; otherwise the device state is
// set to the mapped value and, when the device accepts it, the engine value is stored.
#define DX7_SIMPLE_SETTER(Name, Field, State, Mapped)                                              \
    void DX7Rasterizer::Name(const unsigned long value, const unsigned long screen)                \
    {                                                                                              \
        DX7RScreenState* const state = GetDX7ScreenState(screen);                                  \
        GERScreenState* const base = GetScreenState(screen);                                       \
        if (state == nullptr || state->mDevice == nullptr || base->Field == value)                 \
            return;                                                                                \
        if (state->mDevice->SetRenderState(State, Mapped) == kGXOK)                                \
            GERasterizer::Name(value, screen);                                                     \
    }

// The Mapped argument is an expression over the setter's own parameter, so it has to use the name
// value. When the device refuses a state, the stored engine value stays as it was, and repeating
// the same call tries again. SetDrawStyle counts downwards: 0 is sent as 3, 3 as 0, and larger
// values also as 0.
DX7_SIMPLE_SETTER(SetAlphaTesting, mAlphaTesting, kGXRSAlphaTestEnable, value)
DX7_SIMPLE_SETTER(SetAlphaTestingCompareState, mAlphaCompareState, kGXRSAlphaFunc,
                  CompareFunction(value))
DX7_SIMPLE_SETTER(SetAntiAliasing, mAntiAliasing, kGXRSAntiAlias, value == 1 ? 2 : 0)
DX7_SIMPLE_SETTER(SetColorKeying, mColorKeying, kGXRSColorKeyEnable, value == 1 ? 1 : 0)
DX7_SIMPLE_SETTER(SetDithering, mDithering, kGXRSDither, value == 1 ? 1 : 0)
DX7_SIMPLE_SETTER(SetDrawStyle, mDrawStyle, kGXRSFillMode, value < 4 ? 3 - value : 0)
DX7_SIMPLE_SETTER(SetFog, mFog, kGXRSFogEnable, value == 1 ? 1 : 0)
DX7_SIMPLE_SETTER(SetShading, mShading, kGXRSShadeMode, value == 1 ? 2 : 1)
DX7_SIMPLE_SETTER(SetSpecular, mSpecular, kGXRSSpecularEnable, value == 1 ? 1 : 0)
DX7_SIMPLE_SETTER(SetZCompare, mZCompare, kGXRSZFunc, CompareFunction(value))

#undef DX7_SIMPLE_SETTER

void DX7Rasterizer::SetAlphaTestingRefValue(const float value, const unsigned long screen)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    GERScreenState* const base = GetScreenState(screen);
    if (state == nullptr || state->mDevice == nullptr || base->mAlphaRefValue == value)
        return;
    // The cast drops the fraction rather than rounding: a reference of 0.5 gives 127.5 and is sent
    // as 127.
    if (state->mDevice->SetRenderState(kGXRSAlphaRef, static_cast<uint64_t>(value * 255.0f)) ==
        kGXOK)
        GERasterizer::SetAlphaTestingRefValue(value, screen);
}

// Unlike the setters made by the macro, this one passes the value to the base whatever the device
// answers, so repeating the call with the same value does not send it again.
void DX7Rasterizer::SetLighting(const unsigned long value, const unsigned long screen)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    GERScreenState* const base = GetScreenState(screen);
    if (state == nullptr || state->mDevice == nullptr || base->mLighting == value)
        return;
    state->mDevice->SetRenderState(kGXRSLighting, value == 1 ? 1 : 0);
    GERasterizer::SetLighting(value, screen);
}

void DX7Rasterizer::SetFogColor(const GEColor& colour, const unsigned long screen)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    GERScreenState* const base = GetScreenState(screen);
    if (state == nullptr || state->mDevice == nullptr)
        return;
    // The float channels are compared before they are packed, so a change too small to alter the
    // packed colour is still sent.
    const GEColor& stored = base->mFogColor;
    if (stored.red == colour.red && stored.green == colour.green && stored.blue == colour.blue)
        return;
    if (state->mDevice->SetRenderState(kGXRSFogColor, DX7TruncatedColor(colour)) == kGXOK)
        GERasterizer::SetFogColor(colour, screen);
}

// Blending is cached on two levels. The engine's pair decides whether anything is done at all;
// after that the enable flag, the source and the destination are each compared with what this
// screen's device got last. Going from 1/0 to 4/5 sends enable 1, source 5 and destination 6; a
// following 4/1 sends destination 2 alone.
void DX7Rasterizer::SetBlending(const unsigned long source, const unsigned long destination,
                                const unsigned long screen)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    GERScreenState* const base = GetScreenState(screen);
    if (state == nullptr || state->mDevice == nullptr ||
        (base->mBlendSource == source && base->mBlendDestination == destination))
        return;
    GXDevice& device = *state->mDevice;
    // The pair 1 and 0 is the one combination that counts as no blending. Its two factors are
    // still sent below when they differ from the cached ones.
    const bool blending = !(source == 1 && destination == 0);
    if (blending != state->mBlending) {
        device.SetRenderState(kGXRSAlphaBlendEnable, blending ? 1 : 0);
        state->mBlending = blending;
    }
    // The cache holds the engine's value, not the mapped one, and is updated without looking at
    // the device's result.
    if (static_cast<int64_t>(source) != state->mBlendSource) {
        device.SetRenderState(kGXRSSrcBlend, source < 13 ? source + 1 : 0);
        state->mBlendSource = static_cast<int64_t>(source);
    }
    if (static_cast<int64_t>(destination) != state->mBlendDestination) {
        // The engine's values stop at 12; anything beyond is sent as 0 like a bad source.
        device.SetRenderState(kGXRSDestBlend, destination < 13 ? destination + 1 : 0);
        state->mBlendDestination = static_cast<int64_t>(destination);
    }
    GERasterizer::SetBlending(source, destination, screen);
}

void DX7Rasterizer::SetZBuffer(const unsigned long value, const unsigned long screen)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    GERScreenState* const base = GetScreenState(screen);
    if (state == nullptr || state->mDevice == nullptr || base->mZBuffer == value)
        return;
    // Either of the two low bits turns the depth test on, while bit 0 alone controls writing. So 1
    // and 3 test and write, 2 tests without writing, and 0 does neither. A change from 1 to 3
    // sends nothing to the device, but the base still gets the new value.
    const uint64_t test = (value & 3) != 0 ? 1 : 0;
    if (test != state->mDepthTest) {
        state->mDevice->SetRenderState(kGXRSZEnable, test);
        state->mDepthTest = test;
    }
    const bool write = (value & 1) != 0;
    if (write != state->mDepthWrite) {
        state->mDevice->SetRenderState(kGXRSZWriteEnable, write ? 1 : 0);
        state->mDepthWrite = write;
    }
    GERasterizer::SetZBuffer(value, screen);
}

// Culling is one mode for the whole rasterizer, not one per screen, so a change goes to each
// screen that has a device at this moment.
void DX7Rasterizer::SetCulling(const unsigned long mode)
{
    if (mCullingMode == mode)
        return;
    // Modes 1 and 2 are sent as 2 and 3; mode 0 and any unknown mode are sent as 1.
    const uint64_t value = mode == 1 ? 2 : mode == 2 ? 3 : 1;
    for (DX7RScreenState* const state : mDX7ScreenStates)
        if (state->mDevice != nullptr)
            state->mDevice->SetRenderState(kGXRSCullMode, value);
    GERasterizer::SetCulling(mode);
}

void DX7Rasterizer::SetShadingColorSource(const unsigned long value, const unsigned long screen)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    GERScreenState* const base = GetScreenState(screen);
    if (state == nullptr || state->mDevice == nullptr || base->mShadingColorSource == value)
        return;
    GXDevice& device = *state->mDevice;
    uint64_t sent = 0;
    // A nonzero source first sets an opaque white material and then sends 1 to the three states
    // below. With 0 the material is left alone, so a caller that needs a particular one must set
    // it itself, as DrawGridLines does.
    if (value != 0) {
        GXMATERIAL material{};
        material.diffuse = GXCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
        material.ambient = GXCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
        device.SetMaterial(&material);
        sent = 1;
    }
    device.SetRenderState(kGXRSColorVertex, sent);
    device.SetRenderState(kGXRSAmbientMaterialSource, sent);
    // The result of this last call alone decides whether the engine value is stored. If it fails,
    // the next call with the same value sends the three states again.
    if (device.SetRenderState(kGXRSDiffuseMaterialSource, sent) == kGXOK)
        GERasterizer::SetShadingColorSource(value, screen);
}

void DX7Rasterizer::SetFogRange(const float start, const float end, const unsigned long screen)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    GERScreenState* const base = GetScreenState(screen);
    if (state == nullptr || state->mDevice == nullptr)
        return;
    // Start and end are compared separately, so moving one end of the range sends one state. Both
    // go out as float bit patterns, and the base receives the pair in either case.
    if (base->mFogStart != start)
        state->mDevice->SetRenderState(kGXRSFogStart, FloatBits(start));
    if (base->mFogEnd != end)
        state->mDevice->SetRenderState(kGXRSFogEnd, FloatBits(end));
    GERasterizer::SetFogRange(start, end, screen);
}

// Has no effect in this rasterizer: the arguments are unnamed because nothing reads them.
void DX7Rasterizer::SetDisplayNoTextureMode(bool, unsigned long) {}

void DX7Rasterizer::SetDisplayOverdrawMode(bool, unsigned long) {}

void DX7Rasterizer::SetAmbientColor(const GEColor& colour, const unsigned long screen)
{
    // The base call has to come first, because what is sent below is mEffectiveAmbientColor and
    // not the argument. Light reads the same member for the terrain. Nothing is compared here, so
    // each call reaches the device.
    GERasterizer::SetAmbientColor(colour, screen);
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (state != nullptr && state->mDevice != nullptr)
        state->mDevice->SetRenderState(kGXRSAmbient, DX7RoundedColor(mEffectiveAmbientColor));
}

void DX7Rasterizer::SetAmbientIntensity(const float intensity, const unsigned long screen)
{
    // The base's intensity setter passes through SetAmbientColor, which sends the colour.
    GERasterizer::SetAmbientIntensity(intensity, screen);
}

void DX7Rasterizer::SetDebugColor(const GEColor& colour)
{
    // The colour is kept in packed form; no device state changes here.
    mDebugColor = DX7RoundedColor(colour);
}

// Binds a texture in two halves. The engine side (reference counts, the texturing flag, promotion,
// the change counter) runs even when the screen has no device. The device side then sends the
// surface and the stage 0 states, skipping those that match the values cached in the screen state.
void DX7Rasterizer::SetTexture(GETexture* const texture, const unsigned long screen)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    GERScreenState* const base = GetScreenState(screen);
    if (state == nullptr)
        return;
    // Binding the same texture again is free unless its mChanged flag is set, which forces a full
    // pass so that altered modes or a new frame reach the device.
    if (base->mTexture == texture && (texture == nullptr || texture->mChanged == 0))
        return;
    // The screen holds one reference to its bound texture. When mChanged alone brought the call
    // here the pointers are equal, and the counts must stay as they are.
    if (base->mTexture != texture) {
        if (texture != nullptr)
            texture->Reference();
        if (base->mTexture != nullptr)
            base->mTexture->Dereference();
        base->mTexture = texture;
    }
    base->mTexturingOn = texture != nullptr;
    // Promotion is requested before the surface is looked up further down, so that the lookup sees
    // the frame as the texture manager left it.
    if (texture != nullptr && texture->mCurrentFrame != nullptr &&
        texture->mCurrentFrame->mPromoted == 0 && texture->mManager != nullptr)
        texture->mManager->PromoteTexture(texture->mCurrentFrame);
    ++base->mTextureChanges;
    if (state->mDevice == nullptr)
        return;
    GXDevice& device = *state->mDevice;
    // Without a texture, stage 0 is switched off, and both cached modes are set to
    // kDX7NoTextureMode so that they no longer claim the operations of the previous texture. The
    // argument, address and filter caches stay valid because those device states are not touched.
    if (texture == nullptr) {
        device.SetTexture(0, nullptr);
        device.SetTextureStageState(0, kGXTSSColorOp, 1);
        device.SetTextureStageState(0, kGXTSSAlphaOp, 1);
        state->mStage1Disabled = 1;
        state->mBoundSurface = nullptr;
        state->mColorMode = kDX7NoTextureMode;
        state->mAlphaMode = kDX7NoTextureMode;
        return;
    }
    // The surface may come from a substitute: mStageTexture if there is one, and then that
    // texture's current frame. The modes, addressing, filters and bias below are still read from
    // the texture that was passed in.
    GETexture* const stage = texture->mStageTexture != nullptr ? texture->mStageTexture : texture;
    GETexture* const frame = stage->mCurrentFrame != nullptr ? stage->mCurrentFrame : stage;
    // The cast is unchecked, so a frame's mSurface must be a DX7Surface. A frame without a surface
    // binds null.
    GXSurface* const surface = frame->mSurface != nullptr
                                   ? static_cast<DX7Surface*>(frame->mSurface)->GetGXSurface()
                                   : nullptr;
    if (surface != state->mBoundSurface) {
        device.SetTexture(0, surface);
        state->mBoundSurface = surface;
    }
    // Lets colour and alpha run through the same loop. The pointers lead into the screen state, so
    // writing through them updates its caches.
    struct StageModes
    {
        unsigned operation, argument1, argument2;
        uint64_t* mode;
        int64_t* cachedArgument1;
        int64_t* cachedArgument2;
        unsigned long wanted;
    };
    const StageModes modes[2] = {
        {kGXTSSColorOp, kGXTSSColorArg1, kGXTSSColorArg2, &state->mColorMode, &state->mColorArg1,
         &state->mColorArg2, texture->mColorMode},
        {kGXTSSAlphaOp, kGXTSSAlphaArg1, kGXTSSAlphaArg2, &state->mAlphaMode, &state->mAlphaArg1,
         &state->mAlphaArg2, texture->mAlphaMode},
    };
    for (const StageModes& stageModes : modes) {
        // The mode is the key for the operation; the arguments have caches of their own because
        // several modes share them. Going from mode 2 to mode 3 sends operation 4 again, skips the
        // first argument and sends the second, which changes from 0 to 1.
        if (stageModes.wanted == *stageModes.mode)
            continue;
        const unsigned long m = stageModes.wanted;
        // A mode outside 0 to 3 sends 0 for the operation and for both arguments instead of
        // reading past the tables.
        const uint64_t operation = m < 4 ? kStageOperation[m] : 0;
        const int64_t argument1 = m < 4 ? static_cast<int64_t>(kArgumentTexture) : 0;
        const int64_t argument2 = m < 4 ? static_cast<int64_t>(kStageArgument2[m]) : 0;
        device.SetTextureStageState(0, stageModes.operation, operation);
        *stageModes.mode = m;
        if (argument1 != *stageModes.cachedArgument1) {
            device.SetTextureStageState(0, stageModes.argument1, static_cast<uint64_t>(argument1));
            *stageModes.cachedArgument1 = argument1;
        }
        if (argument2 != *stageModes.cachedArgument2) {
            device.SetTextureStageState(0, stageModes.argument2, static_cast<uint64_t>(argument2));
            *stageModes.cachedArgument2 = argument2;
        }
    }
    // The four states from here on are cached as engine values and mapped when they are sent.
    if (texture->mAddressingMode != state->mAddressing) {
        device.SetTextureStageState(0, kGXTSSAddress, AddressValue(texture->mAddressingMode));
        state->mAddressing = texture->mAddressingMode;
    }
    if (texture->mMinFilterMode != state->mMinFilter) {
        device.SetTextureStageState(0, kGXTSSMinFilter, FilterValue(texture->mMinFilterMode));
        state->mMinFilter = texture->mMinFilterMode;
    }
    if (texture->mMagFilterMode != state->mMagFilter) {
        device.SetTextureStageState(0, kGXTSSMagFilter, FilterValue(texture->mMagFilterMode));
        state->mMagFilter = texture->mMagFilterMode;
    }
    if (texture->mMipFilterMode != state->mMipFilter) {
        device.SetTextureStageState(0, kGXTSSMipFilter, FilterValue(texture->mMipFilterMode));
        state->mMipFilter = texture->mMipFilterMode;
    }
    if (texture->mMipMapBias != state->mMipBias) {
        device.SetTextureStageState(0, kGXTSSMipBias, FloatBits(texture->mMipMapBias));
        state->mMipBias = texture->mMipMapBias;
    }
    // Stage 1 is cleared on each full pass without consulting mStage1Disabled, so the outcome does
    // not depend on what used that stage before.
    device.SetTexture(1, nullptr);
    device.SetTextureStageState(1, kGXTSSColorOp, 1);
    device.SetTextureStageState(1, kGXTSSAlphaOp, 1);
    state->mStage1Disabled = 1;
    // Cleared last, and not reached when the screen has no device: the flag then survives, and the
    // next bind of this texture takes the full path again.
    texture->mChanged = 0;
}

// Takes the lowest free of the eight slots, fills it through UpdateLight and then enables it. The
// slot table is indexed by slot alone, so a slot taken for one screen is taken for all screens.
ESResult DX7Rasterizer::AddLight(GELight& light, const unsigned long screen, unsigned long& slot)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (state == nullptr || state->mDevice == nullptr)
        return keseFailed;
    unsigned long free = 0;
    while (free < 8 && gLightsInUse[free] != 0)
        ++free;
    // With all eight slots taken, the caller's slot variable is left unchanged.
    if (free == 8)
        return kDX7NoLightSlot;
    slot = free;
    // The slot must be marked before UpdateLight runs, because UpdateLight rejects a slot that is
    // not in use.
    gLightsInUse[free] = 1;
    const ESResult result = UpdateLight(free, light, screen);
    if (result != keseOK)
        return result;
    return state->mDevice->LightEnable(static_cast<unsigned>(free), true) == kGXOK ? keseOK
                                                                                   : keseFailed;
}

// Rewrites the complete device light from the engine light. It does not enable the slot; AddLight
// does that once.
ESResult DX7Rasterizer::UpdateLight(const unsigned long slot, GELight& light,
                                    const unsigned long screen)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (slot > 7 || gLightsInUse[slot] == 0)
        return keseBadData;
    if (state == nullptr || state->mDevice == nullptr)
        return keseFailed;
    // Starts from zeros, so the fields not assigned below are sent as zero.
    GXLIGHT device{};
    device.type = light.mDirectional != 0 ? kGXLightDirectional : kGXLightPoint;
    device.diffuse =
        GXCOLORVALUE{light.mLitColor.red, light.mLitColor.green, light.mLitColor.blue, 0.0f};
    device.position[0] = light.mPosition.x;
    device.position[1] = light.mPosition.y;
    device.position[2] = light.mPosition.z;
    // The engine's direction points towards the light and the device's points away from it, hence
    // the sign change. Light reads these values back from the device and negates them again.
    device.direction[0] = -light.mDirection.x;
    device.direction[1] = -light.mDirection.y;
    device.direction[2] = -light.mDirection.z;
    device.range = light.mRange;
    device.attenuation0 = light.mAttenuation0;
    device.attenuation1 = light.mAttenuation1;
    device.attenuation2 = light.mAttenuation2;
    return state->mDevice->SetLight(static_cast<unsigned>(slot), &device) == kGXOK ? keseOK
                                                                                   : keseFailed;
}

ESResult DX7Rasterizer::RemoveLight(const unsigned long slot, const unsigned long screen)
{
    if (slot > 7 || gLightsInUse[slot] == 0)
        return keseBadData;
    // The slot is released before the device is looked at, so it becomes free even if the screen
    // has no device and the call returns keseFailed.
    gLightsInUse[slot] = 0;
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (state == nullptr || state->mDevice == nullptr)
        return keseFailed;
    return state->mDevice->LightEnable(static_cast<unsigned>(slot), false) == kGXOK ? keseOK
                                                                                    : keseFailed;
}

ESResult DX7Rasterizer::RemoveAllLights(const unsigned long screen)
{
    // RemoveLight answers keseBadData for slots that are not in use. That is expected here, so the
    // results are ignored.
    for (unsigned long slot = 0; slot < 8; ++slot)
        RemoveLight(slot, screen);
    return keseOK;
}

ESResult DX7Rasterizer::SetEffect(const unsigned long effect, const unsigned long value,
                                  unsigned long)
{
    // This effect is recorded in the rasterizer and then also forwarded like the others.
    if (effect == kDX7EffectNoVisibilityTest)
        mDrawWithoutVisibilityTest = value != 0;
    // Effects inside the engine's range are shifted down by 255, so 256 would become 1. Those
    // outside it are passed on as effect 0, and GXSetEffect decides the result.
    const unsigned gxEffect = effect >= kDX7EffectFirst && effect <= kDX7EffectLast
                                  ? static_cast<unsigned>(effect - 255)
                                  : 0;
    return GXSetEffect(gxEffect, value) == 0 ? keseOK : keseFailed;
}

ESResult DX7Rasterizer::SetSunLight(const GEVector& direction, const float brightness,
                                    const float ambient, const bool moon, unsigned long)
{
    // The screen argument is not used. A refusal is reported as keseBadData, whereas SetEffect
    // reports keseFailed.
    return GXSetSunLight(direction.x, direction.y, direction.z, brightness, ambient, moon) == 0
               ? keseOK
               : keseBadData;
}
