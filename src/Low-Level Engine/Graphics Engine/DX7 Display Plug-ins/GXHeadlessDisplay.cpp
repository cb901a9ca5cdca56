// The headless display plug-in: the display back end's record for machines without a display
// device. It stays selectable by its rasterizer's name ("Headless") once GPU back ends exist.
#include "GXDisplay.h"

#include "GEMemoryRasterizer.h"
#include "PIMPlugins.h"

namespace {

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
