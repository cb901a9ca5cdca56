/*
 * Turns the world's time of day and a fade to black into light settings for the graphics thread's
 * rasterizer. VHResetLighting fills the key tables; then, in a frame, VHAdvanceLightClocks has to
 * come before VHUpdateLighting, which reads the fade and its changed flag and blends two
 * neighbouring keys into gRenderEnvironment. The lit set-ups take their colours and strengths from
 * that record. They share one light record and one slot number, so a new lit set-up replaces the
 * light of the one before.
 */
#include "VHLighting.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "GERasterizer.h"
#include "GEViewport.h"
#include "VHEnvironmentManager.h"
#include "VHMap.h"
#include "VHPreferences.h"
#include "VHRenderObject.h"
#include "VHWorld.h"

VHRenderEnvironment gRenderEnvironment;
GEColor gU4E9348[kVHLightKeys];
float gU4E92EC[kVHLightKeys];
float gU4E92A8[kVHLightKeys];
float gU4E9264[kVHLightKeys];
GEColor gU4E9338{0.663f, 0.784f, 1.0f};
GEVector gU4E9240[3];
GEVector gU4E9210;
GELight gU4E9198;
unsigned long gU4E9190 = 0;
GEColor gU4E9220{1.0f, 1.0f, 1.0f};
float sLightFade = 1.0f;

