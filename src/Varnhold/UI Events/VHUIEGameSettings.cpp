/*
 * Moves the game settings between VHGameSettings and the settings screen's controls, and works out
 * what the display needs after a change. VHShowGameSettings installs the open event and pushes the
 * form; that event fills the three tabs and gives the OK button its handler. Edits stay in the
 * controls until OK, where VHApplySettings reads them into gGamePreferences and
 * VHDecideSettingsOutcome compares the display state from before and after. The renderer, screen
 * and mode lists depend on each other in that order, both when shown and when read back.
 */
#include "VHUIEGameSettings.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "UIAnchor.h"
#include "UICheckBox.h"
#include "UIComboBox.h"
#include "UIEntityGroup.h"
#include "UIForm.h"
#include "UILBString.h"
#include "UIManager.h"
#include "UIRadioButton.h"
#include "UISlider.h"
#include "UITextLabel.h"
#include "UResourceFile.h"
#include "VHModOverridables.h"
#include "VHModPageHost.h"
#include "VHPreferences.h"
#include "VHUIFError.h"
#include "VHUIManager.h"
#include "VHUserInterface.h"
#include "VHUserInterfaceServices.h"

using namespace VHSettingsControl;

namespace {

// The graphics tab's quality preset, read and set, its settings shown and all settings applied
// are overridable: each calls its body through its slot.
typedef long (*VHGetGraphicsQualityFunction)(const UIForm&);
typedef void (*VHSetGraphicsQualityFunction)(UIForm&, long);
typedef ESResult (*VHApplySettingsFunction)(UIForm&, long&);
typedef void (*VHShowGraphicsFunction)(UIForm&, const VHGameSettings&);
VHModOverridable* const sGetGraphicsQualitySlot = gVHModOverridables.Add(
    "VHGetGraphicsQuality", kVHOverridablePresentation, &VHGetGraphicsQualityBody);
VHModOverridable* const sSetGraphicsQualitySlot = gVHModOverridables.Add(
    "VHSetGraphicsQuality", kVHOverridablePresentation, &VHSetGraphicsQualityBody);
VHModOverridable* const sApplySettingsSlot =
    gVHModOverridables.Add("VHApplySettings", kVHOverridablePresentation, &VHApplySettingsBody);
VHModOverridable* const sShowGraphicsSlot =
    gVHModOverridables.Add("VHShowGraphics", kVHOverridablePresentation, &VHShowGraphicsBody);

// The presets' boxes, one entry per preset 0 to 4.
constexpr bool kQualityCheck82[5] = {false, false, false, false, true};
constexpr bool kQualityCheck84[5] = {false, false, false, true, true};
// Vertical sync runs against the others: presets 0 to 3 tick it and only 4 clears it.
constexpr bool kQualityCheck85[5] = {true, true, true, true, false};
constexpr bool kQualityCheck87[5] = {false, false, true, true, true};

VHSettingsOutcome sLastOutcome;
bool sInGame = false;

// Presets 0 and 1 tick the same boxes and differ only in this level, 0 against 1, so recognising a
// preset needs the detail radios as well.
long PresetDetail(long preset)
{
    return preset == 0 ? 0 : preset <= 2 ? 1 : 2;
}

bool Checked(const UIForm& form, unsigned long slot)
{
    const UIControl* const control = form.GetControl(slot);
    return control != nullptr && control->GetChecked();
}

void SetBox(UIForm& form, unsigned long slot, bool checked)
{
    if (auto* const box = dynamic_cast<UICheckBox*>(form.GetControl(slot)))
        box->SetChecked(checked);
}

void Select(UIForm& form, unsigned long slot)
{
    if (auto* const radio = dynamic_cast<UIRadioButton*>(form.GetControl(slot)))
        radio->Check();
}

long Slider(const UIForm& form, unsigned long slot, long otherwise)
{
    const auto* const slider = dynamic_cast<const UISlider*>(form.GetControl(slot));
    return slider != nullptr ? static_cast<long>(slider->GetCurrentValue()) : otherwise;
}

void SetSlider(UIForm& form, unsigned long slot, long value)
{
    if (auto* const slider = dynamic_cast<UISlider*>(form.GetControl(slot)))
        slider->SetCurrentRangeValue(value);
}

void SetLabel(UIForm& form, unsigned long slot, long value)
{
    if (auto* const label = dynamic_cast<UITextLabel*>(form.GetControl(slot)))
        label->SetText(UWideString(std::to_string(value).c_str()), true);
}

// The detail radio's level (2, 1, 0 for its three slots), -1 with none selected.
long SelectedDetail(const UIForm& form, unsigned long first)
{
    for (long i = 0; i < 3; ++i)
        if (Checked(form, first + static_cast<unsigned long>(i)))
            return 2 - i;
    return -1;
}

void SelectDetail(UIForm& form, unsigned long first, long level)
{
    // The three radios run from the highest level down: level 2 selects the first slot and level 0
    // the third. A level outside 0 to 2 counts as 2.
    const long clamped = level == 0 ? 0 : level == 1 ? 1 : 2;
    Select(form, first + static_cast<unsigned long>(2 - clamped));
}

// A list or combo's selection, 0 without one.
unsigned long ListSelection(const UIForm& form, unsigned long slot)
{
    if (const auto* const list = dynamic_cast<const UILBString*>(form.GetControl(slot))) {
        uint64_t index = 0;
        // No selection and the first line both give 0, so a caller that indexes a list with the
        // result still checks it against the list's size.
        return list->GetCurrentSelection(index) == keseOK ? static_cast<unsigned long>(index) : 0;
    }
    if (const auto* const combo = dynamic_cast<const UIComboBox*>(form.GetControl(slot))) {
        const int64_t index = combo->GetCurrentSelection();
        return index > 0 ? static_cast<unsigned long>(index) : 0;
    }
    return 0;
}

std::vector<VHSettingsRenderer> Displays()
{
    std::vector<VHSettingsRenderer> renderers;
    VHUIServices().ListDisplays(renderers);
    return renderers;
}

void DesktopSize(unsigned long& width, unsigned long& height)
{
    long w = 0;
    long h = 0;
    // A zero size would make the shape test in VHFillModes hold for each mode, since both products
    // become 0; the fallback keeps the two sides above 0.
    if (!VHUIServices().GetDisplaySize(w, h) || w <= 0 || h <= 0) {
        w = 1024;
        h = 768;
    }
    width = static_cast<unsigned long>(w);
    height = static_cast<unsigned long>(h);
}

void ShowScreens(UIForm& form, const VHGameSettings& settings,
                 const std::vector<VHSettingsRenderer>& renderers)
{
    auto* const combo = dynamic_cast<UIComboBox*>(form.GetControl(kScreen));
    if (combo == nullptr)
        return;
    combo->DeleteAllEntries();
    // Reads the renderer list's selection, so that list has to be filled and selected first. A
    // stored screen number beyond this renderer's screens is not selected.
    const unsigned long renderer = ListSelection(form, kRenderer);
    if (renderer < renderers.size()) {
        for (const VHSettingsScreen& screen : renderers[renderer].mScreens)
            combo->AppendLine(screen.mName);
        if (settings.mScreenID >= 0 &&
            static_cast<size_t>(settings.mScreenID) < renderers[renderer].mScreens.size())
            combo->SetCurrentSelection(settings.mScreenID);
    }
}

void ShowResolutions(UIForm& form, const VHGameSettings& settings,
                     const std::vector<VHSettingsRenderer>& renderers)
{
    auto* const list = dynamic_cast<UILBString*>(form.GetControl(kModes));
    if (list == nullptr)
        return;
    list->DeleteAllEntries();
    unsigned long width = 0;
    unsigned long height = 0;
    DesktopSize(width, height);
    const std::vector<GEVideoMode> modes = VHFillModes(renderers, ListSelection(form, kRenderer),
                                                       ListSelection(form, kScreen), width, height);
    for (const GEVideoMode& mode : modes)
        list->AppendLine(VHModeLine(mode));
    if (modes.empty())
        return;
    // The refresh rate is left out: of several modes with the same size and depth the first one
    // matches, and VHFillModes puts the highest rate first.
    const auto same = [](const GEVideoMode& mode, const VHGameSettings& s) {
        return mode.mBitDepth == static_cast<uint64_t>(s.mGameBitDepth) &&
               mode.mHeight == static_cast<uint64_t>(s.mWindowHeight) &&
               mode.mWidth == static_cast<uint64_t>(s.mWindowWidth);
    };
    // The stored mode is looked for first, then the default settings' mode; when the list has
    // neither, the first line stays chosen.
    size_t chosen = 0;
    bool found = false;
    for (size_t i = 0; i < modes.size() && !found; ++i)
        if ((found = same(modes[i], settings)))
            chosen = i;
    for (size_t i = 0; i < modes.size() && !found; ++i)
        if ((found = same(modes[i], VHGamePreferences::sDefaultSettings)))
            chosen = i;
    list->ChangeSelectionIndex(chosen, false, true);
}

void ShowPresetRadio(UIForm& form)
{
    // The custom button is hidden at first and comes back only when the boxes match none of the
    // presets.
    if (UIControl* const custom = form.GetControl(kCustomPreset))
        custom->SetDisplayMode(0);
    const long preset = VHGetGraphicsQuality(form);
    if (preset < 5) {
        Select(form, kFirstPreset + static_cast<unsigned long>(preset));
        return;
    }
    if (UIControl* const custom = form.GetControl(kCustomPreset))
        custom->SetDisplayMode(1);
    Select(form, kCustomPreset);
}

void ShowAll(UIForm& form, const VHGameSettings& settings)
{
    VHShowAudio(form, settings);
    VHShowInterface(form, settings);
    VHShowVideo(form, settings);
}

void OnRestoreDefault(UIForm* form)
{
    // Runs as the restore question's callback and changes only the controls; the preferences stay
    // as they are until OK.
    UIForm* const screen =
        gUIManager != nullptr ? gUIManager->GetFormByID(kVHGameSettingsForm) : form;
    if (screen != nullptr)
        ShowAll(*screen, VHGamePreferences::sDefaultSettings);
}

VHDisplayState CurrentState(const VHGameSettings& settings)
{
    VHDisplayState state;
    state.mScreen = static_cast<unsigned long>(settings.mScreenID);
    state.mWidth = static_cast<unsigned long>(settings.mWindowWidth);
    state.mHeight = static_cast<unsigned long>(settings.mWindowHeight);
    state.mBitDepth = static_cast<unsigned long>(settings.mGameBitDepth);
    state.mFullScreen = settings.mFullScreen;
    state.mAntiAliasing = settings.mAntiAliasing;
    state.mMenuScale = static_cast<long>(UIAnchor::sScale * 100.0f + 0.5f);
    state.mHUDScale = static_cast<long>(UIAnchor::sRulesScale * 100.0f + 0.5f);
    return state;
}

} // namespace

