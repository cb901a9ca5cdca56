/*
 * Start-up runs in two phases, and the floating-point state is put back after each step, so a
 * library that changes precision or rounding cannot affect the step after it. Phase 1 is reached
 * through an overridable slot whose default is the body below; phase 2 calls its steps directly.
 */
#include "VHStartup.h"

#include "ESErrorLog.h"
#include "ESVerify.h"
#include "GEWindow.h"
#include "GEStartup.h"
#include "ISStartup.h"
#include "PIMModule.h"
#include "PlatSystem.h"
#include "TMTime.h"
#include "TSEvent.h"
#include "TSScheduler.h"
#include "VHPersistentRegistry.h"
#include "UMFastMath.h"
#include "UResourceFile.h"
#include "UShutdown.h"
#include "VHGraphics.h"
#include "VHPreferences.h"
#include "VHUserInterface.h"

long sGameWidth = 0;
long sGameHeight = 0;

namespace {

// Declared ahead of its definition because the slot's initialiser takes its address.
long InitializePart1Body();

} // namespace

VHModOverridable* const gVHInitializePart1Slot =
    gVHModOverridables.Add("VHInitializePart1", kVHOverridablePresentation, &InitializePart1Body);

VHStartScreen::VHStartScreen()
{
    if (TSScheduler::CreateEvent(mEndThreadEvent, true) != keseOK)
        ESVerify(__FILE__, __LINE__, "TSScheduler::CreateEvent(this->mEndThreadEvent) == keseOK");
}

VHStartScreen::~VHStartScreen()
{
    TSScheduler::DestroyEvent(mEndThreadEvent);
    mEndThreadEvent = nullptr;
}

void VHRestoreFloatingPoint()
{
    // Precision and rounding are tested separately, and each is written only when it differs.
    if (UMGetFloatingPointPrecision() != kUMFloatingPointPrecision)
        UMSetFloatingPointPrecision(kUMFloatingPointPrecision);
    if (UMGetFloatingPointRoundingMode() != kUMRoundToNearest)
        UMSetFloatingPointRoundingMode(kUMRoundToNearest);
}

void VHSetThreadFloatingPoint(const char*)
{
    VHRestoreFloatingPoint();
}

bool VHCreateInstanceMutex()
{
    return PlatSystemSingleInstance(kVHInstanceName) != 0;
}

// Ignores how the program ended, so the preferences are saved after an abnormal end too.
void VHReleaseInstanceMutex(bool)
{
    ESEndRecording();
    gGamePreferences.Save();
}

long VHInitializePart1()
{
    // The first call fetches the slot's function and the second runs it; the type given to Get
    // must match InitializePart1Body's signature.
    return gVHInitializePart1Slot->Get<long (*)()>()();
}

namespace {

void Verified(const ESResult result)
{
    if (result != keseOK)
        ESVerify(__FILE__, __LINE__, "theResult == keseOK");
}

long InitializePart1Body()
{
    // Registered ahead of the steps, since shut-down runs newest first and this must follow
    // theirs.
    URegisterShutdown(VHReleaseInstanceMutex);
    Verified(PIMInitialize());
    VHRestoreFloatingPoint();
    Verified(TSInitialize());
    VHRestoreFloatingPoint();
    Verified(TMInitialize());
    VHRestoreFloatingPoint();
    VHInitializeDisplay();
    VHRestoreFloatingPoint();
    VHInitializeGraphics();
    VHRestoreFloatingPoint();
    Verified(ISInitialize(nullptr, gGameWindow, gResource, 100, 250));
    VHRestoreFloatingPoint();
    VHInitializeSounds();
    VHRestoreFloatingPoint();
    VHInitializeNetwork();
    VHRestoreFloatingPoint();
    VHInitializeDatabase();
    VHRestoreFloatingPoint();
    VHInitializeGameObjects();
    VHRestoreFloatingPoint();
    gUserInterface = new VHUserInterface();
    VHRestoreFloatingPoint();
    // A failed step is reported by Verified, not through this value.
    return 1;
}

} // namespace

void VHInitializePart2()
{
    VHInitializeThreads();
    VHRestoreFloatingPoint();
    VHStartupRegisterPersistents();
    VHRestoreFloatingPoint();
    const long zoomStyle = gGamePreferences.mSettings.mZoomStyle;
    // Styles 0 to 2 are kept; a stored 3 or -1 becomes 0.
    gCameraZoomStyle = zoomStyle >= 0 && zoomStyle < 3 ? zoomStyle : 0;
}

void VHStartupRegisterPersistents()
{
    // The saved-game prototypes join the registry, which then registers the list's shut-down in
    // its place as the newest shut-down function.
    VHRegisterPersistents();
}