namespace {

float sLightFadeStart = 1.0f;
// True while falling to 0.
bool sL529070 = false;
// The rate (1 / duration in ms) and the elapsed milliseconds.
float sF529074 = 0.0f;
float sF529078 = 0.0f;
bool sFadeChanged = false;

// These bounds are keys 9 and 15, where kTwilight has a light of 0, so the swap between the sun's
// and the moon's direction falls where the directional light has no strength.
constexpr float kMoonStart = 0.5625f;
constexpr float kMoonEnd = 0.9375f;
constexpr float kPrelitShare = 0.33333299f;
constexpr unsigned long kSunShadowCapability = 259;

// Here light scales the directional light, ambient the terrain's ambient term, and unitAmbient
// both the ambient term of units and map objects and the whole prelit colour.
struct Key
{
    GEColor sun;
    float light;
    float ambient;
    float unitAmbient;
};

const Key kSunrise{{1.0f, 0.4f, 0.0f}, 1.0f, 0.5f, 0.7f};
const Key kDay{{1.0f, 1.0f, 1.0f}, 1.0f, 0.5f, 0.6f};
const Key kSunset{{1.0f, 0.4f, 0.0f}, 1.0f, 0.5f, 0.6f};
const Key kTwilight{{0.775f, 0.475f, 0.5f}, 0.0f, 0.7f, 0.7f};
const Key kMoonrise{{0.549f, 0.549f, 1.0f}, 0.9f, 0.3f, 0.7f};
const Key kNight{{0.549f, 0.549f, 1.0f}, 0.9f, 0.3f, 0.6f};

// Keys 1 to 7 are day and 11 to 14 night. The tests depend on their order: k < 8 means day only
// because 0 was taken before it. Key 16 repeats key 0, so the end of a day joins the next without
// a jump.
const Key& KeyOf(const int k)
{
    if (k == 0 || k == 16)
        return kSunrise;
    if (k < 8)
        return kDay;
    if (k == 8)
        return kSunset;
    if (k == 9 || k == 15)
        return kTwilight;
    if (k == 10)
        return kMoonrise;
    return kNight;
}

float Mix(const float a, const float b, const double f)
{
    return static_cast<float>(f * static_cast<double>(b) + (1.0 - f) * static_cast<double>(a));
}

float Clamp01(const float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

GEColor Scaled(const GEColor& colour, const float factor)
{
    return GEColor{colour.red * factor, colour.green * factor, colour.blue * factor};
}

GEColor Clamped(const GEColor& colour)
{
    return GEColor{Clamp01(colour.red), Clamp01(colour.green), Clamp01(colour.blue)};
}

// A vector shorter than 0.0001 gives the default vector, which avoids dividing by a length near
// zero.
GEVector Normalised(GEVector v)
{
    const double length = v.GetMagnitude();
    if (length < 0.0001)
        return GEVector();
    return GEVector(static_cast<float>(v.x / length), static_cast<float>(v.y / length),
                    static_cast<float>(v.z / length));
}

// Without a preference to read, unit lighting counts as on.
bool UnitLighting()
{
    return gUnitLighting == nullptr || *gUnitLighting;
}

// Starts from the fade's present value, so a fade that interrupts another goes on from there
// without a jump. A duration of 500 gives a rate of 0.002 per millisecond; a duration of 0 gets
// the largest float, so the next advance by a millisecond or more completes it.
void StartFade(const unsigned long duration, const bool falling)
{
    sLightFadeStart = sLightFade;
    sF529078 = 0.0f;
    sL529070 = falling;
    sF529074 =
        duration == 0 ? std::numeric_limits<float>::max() : 1.0f / static_cast<float>(duration);
}

// Removes the lights and turns lighting on with an ambient colour and intensity.
void BeginSetUp(GERasterizer& rasterizer, const unsigned long screen, const GEColor& ambient,
                const float intensity)
{
    // Clearing first keeps the previous set-up's light from adding to this one. From here until
    // AddDirectionalLight runs, gU4E9190 names no light of the new set-up.
    rasterizer.RemoveAllLights(screen);
    rasterizer.SetLighting(1, screen);
    rasterizer.SetAmbientColor(ambient, screen);
    rasterizer.SetAmbientIntensity(intensity, screen);
}

// The directional light from a colour, an intensity and a direction, added in a new slot.
void AddDirectionalLight(GERasterizer& rasterizer, const unsigned long screen,
                         const GEColor& colour, const float intensity, const GEVector& direction)
{
    gU4E9198.mColor = Clamped(colour);
    gU4E9198.mIntensity = intensity;
    // mLitColor is the clamped colour times the intensity, so whoever changes mIntensity must
    // recompute it, as ScaleUnitLighting does.
    gU4E9198.mLitColor = Scaled(gU4E9198.mColor, intensity);
    gU4E9198.mDirection = direction;
    gU4E9198.mAttenuation0 = 1.0f;
    gU4E9198.mDirectional = 1;
    rasterizer.AddLight(gU4E9198, screen, gU4E9190);
}

// Intensities of the units' set-ups, scaled (1 restored, 0.5 dimmed).
void ScaleUnitLighting(const float scale, const GEColor& prelit)
{
    GERasterizer* const rasterizer = VHFrameRasterizer();
    if (rasterizer == nullptr)
        return;
    const unsigned long screen = VHFrameScreen();
    // With unit lighting off there is no directional light to scale, and the caller's prelit
    // colour already carries the dimming, so scale is not applied here.
    if (!UnitLighting()) {
        rasterizer->SetAmbientColor(prelit, screen);
        rasterizer->SetAmbientIntensity(sLightFade, screen);
        return;
    }
    const VHRenderEnvironment& e = gRenderEnvironment;
    rasterizer->SetAmbientIntensity(e.mUnitAmbientIntensity * sLightFade * scale, screen);
    // Changes the strength of the light already in the slot and keeps its colour and direction.
    // This relies on SetUnitLighting having added that light, with no other set-up in between.
    gU4E9198.mIntensity = e.mUnitLightIntensity * sLightFade * scale;
    gU4E9198.mLitColor = Scaled(gU4E9198.mColor, gU4E9198.mIntensity);
    rasterizer->UpdateLight(gU4E9190, gU4E9198, screen);
}

// A set-up on the graphics thread's rasterizer: lights removed, lighting on, the ambient colour and
// intensity, and with a light colour the directional light of an intensity and direction.
void LitSetUp(const GEColor& ambient, const float ambientIntensity, const GEColor* lightColour,
              const float lightIntensity, const GEVector& direction)
{
    GERasterizer* const rasterizer = VHFrameRasterizer();
    if (rasterizer == nullptr)
        return;
    const unsigned long screen = VHFrameScreen();
    BeginSetUp(*rasterizer, screen, ambient, ambientIntensity);
    if (lightColour != nullptr)
        AddDirectionalLight(*rasterizer, screen, *lightColour, lightIntensity, direction);
}

// An ambient-only set-up of a colour at the fade's strength.
void AmbientOnly(const GEColor& colour)
{
    LitSetUp(colour, sLightFade, nullptr, 0.0f, GEVector());
}

} // namespace

bool VHIsMoonTime(const float t)
{
    return t >= kMoonStart && t <= kMoonEnd;
}

void VHResetLighting()
{
    for (int k = 0; k < kVHLightKeys; ++k) {
        const Key& key = KeyOf(k);
        gU4E9348[k] = key.sun;
        gU4E92EC[k] = key.light;
        gU4E92A8[k] = key.ambient;
        gU4E9264[k] = key.unitAmbient;
    }
    gU4E9338 = GEColor{0.663f, 0.784f, 1.0f};
    gU4E9240[0] = Normalised(GEVector(0.0f, 0.0f, -1.0f));
    gU4E9240[1] = Normalised(GEVector(1.0f, 1.0f, -1.0f));
    gU4E9240[2] = Normalised(GEVector(-1.0f, -1.0f, -1.0f));
    gU4E9198 = GELight();
    gU4E9198.mDirectional = 1;
    gU4E9190 = 0;
    sLightFade = 1.0f;
    sLightFadeStart = 1.0f;
    sL529070 = false;
    // A rate of 0 keeps the fade's share at 0, so the light stays at sLightFadeStart, which is 1,
    // until a fade is started.
    sF529074 = 0.0f;
    sF529078 = 0.0f;
    sFadeChanged = false;
    // A time that differs from the world's makes the next VHUpdateLighting recompute the whole
    // record from the fresh tables.
    gRenderEnvironment.mLitTimeOfDay = -100.0f;
}

void VHStartLightFadeIn(const unsigned long duration)
{
    StartFade(duration, false);
}

void VHStartLightFadeOut(const unsigned long duration)
{
    StartFade(duration, true);
}

void VHAdvanceLightClocks(const float milliseconds)
{
    if (gWorld != nullptr && gWorld->GetEnvironmentManager() != nullptr)
        gRenderEnvironment.mWindPhase += milliseconds * gWorld->GetEnvironmentManager()->mWind;

    sF529078 += milliseconds;
    // Past the fade's end (and for a fade of no duration, whose rate is the largest float) the
    // share is the whole, so that no infinite share meets a factor of 0.
    float h = sF529078 * sF529074;
    if (!(h < 1.0f))
        h = 1.0f;
    // Both directions run from the start value. With a start of 0.5 and a quarter of the duration
    // gone, falling gives 0.75 * 0.5 = 0.375 and rising gives 0.25 * 0.5 + 0.5 = 0.625. Past the
    // end the share stays 1, so the value rests at 0 or 1.
    float value =
        sL529070 ? (1.0f - h) * sLightFadeStart : h * (1.0f - sLightFadeStart) + sLightFadeStart;
    value = Clamp01(value);
    // Compared before sLightFade is overwritten. The flag describes this advance alone and drops
    // to false once the value rests.
    sFadeChanged = value != sLightFade;
    sLightFade = value;
}

bool VHLightFadeChanged()
{
    return sFadeChanged;
}

// Copies the wind each frame, but recomputes colours and intensities only when the time of day has
// changed. A change of the fade alone leaves the record as it is, because the fade is multiplied
// in later, when the light is handed to the rasterizer.
void VHUpdateLighting()
{
    VHRenderEnvironment& e = gRenderEnvironment;
    const float t = gWorld != nullptr ? gWorld->mTimeOfDay : 0.0f;
    if (gWorld != nullptr) {
        e.mWind[0] = gWorld->mWindVector.x;
        e.mWind[1] = gWorld->mWindVector.y;
        e.mWind[2] = gWorld->mWindVector.z;
    }
    e.mMarkerFloor = 0.0f;
    const bool moon = VHIsMoonTime(t);
    bool relight = sFadeChanged;
    if (t != e.mLitTimeOfDay) {
        relight = true;
        e.mLitTimeOfDay = t;
        if (gWorld != nullptr) {
            const GE3DPoint& d = moon ? gWorld->mDaylightOpposite : gWorld->mDaylightDirection;
            gU4E9210 = GEVector(d.x, d.y, d.z);
        }
        // At t = 0.53125, x is 8.5, so keys 8 and 9 are mixed half and half: the light is 0.5, the
        // ambient 0.6 and the sun's red 0.8875. The clamps keep both indices inside the tables: at
        // t = 1 both are 16, and a negative time gives key 0.
        const double x = 16.0 * static_cast<double>(t);
        const int i = std::clamp(static_cast<int>(std::floor(x)), 0, kVHLightKeys - 1);
        const int j = std::min(i + 1, kVHLightKeys - 1);
        const double f = std::clamp(x - i, 0.0, 1.0);
        e.mSunColor = GEColor{Mix(gU4E9348[i].red, gU4E9348[j].red, f),
                              Mix(gU4E9348[i].green, gU4E9348[j].green, f),
                              Mix(gU4E9348[i].blue, gU4E9348[j].blue, f)};
        e.mLightIntensity = Mix(gU4E92EC[i], gU4E92EC[j], f);
        e.mUnitLightIntensity = e.mLightIntensity;
        e.mAmbientIntensity = Mix(gU4E92A8[i], gU4E92A8[j], f);
        e.mUnitAmbientIntensity = Mix(gU4E9264[i], gU4E9264[j], f);
        e.mAmbientColor = gU4E9338;
        e.mObjectAmbientColor = gU4E9338;
        e.mObjectSunColor = e.mSunColor;

        const float u = e.mUnitAmbientIntensity;
        // Adds up to a third of the sun colour for each fixed direction on the positive side of
        // gU4E9210. For a day key (u = 0.6) and a vector of (0, 0, -1) the dot products are 1,
        // 0.577 and 0.577, which adds about 0.431 per channel: red 0.829, green 0.901, and blue
        // 1.031, clamped to 1.
        GEColor prelit = Scaled(e.mAmbientColor, u);
        for (const GEVector& d : gU4E9240) {
            const float dot = static_cast<float>(gU4E9210.DotProduct(d));
            if (dot > 0.0f) {
                const float share = u * dot * kPrelitShare;
                prelit.red += e.mSunColor.red * share;
                prelit.green += e.mSunColor.green * share;
                prelit.blue += e.mSunColor.blue * share;
            }
        }
        e.mPrelitColor = Clamped(prelit);
        e.mDimPrelitColor = Scaled(e.mPrelitColor, 0.5f);
        e.mCloudColor = e.mPrelitColor;
    }
    GERasterizer* const rasterizer = VHFrameRasterizer();
    // The terrain set-up goes to the rasterizer before its mesh is lit, since the mesh takes its
    // light from the current set-up. A steady time and fade skip this work.
    if (relight && gCameraFollowing.load()) {
        SetTerrainLighting();
        VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
        if (rasterizer != nullptr && map != nullptr)
            rasterizer->Light(map->mTerrainMesh, VHFrameScreen());
    }
    // Sent every frame, whether or not the terrain was relit, and with the direction as stored,
    // not negated as in the set-ups.
    if (rasterizer != nullptr)
        rasterizer->SetSunLight(gU4E9210, e.mLightIntensity * sLightFade,
                                e.mAmbientIntensity * sLightFade, moon, VHFrameScreen());
    e.mHiddenUnitsMode = gHiddenUnitsMode != nullptr ? *gHiddenUnitsMode : 1;
}

// The directional light takes the reverse of gU4E9210, normalised here because the world's vector
// is stored as it comes. The fade scales both intensities, so a fade of 0 leaves no light at all.
void SetTerrainLighting()
{
    const VHRenderEnvironment& e = gRenderEnvironment;
    LitSetUp(e.mAmbientColor, e.mAmbientIntensity * sLightFade, &e.mSunColor,
             e.mLightIntensity * sLightFade, Normalised(-gU4E9210));
}

void SetUnitLighting()
{
    const VHRenderEnvironment& e = gRenderEnvironment;
    if (!UnitLighting())
        AmbientOnly(e.mPrelitColor);
    else
        LitSetUp(e.mObjectAmbientColor, e.mUnitAmbientIntensity * sLightFade, &e.mObjectSunColor,
                 e.mUnitLightIntensity * sLightFade, Normalised(-gU4E9210));
}

void RestoreUnitLighting()
{
    ScaleUnitLighting(1.0f, gRenderEnvironment.mPrelitColor);
}

void DimUnitLighting()
{
    ScaleUnitLighting(0.5f, gRenderEnvironment.mDimPrelitColor);
}

void SetMapObjectLighting()
{
    const VHRenderEnvironment& e = gRenderEnvironment;
    if (!UnitLighting()) {
        LitSetUp(e.mPrelitColor, 0.6f, nullptr, 0.0f, GEVector());
        return;
    }
    // Ten times the height makes the light fall more steeply on map objects than on units: (0.6,
    // 0, -0.8) becomes (0.6, 0, -8), about (0.075, 0, -0.997) once normalised.
    const GEVector steep(gU4E9210.x, gU4E9210.y, gU4E9210.z * 10.0f);
    LitSetUp(e.mObjectAmbientColor, sLightFade * 0.6f * e.mUnitAmbientIntensity, &e.mObjectSunColor,
             e.mUnitLightIntensity * sLightFade, Normalised(-steep));
}

void SetPrelitLighting()
{
    AmbientOnly(gRenderEnvironment.mPrelitColor);
}

void SetCloudLighting()
{
    AmbientOnly(gRenderEnvironment.mCloudColor);
}

void SetWhiteLighting()
{
    AmbientOnly(GEColor{1.0f, 1.0f, 1.0f});
}

// The ambient intensity and the lights are cleared as well as the switch, so lit drawing
// afterwards needs a full set-up; RestoreUnitLighting would not turn lighting back on.
void SetLightingOff()
{
    GERasterizer* const rasterizer = VHFrameRasterizer();
    if (rasterizer == nullptr)
        return;
    const unsigned long screen = VHFrameScreen();
    rasterizer->SetAmbientIntensity(0.0f, screen);
    rasterizer->RemoveAllLights(screen);
    rasterizer->SetLighting(0, screen);
}

void SetSceneFog()
{
    GERasterizer* const rasterizer = VHFrameRasterizer();
    if (rasterizer == nullptr)
        return;
    const unsigned long screen = VHFrameScreen();
    if (gOrthographicView) {
        rasterizer->SetFog(0, screen);
        return;
    }
    rasterizer->SetFog(1, screen);
    // The fog darkens with the light fade, so the far edge does not stay bright while the scene
    // goes black.
    rasterizer->SetFogColor(Scaled(gU4E9220, sLightFade), screen);
    const float zoom = gZoomLock != nullptr ? *gZoomLock : 1.0f;
    const float far = gU4E8F08.mFar;
    // Fog is complete at the far plane and starts 4 * zoom + 4 before it: 8 units at a zoom of 1,
    // 12 at a zoom of 2. Without a zoom setting, 1 is used.
    rasterizer->SetFogRange(far - (4.0f * zoom + 4.0f), far, screen);
    rasterizer->SetFogType(1, screen);
}

void SetFogOff()
{
    if (GERasterizer* const rasterizer = VHFrameRasterizer())
        rasterizer->SetFog(0, VHFrameScreen());
}

bool VHDrawsSunShadows()
{
    GERasterizer* const rasterizer = VHFrameRasterizer();
    // A missing preference counts as quality 0, which means no sun shadows. The capability is
    // asked for only once the quality and the rasterizer have passed.
    const long quality = gShadowQuality != nullptr ? *gShadowQuality : 0;
    return quality >= 2 && rasterizer != nullptr &&
           rasterizer->GetCaps(kSunShadowCapability, VHFrameScreen());
}
