// The user's scene-effect settings applied to the rasterizer: each key of section "Graphics" (a
// missing or unreadable one takes its default, which is written back) switches the effect of its
// id on the game screen when the rasterizer offers it, negative values counting as 0.
#include <algorithm>

#include "GERasterizer.h"
#include "UConfig.h"
#include "VHRenderObject.h"
#include "VHRenderObjects.h"

namespace {

struct Switch
{
    const char* key;
    unsigned long effect;
    long fallback;
};

constexpr Switch kSwitches[] = {
    {"Anti Aliasing", 256, 1}, {"Ambient Occlusion", 257, 1}, {"Pixel Lighting", 258, 1},
    {"Fire Light", 260, 1},    {"Texture Filtering", 262, 1},
};

} // namespace

void VHApplyGraphicsEffects(const unsigned long screen)
{
    GERasterizer* const rasterizer = VHFrameRasterizer();
    for (const Switch& row : kSwitches) {
        long value = 0;
        if (UConfig::GetValue("Graphics", row.key, value) != keseOK) {
            value = row.fallback;
            UConfig::SetValue("Graphics", row.key, value);
        }
        if (rasterizer != nullptr && rasterizer->GetCaps(row.effect, screen))
            rasterizer->SetEffect(row.effect, static_cast<unsigned long>(std::max(value, 0L)),
                                  screen);
    }
}
