// The graphics options on an adapter that draws in software (a CPU rasterizer such as Mesa's
// lavapipe): the program starts with the cheapest value of each option that config.ini does not
// set, so that the game window answers at a usable rate without a GPU, and says so in the log.
// An option config.ini sets keeps its value.
#pragma once

#include <string>
#include <vector>

// One graphics option: its config.ini section and key, and its cheapest value.
struct VHCheapGraphicsOption
{
    const char* mSection;
    const char* mKey;
    long mValue;
};

// The options, most costly first: shadows, ambient occlusion, anti-aliasing, per-pixel and fire
// light, clouds and trilinear filtering.
const std::vector<VHCheapGraphicsOption>& VHCheapGraphicsOptions();

// Notes which of the options config.ini sets; called before the preferences load, which writes
// every missing key back with its default.
void VHNoteSetGraphicsOptions();

// On a software adapter: each option config.ini did not set takes its cheapest value, in the
// preferences and in the configuration store. Returns the keys changed (none on another adapter).
std::vector<std::string> VHApplySoftwareGraphicsDefaults(bool softwareAdapter);
