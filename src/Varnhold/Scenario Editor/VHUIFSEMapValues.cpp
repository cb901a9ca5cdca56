/*
 * Draws from a local generator copy, so equal editor seeds give equal results; a product that
 * rounds to 1000001 is cut to 1000000.
 */
#include "VHUIFSEMapValues.h"

#include <cmath>

#include "URandom.h"
#include "VHSEAPaint.h"

uint32_t VHSERenewRandomSeed()
{
    URandom random = kURandomStandard;
    random.mState = VHSEEditorSeed();
    const double seed =
        std::nearbyint(random.Generate() * static_cast<double>(kVHSELargestSeed + 1));
    return seed > static_cast<double>(kVHSELargestSeed) ? kVHSELargestSeed
                                                        : static_cast<uint32_t>(seed);
}
