/*
 * Builds in memory the text of the lobby's settings file and of two small master layouts, one that
 * reads and one whose read fails. Nothing is written to disk here: callers get strings or pairs of
 * name and text. The ports and the directory address come from the header's constants.
 */
#include "VHLobbySettings.h"

namespace VHLobbySettings {

std::string LobbySettingsText()
{
    // The explicit string makes the first + a concatenation, since two plain literals cannot be
    // added.
    return std::string(
               "// The lobby's settings: the loopback lobby server's directory and ports.\n") +
           "Public: false\n"
           "PingCeiling: 1000\n"
           "NoPingInProgress: false\n"
           "LobbyPort: " +
           std::to_string(kLobbyPort) + "\n" +
           "LanBroadcastPort: " + std::to_string(kLanBroadcastPort) + "\n" +
           "DirServer: " + kDirServer + "\n" +
           "// The game's own key.\n"
           "VHFileTransferPort: " +
           std::to_string(kFileTransferPort) + "\n";
}

namespace {

// InternetScreen and LanScreen are marked VISIBLE false, which leaves LoginScreen as the one
// screen shown at the start.
const char* const kCoreMaster =
    R"(// The lobby core's test layout: three screens, the core's dialogs.
#define SCREEN_WIDTH 800
#define SCREEN_HEIGHT 600
LoginScreen : Container
{
    POSSIZE 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT
    LoginProbe : LobbyProbe {
        POSSIZE 10, 10, 100, 20
    }
    Back : Component {
        POSSIZE 10, 40, 80, 20
        CONTROLID LoginScreenBack
    }
}
InternetScreen : Container
{
    POSSIZE 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT
    VISIBLE false
    InternetProbe : LobbyProbe {
        POSSIZE 10, 10, 100, 20
    }
}
LanScreen : Container
{
    POSSIZE 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT
    VISIBLE false
    LanProbe : LobbyProbe {
        POSSIZE 10, 10, 100, 20
    }
}
OkCancelDialog : OkCancelDialog
{
    SIZE 300, 120
    ENDONESCAPE Cancel
    ALLOWDRAG false
    Ok : Component {
        POSSIZE 20, 80, 80, 24
        CONTROLID Ok
    }
    Cancel : Component {
        POSSIZE 200, 80, 80, 24
        CONTROLID Cancel
    }
}
StatusDialog : StatusDialog
{
    SIZE 300, 120
}
ChooseNetworkAdapterDialog : ChooseNetworkAdapterDialog
{
    SIZE 300, 200
}
)";

} // namespace

std::vector<std::pair<std::string, std::string>> LobbyCoreLayoutFiles()
{
    return {{"_LobbyMaster.cfg", kCoreMaster}};
}

std::pair<std::string, std::string> BrokenLobbyCoreLayout()
{
    return {"_LobbyMaster.cfg",
            "// a screen of a type nobody registered\nLoginScreen : Sprocket {\n}\n"};
}

std::string BrokenLobbyCoreError()
{
    // The 2 is the line of LoginScreen in the broken layout, after its comment line; a line added
    // above it there changes this number.
    return "_LobbyMaster.cfg:2: Unknown type: Sprocket";
}

} // namespace VHLobbySettings