std::vector<GEVideoMode> VHFillModes(const std::vector<VHSettingsRenderer>& renderers,
                                     unsigned long renderer, unsigned long screen,
                                     unsigned long desktopWidth, unsigned long desktopHeight)
{
    std::vector<GEVideoMode> modes;
    if (renderer >= renderers.size() || screen >= renderers[renderer].mScreens.size())
        return modes;
    // Other depths are dropped here, so an index into the result counts the 32-bit modes alone,
    // and the shown list and VHApplySettingsBody must both get it from this function.
    for (const GEVideoMode& mode : renderers[renderer].mScreens[screen].mModes)
        if (mode.mBitDepth == 32)
            modes.push_back(mode);
    const uint64_t w = desktopWidth;
    const uint64_t h = desktopHeight;
    const auto desktopShape = [w, h](const GEVideoMode& m) {
        // Cross products compare the shapes without division: 1920 x 1080 fits a 2560 x 1440
        // desktop because 1920 * 1440 and 1080 * 2560 are both 2764800.
        return m.mWidth * h == m.mHeight * w;
    };
    // Modes of the desktop's own shape come before the rest, so the fallback to the first line in
    // ShowResolutions picks the largest of them when there are any.
    std::stable_sort(modes.begin(), modes.end(), [&](const GEVideoMode& a, const GEVideoMode& b) {
        const bool shapeA = desktopShape(a);
        const bool shapeB = desktopShape(b);
        if (shapeA != shapeB)
            return shapeA;
        // Of one shape: larger first.
        if (a.mWidth * b.mHeight == b.mWidth * a.mHeight) {
            if (a.mWidth != b.mWidth)
                return a.mWidth > b.mWidth;
            if (a.mHeight != b.mHeight)
                return a.mHeight > b.mHeight;
            if (a.mBitDepth != b.mBitDepth)
                return a.mBitDepth > b.mBitDepth;
            return a.mRefreshRate > b.mRefreshRate;
        }
        // Wider first on a wide desktop, narrower first on a tall one.
        const bool aWider = a.mWidth * b.mHeight > b.mWidth * a.mHeight;
        // Equal shapes have returned above, so the negation means strictly narrower; with ties
        // still here the sort would get a comparison that holds both ways.
        return w >= h ? aWider : !aWider;
    });
    return modes;
}

