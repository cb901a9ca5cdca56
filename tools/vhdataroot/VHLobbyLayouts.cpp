#include "VHLobbyLayouts.h"

namespace VHLobbyLayouts {

namespace {

const char* const kMaster = R"(// The lobby's top layout: its resources, then its screens.
#define SCREEN_WIDTH 800
#define SCREEN_HEIGHT 600
#define MARGIN 8
#include "Resources.cfg"

Frame : Container
{
    POSSIZE 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT
    CURSOR Arrow
    #include "Screens/Login.cfg"
    Status : Component {
        SIZE SCREEN_WIDTH - 2 * MARGIN, 20
        CONTROLID Cancel
    }
    LAYOUT Status, SameLeft | Below, Login, 0, MARGIN
}
)";

const char* const kResources = R"(/* Texts, pictures and sounds of the lobby, by group. */
LobbyCommon : ResourceGroup
{
    STRING Ok "OK"
    STRING Cancel "Cancel"
    CODESTRING Connecting "Connecting\u2026"
    IMAGE RadioSkin "skin/radio.png"
    IMAGE ScrollSkin "skin/scrollbar.png", 37, 20
    SOUND Click "lobby_click", Preload
    CODESOUND Music "lobby_theme", Music
    FONT Title "Sans", 14, Bold
    COLOR Ink 16, 32, 48
    COLOR Face 3DFace
    BACKGROUND Dialog IMAGE "skin/golddialog.png"
    BACKGROUND Plain COLOR #202830 BORDER 3DShadow
    INT RowHeight 18
}
// A later block of the same group adds to it.
LOBBYCOMMON : ResourceGroup {
    STRING Quit "Quit"
}
)";

const char* const kLogin = R"(// The login screen, inside the frame.
Login : Container
{
    POSSIZE MARGIN, MARGIN, 400, 300
    Name : Component {
        POS 10, 10
        SIZE 200, 20
        CURSOR IBeam
    }
    Password : Component {
        SIZE 200, 20
    }
    LAYOUT Password, Below | SameLeft, Name, 0, 4
    Submit : Component {
        SIZE 80, 24
        CONTROLID Ok
    }
    LAYOUT Submit, Below | SameRight, Password, 0, MARGIN
}
)";

} // namespace

std::vector<std::pair<std::string, std::string>> LobbyLayoutFiles()
{
    return {
        {"Lobby/_LobbyMaster.cfg", kMaster},
        {"Lobby/Resources.cfg", kResources},
        {"Lobby/Screens/Login.cfg", kLogin},
    };
}

std::vector<BrokenLayout> BrokenLobbyLayouts()
{
    return {
        {"Lobby/Broken/UnknownKey.cfg", "Panel : Container {\n    COLOUR 1\n}\n",
         "Lobby/Broken/UnknownKey.cfg:2: Unknown key: COLOUR (in Panel : Container)"},
        {"Lobby/Broken/UnknownType.cfg", "// a control not in the toolkit\nJoin : Spinner {\n}\n",
         "Lobby/Broken/UnknownType.cfg:2: Unknown type: Spinner"},
        {"Lobby/Broken/ControlId.cfg", "Join : Component {\n    CONTROLID JoinGame\n}\n",
         "Lobby/Broken/ControlId.cfg:2: Invalid control id: JoinGame"},
        {"Lobby/Broken/Cycle.cfg", "#include \"Cycle.cfg\"\n",
         "Lobby/Broken/Cycle.cfg:1: Include cycle: Cycle.cfg -> Cycle.cfg"},
        {"Lobby/Broken/Sound.cfg", "S : ResourceGroup {\n    SOUND Beep \"beep\", Loop\n}\n",
         "Lobby/Broken/Sound.cfg:2: Unknown sound flag: Loop"},
    };
}

} // namespace VHLobbyLayouts
