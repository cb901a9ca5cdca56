/*
 * Prepares the game's side of the lobby before each opening. VHLobbyInit builds a resource table,
 * registers the layout types, the music, the catalogue hooks and the root container factory, and
 * then hands the table to the lobby core, which reads the layout with what is registered by then.
 * The flag sLanGameChosen links the container's button event with VHLobbyTakeLanGameChoice, which
 * is asked once the lobby has ended. The colour functions pack the player colours for
 * gVHLobbyColors.
 */
#include "VHLobbyRegister.h"

#include "Button.h"
#include "ComponentConfig.h"
#include "ControlConfig.h"
#include "Dialog.h"
#include "LobbyResources.h"
#include "QORLobby.h"
#include "ResourceConfig.h"
#include "VHGameState.h"
#include "VHLobbyResources.h"
#include "VHLobbySound.h"
#include "VHModJoin.h"
#include "WindowEvent.h"

using QORAPI::ResourceConfigTable;

uint64_t gVHLobbyColors[16] = {};

namespace {

// Set by the LAN game button; cleared when the answer is taken and again by VHLobbyInit.
bool sLanGameChosen = false;

// The lobby's root container with the game's own button: the LAN game button leaves the lobby
// for the game's local-network screen.
class VHLobbyContainer : public QORAPI::LobbyContainer
{
public:
    void HandleComponentEvent(QORAPI::ComponentEvent* const event) override
    {
        // This one press is kept from the base class, which gets every other event, a null one
        // included.
        if (event != nullptr && event->mEventType == QORAPI::ComponentEvent_ButtonPressed &&
            event->mControl != nullptr && event->GetControlId() == kVHLobbyLanGameControl) {
            sLanGameChosen = true;
            QORAPI::LobbyExit(QORAPI::LobbyExit_Leave);
            return;
        }
        LobbyContainer::HandleComponentEvent(event);
    }
};

QORAPI::LobbyContainer* NewLobbyContainer()
{
    return new VHLobbyContainer();
}

QORAPI::Component* NewContainer()
{
    return new QORAPI::Container();
}

QORAPI::Component* NewButton()
{
    return new QORAPI::Button();
}

QORAPI::Component* NewDialog()
{
    return new QORAPI::Dialog();
}

// The lobby core's catalogue hooks: its own catalogue on the table the game made.
ResourceConfigTable* LobbyCatalogueInit(ResourceConfigTable* const table)
{
    QORAPI::SmartPtr<ResourceConfigTable> prepared = QORAPI::LobbyResource_Init(table);
    return prepared.get();
}

// The game's resources on the table: the lobby's music is the game's own.
void VHLobbyAddResources(ResourceConfigTable& table)
{
    const QORAPI::SmartPtr<QORAPI::Sound> music(
        new VHLobbyMusic(QORAPI::SoundDescriptor("", QORAPI::kSoundMusic)));
    table.AddConfig("LobbyGlobal")->AddSound("LobbyMusic", music.get());
}

} // namespace

uint64_t VHLobbyColorChannel(const float component)
{
    const float scaled = component * 255.0f;
    // The negated comparison also sends NaN to 0; converting NaN to an integer would be undefined.
    if (!(scaled > 0.0f))
        return 0;
    return scaled >= 255.0f ? 255 : static_cast<uint64_t>(scaled);
}

void VHLobbyGetPlayerColors(uint64_t* const colors, const int count)
{
    // At most 16 entries are written, however large the count; a zero or negative count writes
    // none.
    const int last = count < 16 ? count : 16;
    for (int i = 0; i < last; ++i) {
        const GEColor color = VHGetPlayerColor(static_cast<unsigned long>(i));
        // Red 1.0, green 0.5 and blue 0 become 255, 127 and 0, packed as 0xFF7F00.
        colors[i] = VHLobbyColorChannel(color.red) << 16 | VHLobbyColorChannel(color.green) << 8 |
                    VHLobbyColorChannel(color.blue);
    }
}

bool VHLobbyTakeLanGameChoice()
{
    const bool chosen = sLanGameChosen;
    sLanGameChosen = false;
    return chosen;
}

bool VHLobbyInit()
{
    const QORAPI::SmartPtr<ResourceConfigTable> table = VHLobbyResource_Init(nullptr);
    // A name keeps its first registration: the game's types go in before the lobby's defaults.
    ResourceConfigTable::AddAllocator("GameOptionsCtrl", QORAPI::ContainerConfig::CfgFactory,
                                      NewContainer);
    ResourceConfigTable::AddAllocator("PlayerOptionsCtrl", QORAPI::ContainerConfig::CfgFactory,
                                      NewContainer);
    ResourceConfigTable::AddAllocator("VHLobbyColorButton", QORAPI::ButtonConfig::CfgFactory,
                                      NewButton);
    ResourceConfigTable::AddAllocator("VHLobbyFileDialog", QORAPI::DialogConfig::CfgFactory,
                                      NewDialog);
    ResourceConfigTable::AddAllocator("VHLobbyConnectDialog", QORAPI::DialogConfig::CfgFactory,
                                      NewDialog);
    VHLobbyAddResources(*table);
    QORAPI::LobbySetResourceHooks(LobbyCatalogueInit, QORAPI::LobbyResource_UnloadResources);
    QORAPI::LobbySetContainerFactory(NewLobbyContainer);
    // An opening starts without a LAN choice, even if an earlier one was never taken.
    sLanGameChosen = false;
    // The layout is read here, so the allocators, hooks and container factory above must already
    // be in place.
    const bool started = QORAPI::LobbyAddComponentLoader(table.get(), nullptr);
    VHLobbyGetPlayerColors(gVHLobbyColors, 16);
    const UWideString community = VHModLobbyCommunity(UWideString(kVHLoginCommunity));
    QORAPI::LobbySetProductName(community.GetText(), nullptr);
    return started;
}
