// The headless display plug-in: the display back end's record for machines without a display
// device. It stays selectable by its rasterizer's name ("Headless") once GPU back ends exist.
#include "GXDisplay.h"

#include "GEMemoryRasterizer.h"
#include "PIMPlugins.h"

namespace {

// The adapter asked for; one out of range opens adapter 0, the headless display's only one.
long sAdapterChoice = 0;

const UString& HeadlessGetName()
{
    static const UString name("Headless Display");
    return name;
}

unsigned long HeadlessGetType()
{
    return kPIMTypeRasterizer;
}

bool HeadlessIsValid()
{
    return true;
}

void* HeadlessGetRasterizer()
{
    static GEMemoryRasterizer rasterizer;
    return &rasterizer;
}

const PIMEntry sEntries[] = {
    PIM_ENTRY("PIMGetName", HeadlessGetName),
    PIM_ENTRY("PIMGetType", HeadlessGetType),
    PIM_ENTRY("PIMIsValid", HeadlessIsValid),
    PIM_ENTRY("RPIMGetRasterizer", HeadlessGetRasterizer),
    {nullptr, nullptr},
};

} // namespace

const PIMPlugin gPIMPluginHeadlessDisplay = {"Headless Display", sEntries};

ESResult GXDirectDrawCreate(const void*, GXDirectDraw** const device)
{
    if (device != nullptr)
        *device = nullptr;
    return keseNotFound;
}

void GXSetAdapterChoice(const long index)
{
    sAdapterChoice = index;
}

long GXGetActiveAdapter()
{
    constexpr long kAdapterCount = 1;
    return sAdapterChoice >= 0 && sAdapterChoice < kAdapterCount ? sAdapterChoice : 0;
}