UWideString VHModeLine(const GEVideoMode& mode)
{
    uint64_t divisor = std::gcd(mode.mWidth, mode.mHeight);
    if (divisor == 0)
        divisor = 1;
    uint64_t across = mode.mWidth / divisor;
    uint64_t down = mode.mHeight / divisor;
    // 1920 x 1200 has the divisor 240 and reduces to 8:5, which is shown under its usual name
    // 16:10, while 1920 x 1080 with 120 gives 16:9.
    if (across == 8 && down == 5) {
        across = 16;
        down = 10;
    }
    char line[64];
    std::snprintf(line, sizeof line, "%lu x %lu (%lu:%lu)", static_cast<unsigned long>(mode.mWidth),
                  static_cast<unsigned long>(mode.mHeight), static_cast<unsigned long>(across),
                  static_cast<unsigned long>(down));
    return UWideString(line);
}

long VHGetGraphicsQuality(const UIForm& form)
{
    return sGetGraphicsQualitySlot->Get<VHGetGraphicsQualityFunction>()(form);
}

long VHGetGraphicsQualityBody(const UIForm& form)
{
    // A preset is recognised only when all eight boxes and both detail radios agree; ticking the
    // environment or anti-aliasing box is enough for 5, the custom setting. A radio without a
    // selection gives -1 and matches no preset.
    for (long p = 0; p < 5; ++p) {
        if (Checked(form, kTrilinear) == kQualityCheck82[p] &&
            Checked(form, kUnitLighting) == kQualityCheck84[p] &&
            Checked(form, kFullMips) == kQualityCheck84[p] &&
            Checked(form, kVSync) == kQualityCheck85[p] &&
            Checked(form, kShadows) == kQualityCheck87[p] &&
            Checked(form, kClouds) == kQualityCheck87[p] && !Checked(form, kEnvironment) &&
            !Checked(form, kAntiAliasing) &&
            SelectedDetail(form, kModelDetail) == PresetDetail(p) &&
            SelectedDetail(form, kEffectDetail) == PresetDetail(p))
            return p;
    }
    return 5;
}

