/*
 * Keeps one pointer to the table of pointer calls in force, which starts at the platform's own.
 */
#include "ISPointerPlatform.h"

#include "PlatCursor.h"
#include "PlatInput.h"
#include "PlatWindow.h"

namespace {

const ISPointerPlatform kPlatformCalls = {
    PlatCursorShow, PlatMouseConfine,  PlatWindowIsFullscreen,   PlatMouseSetRelative,
    PlatMouseWarp,  PlatMouseGetState, PlatWindowGetPictureArea,
};

// The table is not copied, so one given to ISSetPointerPlatform must live until it is replaced.
const ISPointerPlatform* sCalls = &kPlatformCalls;

} // namespace

const ISPointerPlatform& ISGetPointerPlatform()
{
    return *sCalls;
}

void ISSetPointerPlatform(const ISPointerPlatform* const calls)
{
    sCalls = calls != nullptr ? calls : &kPlatformCalls;
}
