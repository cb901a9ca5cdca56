#include "VHSoftwareGraphics.h"

#include <cstring>

#include "ESErrorLog.h"
#include "UConfig.h"
#include "VHPreferences.h"

namespace {

// Whether config.ini set each option, in the order of the table; empty before the note.
std::vector<bool> sSet;

// The preference that mirrors an option of section "Game" or the shadow quality, set to the
// value; the scene switches of section "Graphics" are read from the store when applied.
void SetPreference(VHGameSettings& settings, const VHCheapGraphicsOption& option)
{
    if (std::strcmp(option.mKey, "Shadow Quality") == 0)
        settings.mShadowQuality = option.mValue;
    else if (std::strcmp(option.mKey, "Display Clouds") == 0)
        settings.mDisplayClouds = option.mValue != 0;
    else if (std::strcmp(option.mKey, "Trilinear Filter") == 0)
        settings.mTrilinearFilter = option.mValue != 0;
}

} // namespace

const std::vector<VHCheapGraphicsOption>& VHCheapGraphicsOptions()
{
    static const std::vector<VHCheapGraphicsOption> kOptions = {
        {"Graphics", "Shadow Quality", 0}, {"Graphics", "Ambient Occlusion", 0},
        {"Graphics", "Anti Aliasing", 0},  {"Graphics", "Pixel Lighting", 0},
        {"Graphics", "Fire Light", 0},     {"Game", "Display Clouds", 0},
        {"Game", "Trilinear Filter", 0},
    };
    return kOptions;
}

void VHNoteSetGraphicsOptions()
{
    sSet.clear();
    for (const VHCheapGraphicsOption& option : VHCheapGraphicsOptions()) {
        long value = 0;
        sSet.push_back(UConfig::GetValue(option.mSection, option.mKey, value) == keseOK);
    }
}

std::vector<std::string> VHApplySoftwareGraphicsDefaults(const bool softwareAdapter)
{
    std::vector<std::string> changed;
    if (!softwareAdapter)
        return changed;
    const std::vector<VHCheapGraphicsOption>& options = VHCheapGraphicsOptions();
    std::string list;
    for (size_t i = 0; i < options.size(); ++i) {
        if (i < sSet.size() && sSet[i])
            continue;
        const VHCheapGraphicsOption& option = options[i];
        UConfig::SetValue(option.mSection, option.mKey, option.mValue);
        SetPreference(gGamePreferences.mSettings, option);
        changed.emplace_back(option.mKey);
        list += (list.empty() ? "" : ", ") + std::string(option.mKey) + " " +
                std::to_string(option.mValue);
    }
    ESDebugOut(
        "graphics: the adapter draws in software: %s\n",
        list.empty()
            ? "config.ini sets every graphics option, none changed"
            : ("the cheapest graphics options that config.ini does not set: " + list).c_str());
    return changed;
}
