#include "VHLobbyLayouts.h"

#include "VHLobbyCatalogue.h"

namespace VHLobbyLayouts {

namespace {

const char* const kMaster = R"(// The lobby's top layout: its resources, then its screens.
#define SCREEN_WIDTH 800
#define SCREEN_HEIGHT 600
#define MARGIN 8
#include "Resources.cfg"
#include "Catalogue.cfg"
#define LANGAME 200100
#define LOGINSCREENBACK 200006

Frame : Container
{
    POSSIZE 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT
    CURSOR Arrow
    #include "Screens/Login.cfg"
    #include "Screens/RightPanel.cfg"
    Status : Component {
        POSSIZE MARGIN, SCREEN_HEIGHT - MARGIN - 20, SCREEN_WIDTH - 2 * MARGIN, 20
        CONTROLID Cancel
    }
}
// The login screen over the frame: Back (the lobby's control LoginScreenBack) leaves the lobby,
// LAN game (the game's own control) goes to the game's local-network screen. The numbers stand
// here so that the layout checker, which knows no lobby, reads the file too.
LoginScreen : Container
{
    POSSIZE 0, 0, 1024, 768
    LoginBack : Button {
        POSSIZE 40, 688, 240, 48
        CONTROLID LOGINSCREENBACK
    }
    LanGame : Button {
        POSSIZE 744, 688, 240, 48
        CONTROLID LANGAME
    }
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
Login : Dialog
{
    POSSIZE MARGIN, MARGIN, 400, 300
    NameCaption : Label {
        POSSIZE 10, 10, 80, 20
        TEXT "Name:"
        HORZALIGN Right
        VERTALIGN Center
    }
    Name : InputBox {
        SIZE 200, 20
        MAXCHARS 16
        CURSOR IBeam
    }
    LAYOUT Name, Right | SameTop, NameCaption, 4, 0
    Password : InputBox {
        SIZE 200, 20
        PASSWORDCHAR "*"
    }
    LAYOUT Password, Below | SameLeft, Name, 0, 4
    Remember : ImageButton {
        SIZE 12, 12
        NORMALIMAGE "skin/check.png", 12, 12
        CHECKEDIMAGE "skin/checked.png", 12, 12
        BUTTONFLAGS Checked
    }
    LAYOUT Remember, Below | SameLeft, Password, 0, 4
    Server : ComboBox {
        SIZE 200, 20
        NOTYPE true
    }
    LAYOUT Server, Below | SameLeft, Remember, 0, 4
    Submit : Button {
        SIZE 80, 24
        CONTROLID Ok
        BUTTONFLAGS EndDialog | WantDefault
        CLICKSOUND "lobby_click"
    }
    LAYOUT Submit, Below | SameRight, Server, 0, MARGIN
    DEFAULTBUTTON Submit
    ENDONESCAPE Cancel
    ALLOWDRAG false
}
)";

const char* const kRightPanel =
    R"(// The right panel: one page at a time, chosen by the tabs above it.
RightPanel : ScreenContainer
{
    POSSIZE 416, MARGIN, 376, 300
    Games : MultiListArea {
        NUMCOLUMNS 3
        COLUMNWIDTH 0, 200
        COLUMNALIGN 2, Right
        LISTFLAGS FullRowSelect | ScrollFullLine
        BORDERPADDING 2, 2, 2, 2
    }
    RoomBox : MSScrollContainer {
        Rooms : ListArea {
            LISTFLAGS FullRowSelect
            SORTTYPE ASCENDING
            STRINGS "Lobby", "Veterans", "Newcomers"
        }
        SCROLLAREA Rooms
        DRAW3DFRAME false
    }
    News : TextArea {
        TEXTFLAGS WordWrap | ScrollOnBottom
        MAXLINES 200
        TEXT "Welcome to the lobby."
    }
    ADDSCREEN Games
    ADDSCREEN RoomBox
    ADDSCREEN News
    SHOWSCREEN Games
}
Tabs : TabCtrl
{
    SIZE 356, 24
    GamesTab : Button {
        SIZE 80, 20
    }
    RoomsTab : Button {
        SIZE 80, 20
    }
    ADDTAB GamesTab
    ADDTAB RoomsTab
}
LAYOUT Tabs, Below | SameLeft, RightPanel, 0, 4
Scroll : MSArrowButton {
    SIZE 16, 16
    DIRECTION Down
}
LAYOUT Scroll, Right | SameTop, Tabs, 2, 0
Logo : ImageComponent {
    IMAGE "skin/logo.png", 120, 40
    STRETCH true
}
LAYOUT Logo, Below | SameLeft, Tabs, 0, 4
)";

} // namespace

std::vector<std::pair<std::string, std::string>> LobbyLayoutFiles()
{
    std::vector<std::pair<std::string, std::string>> files = {
        {"Lobby/_LobbyMaster.cfg", kMaster},
        {"Lobby/Resources.cfg", kResources},
        {"Lobby/Screens/Login.cfg", kLogin},
        {"Lobby/Screens/RightPanel.cfg", kRightPanel},
    };
    // The catalogues' groups and their pictures.
    for (const auto& file : VHLobbyCatalogue::CatalogueFiles())
        files.push_back(file);
    return files;
}

std::vector<BrokenLayout> BrokenLobbyLayouts()
{
    return {
        {"Lobby/Broken/UnknownKey.cfg", "Panel : Container {\n    COLOUR 1\n}\n",
         "Lobby/Broken/UnknownKey.cfg:2: Unknown key: COLOUR (in Panel : Container)"},
        {"Lobby/Broken/UnknownType.cfg", "// a control not in the toolkit\nJoin : Gauge {\n}\n",
         "Lobby/Broken/UnknownType.cfg:2: Unknown type: Gauge"},
        {"Lobby/Broken/ControlId.cfg", "Join : Component {\n    CONTROLID JoinGame\n}\n",
         "Lobby/Broken/ControlId.cfg:2: Invalid control id: JoinGame"},
        {"Lobby/Broken/Cycle.cfg", "#include \"Cycle.cfg\"\n",
         "Lobby/Broken/Cycle.cfg:1: Include cycle: Cycle.cfg -> Cycle.cfg"},
        {"Lobby/Broken/Sound.cfg", "S : ResourceGroup {\n    SOUND Beep \"beep\", Loop\n}\n",
         "Lobby/Broken/Sound.cfg:2: Unknown sound flag: Loop"},
        {"Lobby/Broken/ListFlag.cfg",
         "Games : ListArea {\n    LISTFLAGS FullRowSelect | Sorted\n}\n",
         "Lobby/Broken/ListFlag.cfg:2: Unknown list flag: Sorted"},
        {"Lobby/Broken/DefaultButton.cfg",
         "Login : Dialog {\n    Caption : Label {\n    }\n    DEFAULTBUTTON Caption\n}\n",
         "Lobby/Broken/DefaultButton.cfg:4: DEFAULTBUTTON needs a button"},
        {"Lobby/Broken/Screen.cfg",
         "Right : ScreenContainer {\n    Page : Container {\n    }\n    SHOWSCREEN Pages\n}\n",
         "Lobby/Broken/Screen.cfg:4: Unknown component: Pages (in Right)"},
    };
}

} // namespace VHLobbyLayouts
