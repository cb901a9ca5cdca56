#include "VHAJoinOrHostAGame.h"

#include "NEEngineMessages.h"
#include "PlatText.h"
#include "UResourceFile.h"
#include "VHClient.h"
#include "VHGameOptions.h"
#include "VHJoinIdentity.h"
#include "VHLockHolds.h"
#include "VHPreferences.h"
#include "VHServer.h"
#include "VHUIELobby.h"
#include "VHUIELobbyControls.h"
#include "VHUIESinglePlayer.h"
#include "VHUIManager.h"
#include "VHUserInterfaceServices.h"

namespace {

constexpr const char* kServiceName = "VHService";

// Lets the action pass's write hold of the world go for a scope and takes it again after.
class WorldWriteRelease
{
public:
    WorldWriteRelease() { VHUIServices().WriteUnlockWorld(); }
    ~WorldWriteRelease() { VHUIServices().WriteLockWorld(); }
    WorldWriteRelease(const WorldWriteRelease&) = delete;
    WorldWriteRelease& operator=(const WorldWriteRelease&) = delete;
};

// The next character of UTF-8 text and where the one after it starts.
uint32_t NextCharacter(const char*& text)
{
    const unsigned char lead = static_cast<unsigned char>(*text++);
    if (lead < 0x80)
        return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    uint32_t code = lead & (0x3Fu >> extra);
    for (int i = 0; i < extra && (static_cast<unsigned char>(*text) & 0xC0) == 0x80; ++i)
        code = (code << 6) | (static_cast<unsigned char>(*text++) & 0x3Fu);
    return code;
}

void ShowMessage(long textID, VHUIFErrorCallback closed)
{
    UWideString text;
    if (gResource == nullptr || gResource->GetString(textID, text) != keseOK)
        text = UWideString();
    if (gUIManager != nullptr)
        gUIManager->DisplayMessage(text, 1, nullptr, closed, true);
}

NEMessage* ConnectionRequest(const UWideString& playerName)
{
    return VHJoinRequest(playerName, false);
}

void ReplaceCommunications(NESynchronousCommunications* next)
{
    NESynchronousCommunications* const old = gCommunications;
    gCommunications = next;
    delete old;
}

} // namespace

bool VHIsValidName(const UWideString& name)
{
    const char* text = name.GetText();
    if (text == nullptr || *text == '\0')
        return false;
    bool first = true;
    bool previousSpace = false;
    bool space = false;
    while (*text != '\0') {
        const uint32_t code = NextCharacter(text);
        if (code < 32 || code == 127 || code == '"' || code == '\'' || code == '@' || code == '\\')
            return false;
        space = PlatIsMbcSpace(code);
        if (space && (first || previousSpace))
            return false;
        previousSpace = space;
        first = false;
    }
    return !space;
}

void VHAJoinOrHostAGameRestartClient(UIForm*)
{
    if (gCommunications != nullptr)
        return;
    VHClient* const client = new VHClient();
    gCommunications = client;
    client->StartThreads();
}

void VHAJoinOrHostAGame::Virtual4()
{
    if (!VHIsValidName(mPlayerName)) {
        ShowMessage(kVHInvalidPlayerNameText, nullptr);
        return;
    }
    if (mKind == kVHHostGame) {
        // The game's name is checked while the old object still serves, so that nothing
        // reaches a missing communications object while the message shows.
        if (!VHIsValidName(mGameName)) {
            ShowMessage(kVHInvalidGameNameText, &VHAJoinOrHostAGameRestartClient);
            return;
        }
        ReplaceCommunications(nullptr);
        VHServer* const server = new VHServer(mGameName, 0, 0, 0, false, true);
        if (!server->mPublished) {
            delete server;
            ShowMessage(kVHGameNameTakenText, &VHAJoinOrHostAGameRestartClient);
            return;
        }
        gCommunications = server;
        server->StartThreads();
        if (gPlayerName != nullptr)
            *gPlayerName = mPlayerName;
        gGamePreferences.mSettings.mHostGameName = mGameName;
    } else if (mKind == kVHJoinGameByAddress) {
        if (dynamic_cast<VHClient*>(gCommunications) == nullptr) {
            VHClient* const client = new VHClient();
            ReplaceCommunications(client);
            client->StartThreads();
        }
    } else {
        return;
    }
    // The remembered options of a network game: no cheat codes in it.
    if (gGameOptions != nullptr) {
        const VHWriteHold hold(gGameOptions->mLock);
        gGameOptions->SetDefaults();
        gGameOptions->mMultiplayer = true;
        gGameOptions->mCheatCodes = false;
    }
    if (mKind == kVHHostGame) {
        VHSetOpenEvent(kVHSetupForm, new VHUIELEActivateMultiPlayerServer());
        // The host's own request is seated at once, under the server's turn lock, whose send
        // thread takes the world's write lock while it hands a turn over: the action pass's hold
        // of the world is let go meanwhile (the request changes the options, not the world).
        const WorldWriteRelease release;
        gCommunications->ProcessLocalUserInput(ConnectionRequest(mPlayerName), 255);
        mSucceeded = true;
        return;
    }
    VHClient* const client = static_cast<VHClient*>(gCommunications);
    if (client->Connect(UString(mGameName.GetText()), UString(kServiceName), UWideString()) !=
        keseOK)
        return;
    NEMessage* const request = ConnectionRequest(mPlayerName);
    client->SendStartConnectMessage(request);
    client->ProcessLocalUserInput(request, 255);
    VHSetOpenEvent(kVHSetupForm, new VHUIELEActivateMultiPlayerClient());
    if (gPlayerName != nullptr)
        *gPlayerName = mPlayerName;
    mSucceeded = true;
}