void VHSetGraphicsQuality(UIForm& form, long preset)
{
    sSetGraphicsQualitySlot->Get<VHSetGraphicsQualityFunction>()(form, preset);
}

void VHSetGraphicsQualityBody(UIForm& form, long preset)
{
    // The custom value 5 ends here and leaves the boxes alone. The controls set below are the ones
    // VHGetGraphicsQualityBody compares, so a control added to one belongs in the other, or a
    // chosen preset could read as custom.
    if (preset < 0 || preset > 4)
        return;
    SetBox(form, kTrilinear, kQualityCheck82[preset]);
    SetBox(form, kUnitLighting, kQualityCheck84[preset]);
    SetBox(form, kFullMips, kQualityCheck84[preset]);
    SetBox(form, kVSync, kQualityCheck85[preset]);
    SetBox(form, kShadows, kQualityCheck87[preset]);
    SetBox(form, kClouds, kQualityCheck87[preset]);
    SetBox(form, kEnvironment, false);
    SetBox(form, kAntiAliasing, false);
    SelectDetail(form, kModelDetail, PresetDetail(preset));
    SelectDetail(form, kEffectDetail, PresetDetail(preset));
}

void VHShowGraphics(UIForm& form, const VHGameSettings& settings)
{
    sShowGraphicsSlot->Get<VHShowGraphicsFunction>()(form, settings);
}

void VHShowGraphicsBody(UIForm& form, const VHGameSettings& settings)
{
    SetBox(form, kTrilinear, settings.mTrilinearFilter);
    SetBox(form, kUnitLighting, settings.mUnitLighting);
    SetBox(form, kFullMips,
           settings.mTextureMipLevelsToDrop == 0 && settings.mTerrainMipLevelsToDrop == 0);
    SetBox(form, kShadows, settings.mShadowQuality != 0);
    SetBox(form, kClouds, settings.mDisplayClouds);
    SetBox(form, kEnvironment, settings.mDisplayWeatherEffects);
    SetBox(form, kAntiAliasing, settings.mAntiAliasing);
    SetBox(form, kVSync, settings.mWaitForVSync);
    SelectDetail(form, kModelDetail, settings.mModelDetail);
    SelectDetail(form, kEffectDetail, settings.mEffectDetail);
    // Last, because the preset is worked out from the boxes and radios just set.
    ShowPresetRadio(form);
}

void VHShowVideo(UIForm& form, const VHGameSettings& settings)
{
    const std::vector<VHSettingsRenderer> renderers = Displays();
    if (auto* const list = dynamic_cast<UILBString*>(form.GetControl(kRenderer))) {
        list->DeleteAllEntries();
        for (size_t i = 0; i < renderers.size(); ++i) {
            list->AppendLine(renderers[i].mName);
            if (renderers[i].mName == settings.mRasterizerName)
                list->ChangeSelectionIndex(i, false, true);
        }
    }
    // The order matters: the screens are those of the selected renderer, and the modes those of
    // the selected renderer and screen.
    ShowScreens(form, settings, renderers);
    ShowResolutions(form, settings, renderers);
    SetBox(form, kShowBlood, settings.mShowBlood);
    if (UIControl* const blood = form.GetControl(kShowBlood))
        blood->SetDisplayMode(VHGamePreferences::IsNotKorean() ? 1 : 0);
    VHShowGraphics(form, settings);
}

