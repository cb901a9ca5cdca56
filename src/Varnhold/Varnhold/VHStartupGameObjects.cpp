// The game objects of phase 1: the random maps, the game options' defaults, the movement models
// and sight rings, the mouse, the unit classes, the game's form manager, the control borders and
// the game timer; and their shut-down.
#include "ESVerify.h"
#include "FSFileSpec.h"
#include "FSPath.h"
#include "GERasterizer.h"
#include "GEWindow.h"
#include "TMTimer.h"
#include "UIControl.h"
#include "UIManager.h"
#include "UShutdown.h"
#include "VHAEManager.h"
#include "VHCheatCodes.h"
#include "VHGameOptions.h"
#include "VHGameState.h"
#include "VHMouse.h"
#include "VHPhysicsModels.h"
#include "VHPreferences.h"
#include "VHRandomMap.h"
#include "VHSightRings.h"
#include "VHStartup.h"
#include "VHTechTree.h"
#include "VHUICBView.h"
#include "VHUIManager.h"
#include "VHHeadlessForm.h"
#include "VHUITestFixture.h"
#include "VHUITestFixtureForms.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

TMTimer* sTimer = nullptr;

constexpr long kMouseStartX = 512;
constexpr long kMouseStartY = 384;

void CreateMouse()
{
    const VHGameSettings& settings = gGamePreferences.mSettings;
    gMouse = new VHMouse();
    const ESResult theResult =
        gMouse->Load(gRasterizer != nullptr ? gRasterizer->GetScreen(gScreenIndex) : nullptr);
    ES_VERIFY(theResult == keseOK);
    const long width = gGameWindow != nullptr ? gGameWindow->GetWidth() : sGameWidth;
    const long height = gGameWindow != nullptr ? gGameWindow->GetHeight() : sGameHeight;
    gMouse->SetBounds(0, 0, width, height);
    gMouse->ClampPosition();
    gMouse->SetPosition(kMouseStartX, kMouseStartY);
    gMouse->ClampPosition();
    gMouse->mSensitivity = settings.mMouseSensitivity;
}

} // namespace

void VHInitializeGameObjects()
{
    const VHGameSettings& settings = gGamePreferences.mSettings;
    VHRandomMap::Initialize(UWideString((gStartupVolume + gStartupDirectory).GetText()));
    // The random-map scripts come first in the game set-up's list, then the maps of the data
    // root's random-map table (the stand-in makes each of them); the default options below take
    // the first table map as their map type.
    VHRandomMap::RegisterTableMaps(gDataPath);
    if (gGameOptions != nullptr)
        gGameOptions->SetDefaults();
    // The unit classes take their movement models from the table as they are made.
    VHInitPhysicsModels();
    VHBuildSightRings();
    CreateMouse();
    VHUnitClass::CreateUnitClasses(gDataPath);
    VHTechTree::BuildUnitClassInfo();
    gUIManager =
        new VHUIManager(gRasterizer, static_cast<unsigned long>(settings.mBackBufferCount + 1),
                        gScreenIndex, UString("db\\"));
    ES_VERIFY(gUIManager != nullptr);
    VHInstallUITestForms();
    VHInstallCBView(*gUIManager);
    UIManager::SetMouseLeftHanded(!settings.mRightHandMouse);
    UIControl::sDarkBorder = GEColor{0.34765625f, 0.39453125f, 0.390625f};
    UIControl::sLightBorder = GEColor{0.69140625f, 0.76171875f, 0.7578125f};
    VHGetCheatCodes();
    VHCreateGameTimer();
    URegisterShutdown(VHDeleteGameObjects);
}

void VHDeleteGameObjects(bool)
{
    // The test fixture's passes read the interface manager and the world outside the form
    // stack's lock: they end before either goes.
    VHUITestFixture::StopThread();
    delete sTimer;
    sTimer = nullptr;
    VHDeleteCheatCodes();
    {
        // The test fixture's thread reads the form stack under its lock.
        const std::lock_guard<std::recursive_mutex> hold(VHFormStackLock());
        VHRemoveCBView();
        delete gUIManager;
        gUIManager = nullptr;
    }
    if (gMouse != nullptr)
        gMouse->Release();
    delete gMouse;
    gMouse = nullptr;
    if (gWorld != nullptr)
        gWorld->Clear();
    gAEManager.Clear();
    gGameState.Clear();
    VHFreePhysicsModels();
    VHClearRandomMapGenerators();
}

TMTimer* VHCreateGameTimer()
{
    sTimer = new TMTimer(0, false, true);
    return sTimer;
}

TMTimer* VHGetGameTimer()
{
    return sTimer;
}
