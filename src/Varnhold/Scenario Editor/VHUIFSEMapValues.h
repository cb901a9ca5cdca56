// The map page's fixed values: the 25 map sizes its width and height boxes offer, and the
// random-map seed it renews for the Random mode (0 to 1000000, from the editor's own seed).
#pragma once

#include <cstdint>

constexpr long kVHSEMapSizes[] = {15,  25,  50,  60,  70,  75,  80,  90,  100, 125, 130, 135, 140,
                                  145, 150, 155, 160, 165, 175, 200, 225, 250, 300, 350, 400};
constexpr long kVHSEMapSizeCount =
    static_cast<long>(sizeof kVHSEMapSizes / sizeof kVHSEMapSizes[0]);
constexpr uint32_t kVHSELargestSeed = 1000000;

// A new random-map seed: one draw of a generator seeded with the editor's seed, scaled to
// 0 ... 1000000.
uint32_t VHSERenewRandomSeed();