void VHShowAudio(UIForm& form, const VHGameSettings& settings)
{
    // Half is added because the cast truncates: a product of 64.9999 still shows as 65, the value
    // that OK turned into the fraction.
    SetSlider(form, kMusicVolume, static_cast<long>(settings.mMusicVolume * 100.0f + 0.5f));
    SetSlider(form, kSoundVolume, static_cast<long>(settings.mSoundVolume * 100.0f + 0.5f));
    SetSlider(form, kSoundShare, static_cast<long>(settings.mMaxSoundsShare * 100.0f + 0.5f));
    Select(form, settings.mReverbEnabled ? kReverbOn : kReverbOff);
    // Unlike the reverb pair, no music-on button is selected here, so the off button has to be
    // cleared by itself.
    if (auto* const off = dynamic_cast<UIRadioButton*>(form.GetControl(kMusicOff))) {
        if (!settings.mMusicEnabled)
            off->Check();
        else
            off->UnCheck();
    }
    SetBox(form, kAmbientSounds, settings.mAmbientSounds);
}

void VHShowInterface(UIForm& form, const VHGameSettings& settings)
{
    SetSlider(form, kMouseSensitivity,
              static_cast<long>(settings.mMouseSensitivity * 100.0f + 0.5f));
    SetSlider(form, kSideScroll, static_cast<long>(settings.mSideScrollSpeed * 100.0f + 0.5f));
    SetSlider(form, kGrabScroll, static_cast<long>(settings.mGrabScrollSpeed * 100.0f + 0.5f));
    Select(form, settings.mRightHandMouse ? kRightHand : kLeftHand);
    // Whole minutes only: 90000 ms shows as 1, and OK then stores 60000.
    const long minutes = settings.mAutoSaveMilliseconds / 60000;
    SetSlider(form, kAutoSaveMinutes, minutes);
    SetSlider(form, kAutoSaveCount, settings.mAutoSaveCount);
    SetLabel(form, kAutoSaveMinutesLabel, minutes);
    SetLabel(form, kAutoSaveCountLabel, settings.mAutoSaveCount);
}

// Turns a scale in percent into a slider position in steps of 5 percent, 50 to 200 lying at 10 to
// 40. Position 9 is kept for the setting 0, values from 1 to 49 rise to the lowest step and values
// above 200 stop at 40. A setting of 127 becomes 25, which reads back as 125.
long VHScaleSliderPosition(long setting)
{
    if (setting == 0)
        return 9;
    if (setting <= 49)
        return 10;
    if (setting <= 200)
        return setting / 5;
    return 40;
}

long VHScaleOfSliderPosition(long position)
{
    return position < 10 ? 0 : position * 5;
}

long VHZoomSliderPosition(long maxZoom)
{
    // The slider is finer at low zooms: steps of 10 up to 100, of 50 up to 500 and of 100 above.
    // So 300 becomes 200 / 2 / 25 + 10 = 14 and 800 becomes 300 / 4 / 25 + 18 = 21; values beyond
    // 1000 stay at 23.
    long position = maxZoom < 101   ? maxZoom / 10
                    : maxZoom < 501 ? (maxZoom - 100) / 2 / 25 + 10
                                    : (maxZoom - 500) / 4 / 25 + 18;
    return std::min<long>(std::max<long>(position, 0), 23);
}

long VHMaxZoomOfSliderPosition(long position)
{
    // Undoes VHZoomSliderPosition: 14 gives 300 and 21 gives 800. The pieces meet at their ends,
    // 10 giving 100 and 18 giving 500 by either neighbour's formula, so the boundaries leave no
    // jump.
    if (position <= 10)
        return position * 10;
    if (position <= 18)
        return position * 50 - 400;
    return position * 100 - 1300;
}

ESResult VHApplySettings(UIForm& form, long& modeIndex)
{
    return sApplySettingsSlot->Get<VHApplySettingsFunction>()(form, modeIndex);
}

