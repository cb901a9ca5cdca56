/*
 * Restores the calling thread's floating-point modes, and creates events and locks, ending in
 * ESVerify when the scheduler cannot supply one.
 */
#include "NEThreadSetup.h"

#include "ESVerify.h"
#include "TSScheduler.h"
#include "UMFastMath.h"

void NEKeepThreadFloatingPointModes()
{
    // Each mode is read first and written only where it differs, so undisturbed modes cost just
    // the reads.
    if (UMGetFloatingPointPrecision() != kUMFloatingPointPrecision)
        UMSetFloatingPointPrecision(kUMFloatingPointPrecision);
    if (UMGetFloatingPointRoundingMode() != kUMRoundToNearest)
        UMSetFloatingPointRoundingMode(kUMRoundToNearest);
}

void NEMakeEvent(TSEvent*& event, const char* const verification)
{
    if (TSScheduler::CreateEvent(event, true) != keseOK)
        ESVerify(__FILE__, __LINE__, verification);
}

void NEMakeLock(TSCriticalSection*& lock, const char* const verification)
{
    if (TSScheduler::CreateCriticalSection(lock) != keseOK)
        ESVerify(__FILE__, __LINE__, verification);
}