ESResult VHApplySettingsBody(UIForm& form, long& modeIndex)
{
    VHGameSettings& s = gGamePreferences.mSettings;
    s.mAntiAliasing = false;
    const std::vector<VHSettingsRenderer> renderers = Displays();
    // The list positions are looked up in a freshly fetched display list, so they name the right
    // entries only while its order is the one that was shown.
    const unsigned long renderer = ListSelection(form, kRenderer);
    const unsigned long screen = ListSelection(form, kScreen);
    s.mNetworkAdapter = static_cast<long>(ListSelection(form, kNetworkAdapter));
    if (renderer < renderers.size()) {
        // Compared before the stored name and screen are overwritten below, or no change would
        // ever be seen.
        const bool otherScreen = static_cast<long>(screen) != s.mScreenID;
        const bool otherRenderer = !(renderers[renderer].mName == s.mRasterizerName);
        if ((otherScreen || otherRenderer) && gUserInterface != nullptr)
            gUserInterface->PostChangeRasterizer(static_cast<long>(renderer),
                                                 static_cast<long>(screen));
        s.mRasterizerName = renderers[renderer].mName;
        s.mScreenID = static_cast<long>(screen);
    }
    // The chosen mode from a list rebuilt from the same choices; without a 32-bit mode the
    // window keeps its size and depth.
    unsigned long width = 0;
    unsigned long height = 0;
    DesktopSize(width, height);
    const std::vector<GEVideoMode> modes = VHFillModes(renderers, renderer, screen, width, height);
    const unsigned long chosen = ListSelection(form, kModes);
    modeIndex = -1;
    if (chosen < modes.size()) {
        modeIndex = static_cast<long>(chosen);
        s.mWindowWidth = static_cast<long>(modes[chosen].mWidth);
        s.mWindowHeight = static_cast<long>(modes[chosen].mHeight);
        s.mGameBitDepth = static_cast<long>(modes[chosen].mBitDepth);
        s.mTextureBitDepth = s.mGameBitDepth;
    }
    s.mShowBlood = Checked(form, kShowBlood);
    s.mZoomEnabled = true;
    s.mTrilinearFilter = Checked(form, kTrilinear);
    s.mUnitLighting = Checked(form, kUnitLighting);
    const long drop = Checked(form, kFullMips) ? 0 : 1;
    s.mTextureMipLevelsToDrop = drop;
    s.mTerrainMipLevelsToDrop = drop;
    // The box only says on or off, so a quality from 1 to 3 survives a tick: 3 stays 3, while 0 or
    // a value out of range becomes 1.
    if (!Checked(form, kShadows))
        s.mShadowQuality = 0;
    else if (s.mShadowQuality < 1 || s.mShadowQuality > 3)
        s.mShadowQuality = 1;
    s.mDisplayClouds = Checked(form, kClouds);
    s.mDisplayWeatherEffects = Checked(form, kEnvironment);
    // With no radio selected the result is -1 and the stored level is kept.
    const long model = SelectedDetail(form, kModelDetail);
    if (model >= 0)
        s.mModelDetail = model;
    const long effect = SelectedDetail(form, kEffectDetail);
    if (effect >= 0)
        s.mEffectDetail = effect;

    s.mAmbientSounds = Checked(form, kAmbientSounds);
    s.mSoundVolume = static_cast<float>(Slider(form, kSoundVolume, 100)) * 0.01f;
    s.mMaxSoundsShare = static_cast<float>(Slider(form, kSoundShare, 100)) * 0.01f;
    s.mMusicEnabled = !Checked(form, kMusicOff);
    if (Checked(form, kReverbOn))
        s.mReverbEnabled = true;
    else if (Checked(form, kReverbOff))
        s.mReverbEnabled = false;
    s.mMusicVolume = static_cast<float>(Slider(form, kMusicVolume, 65)) * 0.01f;

    // The floor keeps a slider at 0 from storing a sensitivity of zero.
    s.mMouseSensitivity =
        std::max(0.01f, static_cast<float>(Slider(form, kMouseSensitivity, 31)) * 0.01f);
    s.mSideScrollSpeed = static_cast<float>(Slider(form, kSideScroll, 200)) * 0.01f;
    s.mGrabScrollSpeed = static_cast<float>(Slider(form, kGrabScroll, 20)) * 0.01f;
    s.mRightHandMouse = Checked(form, kRightHand);
    s.mAutoSaveMilliseconds = Slider(form, kAutoSaveMinutes, 10) * 60000;
    s.mAutoSaveCount = Slider(form, kAutoSaveCount, 10);
    s.mWaitForVSync = Checked(form, kVSync);
    // The new values are already in gGamePreferences when the write is tried, so they stay there
    // even if it fails.
    return gGamePreferences.Save();
}

VHSettingsOutcome VHDecideSettingsOutcome(bool inGame, const VHDisplayState& before,
                                          const VHDisplayState& after, unsigned long activeAdapter,
                                          bool modRestart)
{
    VHSettingsOutcome outcome;
    const bool scales =
        before.mMenuScale != after.mMenuScale || before.mHUDScale != after.mHUDScale;
    if (inGame) {
        // A new size or depth matters in a game only in full screen: going from 1280 x 720 to 1600
        // x 900 in a window does not rebuild the display.
        const bool mode = before.mWidth != after.mWidth || before.mHeight != after.mHeight ||
                          before.mBitDepth != after.mBitDepth;
        outcome.mRebuildDisplay =
            before.mScreen != after.mScreen || before.mRenderer != after.mRenderer ||
            (after.mFullScreen && mode) || before.mAntiAliasing != after.mAntiAliasing || scales;
        return outcome;
    }
    outcome.mResize = before.mWidth != after.mWidth || before.mHeight != after.mHeight || scales;
    // Outside a game another screen takes a restart, where in a game the same change rebuilds the
    // display.
    outcome.mRestart = modRestart || after.mScreen != activeAdapter;
    return outcome;
}

VHSettingsOutcome VHLastSettingsOutcome()
{
    return sLastOutcome;
}

ESResult VHUIEGSEOpen::ProcessEvent(UIForm* form, UIEntity*)
{
    UIForm* const screen = form != nullptr         ? form
                           : gUIManager != nullptr ? gUIManager->GetFormByID(kVHGameSettingsForm)
                                                   : nullptr;
    if (screen == nullptr)
        return keseOK;
    sInGame = mInGame;
    VHModPage().Open(screen);
    ShowAll(*screen, gGamePreferences.mSettings);
    if (mInGame) {
        for (const unsigned long slot : {6ul, 5ul, 8ul, 7ul, 10ul, 9ul})
            if (UIControl* const control = screen->GetControl(slot))
                control->SetDisplayMode(0);
        if (UIControl* const note = screen->GetControl(kInGameNote))
            note->SetDisplayMode(1);
    }
    if (UIControl* const ok = screen->GetControl(kOK)) {
        // Bound at each opening, because OK has to know whether this opening came from a game. The
        // reference from new is given up after the button has the event.
        auto* const event = new VHUIEGSEOk(mInGame);
        ok->SetTriggerEvent(kUITriggerClicked, event);
        event->Dereference();
    }
    // The tab's handler is called directly to bring up the first group; the event is never handed
    // to a control, so it can live on the stack.
    VHUIEGSETab video(1);
    video.ProcessEvent(screen, nullptr);
    VHModPage().SetInGame(mInGame);
    return keseOK;
}

ESResult VHUIEGSEOk::ProcessEvent(UIForm* form, UIEntity*)
{
    UIForm* const screen = gUIManager != nullptr && gUIManager->GetFormByID(kVHGameSettingsForm)
                               ? gUIManager->GetFormByID(kVHGameSettingsForm)
                               : form;
    if (screen == nullptr)
        return keseOK;
    // Has to be taken before VHApplySettings, which overwrites the settings it is read from.
    const VHDisplayState before = CurrentState(gGamePreferences.mSettings);
    long mode = -1;
    VHApplySettings(*screen, mode);
    VHDisplayState after = CurrentState(gGamePreferences.mSettings);
    // CurrentState gave the scales in use; the newly stored ones replace them, so that in a game a
    // scale not yet in use shows as a difference.
    after.mMenuScale = gGamePreferences.mSettings.mMenuUIScale;
    after.mHUDScale = gGamePreferences.mSettings.mHUDUIScale;
    VHDisplayState noted = before;
    if (!mInGame) {
        // Outside a game the scales compare as the preferences hold them.
        noted.mMenuScale = after.mMenuScale;
        noted.mHUDScale = after.mHUDScale;
    }
    const bool modRestart = VHModPage().Apply();
    sLastOutcome = VHDecideSettingsOutcome(mInGame, mInGame ? before : noted, after,
                                           static_cast<unsigned long>(before.mScreen), modRestart);
    // A rebuild ends the handling with the screen not popped here. The in-game decision sets
    // neither resize nor restart, so returning early skips no other follow-up.
    if (gUserInterface != nullptr && sLastOutcome.mRebuildDisplay) {
        gUserInterface->PostDisplayChanged(true);
        return keseOK;
    }
    if (UIManager* const manager =
            screen->GetManager() != nullptr ? screen->GetManager() : gUIManager)
        manager->Pop();
    if (gUserInterface != nullptr && sLastOutcome.mResize)
        gUserInterface->Post(kVHUIMInterfaceScaleChanged);
    if (sLastOutcome.mRestart)
        VHModPage().RestartGame();
    return keseOK;
}

ESResult VHUIEGSECancel::ProcessEvent(UIForm* form, UIEntity*)
{
    // No game settings need restoring: the controls held the edits, and gGamePreferences changes
    // only on OK.
    VHModPage().Cancel();
    UIManager* const manager =
        form != nullptr && form->GetManager() != nullptr ? form->GetManager() : gUIManager;
    if (manager != nullptr)
        manager->Pop();
    return keseOK;
}

const char* VHUIEGSETab::GetClassName() const
{
    return mGroup == 1   ? "VHUIEGSEVideoTab"
           : mGroup == 2 ? "VHUIEGSEAudioTab"
                         : "VHUIEGSEInterfaceTab";
}

ESResult VHUIEGSETab::ProcessEvent(UIForm* form, UIEntity*)
{
    UIForm* const screen = gUIManager != nullptr && gUIManager->GetFormByID(kVHGameSettingsForm)
                               ? gUIManager->GetFormByID(kVHGameSettingsForm)
                               : form;
    if (screen == nullptr)
        return keseOK;
    // The mod page goes first, so that it does not stay up beside the group enabled below. The
    // loop also switches the other two groups off, leaving one enabled.
    VHModPage().Hide(screen);
    for (unsigned long group = 1; group <= 3; ++group)
        if (UIEntityGroup* const entities = screen->GetEntityGroup(group)) {
            if (group == mGroup)
                entities->Enable();
            else
                entities->Disable();
        }
    return keseOK;
}

ESResult VHUIEGSEGraphicsQuality::ProcessEvent(UIForm* form, UIEntity* entity)
{
    if (form == nullptr || entity == nullptr)
        return keseOK;
    // One event class serves the five preset buttons, so the preset comes from finding which of
    // their slots holds the pressed control. Another control changes nothing.
    for (long p = 0; p < 5; ++p)
        if (form->GetControl(kFirstPreset + static_cast<unsigned long>(p)) ==
            reinterpret_cast<UIControl*>(entity))
            VHSetGraphicsQuality(*form, p);
    return keseOK;
}

ESResult VHUIEGSEAdvancedGraphicsSettingsChanged::ProcessEvent(UIForm* form, UIEntity*)
{
    // Editing a single box may leave or complete a preset, so only the preset radio is worked out
    // again; the boxes stay as the player set them.
    if (form != nullptr)
        ShowPresetRadio(*form);
    return keseOK;
}

ESResult VHUIEGSERestoreDefault::ProcessEvent(UIForm* form, UIEntity*)
{
    // The mod page is asked first; when it handles the reset, no question appears and the game's
    // own controls are not set to the defaults here.
    if (VHModPage().Reset(form))
        return keseOK;
    UWideString text;
    UResourceFile().GetString(kVHTextRestoreDefaults, text);
    if (gUIManager != nullptr)
        gUIManager->DisplayQuestion(text, 1, form, &OnRestoreDefault, nullptr);
    return keseOK;
}

UIEvent* VHCreateGameSettingsScreenEvent(unsigned long id)
{
    // The OK button has no number here because VHUIEGSEOpen attaches its event with the in-game
    // flag. Each returned event is new and belongs to the caller; an unknown number gives null.
    switch (id) {
    case 46: return new VHUIEGSECancel();
    case 47: return new VHUIEGSERestoreDefault();
    case 48: return new VHUIEGSETab(1);
    case 49: return new VHUIEGSETab(2);
    case 50: return new VHUIEGSETab(3);
    default: break;
    }
    if (id >= 214 && id <= 218)
        return new VHUIEGSEGraphicsQuality();
    if ((id >= 220 && id <= 239) || id == 250 || id == 251)
        return new VHUIEGSEAdvancedGraphicsSettingsChanged();
    return nullptr;
}

void VHShowGameSettings(bool inGame)
{
    UIForm* const form =
        gUIManager != nullptr ? gUIManager->GetFormByID(kVHGameSettingsForm) : nullptr;
    if (form == nullptr)
        return;
    auto* const open = new VHUIEGSEOpen(inGame);
    // Set before the push, so that the open event of this call, with its in-game flag, is the one
    // that runs when the form opens.
    form->SetFormEvent(kUIFormOpenEvent, open);
    open->Dereference();
    gUIManager->Push(form);
}

ESResult VHUIEMSEGameSettings::ProcessEvent(UIForm*, UIEntity*)
{
    VHShowGameSettings(false);
    return keseOK;
}
