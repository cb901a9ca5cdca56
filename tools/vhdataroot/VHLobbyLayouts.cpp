/*
 * Holds a small lobby's layout files as string constants and hands them out as paths with their
 * texts. LobbyLayoutFiles returns the lobby's own files together with the catalogue and pictures
 * of VHLobbyCatalogue; BrokenLobbyLayouts returns faulty texts, each with the error it should
 * raise. The constants lean on one another: kMaster defines MARGIN and includes the others by the
 * paths LobbyLayoutFiles gives them, so a path, its #include line and the shared names have to
 * change together. The texts are raw strings, so their #define, #include and comment lines mean
 * nothing to C++ and are left to the layout reader.
 */
#include "VHLobbyLayouts.h"

#include "VHLobbyCatalogue.h"

namespace VHLobbyLayouts {

namespace {

// The defines come before the includes because Login.cfg and RightPanel.cfg use MARGIN without
// defining it. Those two are included within Frame's braces, so their controls become part of
// Frame, while the resource groups are included outside it. Status works out to 8, 572, 784, 20,
// from 600 - 8 - 20 and 800 - 2 * 8. LoginScreen does not use SCREEN_WIDTH: it is 1024 wide, and
// its buttons keep 40 pixels free on both sides, since 744 + 240 = 984.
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

// Only the caption has a fixed place; the other controls give a size and are then tied to an
// earlier one by LAYOUT: Name to NameCaption, Password to Name, Remember to Password, Server to
// Remember, Submit to Server. Moving or removing one therefore affects those after it. Each LAYOUT
// line follows the blocks of both controls it names, and DEFAULTBUTTON follows Submit, which has
// to be a button, as the DefaultButton case of BrokenLobbyLayouts shows. The file cannot be read
// on its own, since MARGIN comes from kMaster.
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

// The panel fits beside the login dialog: that one runs from 8 to 408, this one starts 8 further
// at 416 and ends at 416 + 376 = 792, again 8 short of the screen's 800. Games, RoomBox and News
// are first declared inside the container and then added as screens by name; SHOWSCREEN picks the
// one to start with. Columns count from 0, so COLUMNALIGN 2 means the last of three. Tabs, Scroll
// and Logo stand outside RightPanel's braces and so become its neighbours in Frame, placed by
// LAYOUT from the panel downwards.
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

// A page of the lobby's further controls, read on its own by the layout checker: the plain look's
// buttons, label, frames, scroll bar, tab control and spinner, a tree, a popup menu, a splitter
// and the skin's frames.
const char* const kControls = R"(// Further controls, as a room page lays them out.
#define PAGE_WIDTH 640
#define PAGE_HEIGHT 480
Page : Container
{
    POSSIZE 0, 0, PAGE_WIDTH, PAGE_HEIGHT
    Back : MSDlgBack {
        POSSIZE 0, 0, PAGE_WIDTH, PAGE_HEIGHT
    }
    Bevel : MS3DFrame {
        POSSIZE 4, 4, PAGE_WIDTH - 8, PAGE_HEIGHT - 8
        FRAMETYPE Field
        UP false
    }
    Group : MSEtchedFrame {
        POSSIZE 8, 8, 300, 200
    }
    Join : MSButton {
        POSSIZE 16, 16, 80, 24
        TEXT "Join"
        CONTROLID Ok
        INCREMENTHORZTEXTPAD 2, 2
    }
    Ready : MSCheckbox {
        SIZE 120, 20
        TEXT "Ready"
        CHECKED yes
    }
    LAYOUT Ready, Below | SameLeft, Join, 0, 4
    Open : MSRadioButton {
        SIZE 120, 20
        TEXT "Open game"
    }
    LAYOUT Open, Below | SameLeft, Ready, 0, 4
    PlayersCaption : MSLabel {
        POSSIZE 110, 16, 100, 20
        TEXT "Players:"
        HORZALIGN Left
        TRANSPARENT true
    }
    Players : Spinner {
        SIZE 60, 22
        RANGE 2, 8
        VALUE 4
    }
    LAYOUT Players, Right | SameTop, PlayersCaption, 4, 0
    Line : MSSeperator {
        POSSIZE 16, 130, 280, 6
    }
    // A splitter and a tab control place their panes at their next size change, so their sizes
    // come after the panes.
    Chat : Splitter {
        Rooms : TreeArea {
            LISTSORTTYPE ASCENDING
            LISTFLAGS FullRowSelect
        }
        Talk : MSInputBox {
            MAXCHARS 200
        }
        Max : MSButton {
            SIZE 15, 15
        }
        ADDQUADRANT Rooms, Top
        ADDQUADRANT Talk, Bottom
        ADDINVISIBLESPLITTER UpDown, 6
        MINTOPBOTTOM 40, 30
        SPLITTERPERCENTAGES 50, 70
        REGISTERMAXBUTTON Max, Top
        POSSIZE 316, 8, 316, 300
    }
    Pages : MSTabCtrl {
        General : Container {
        }
        ADDSTANDARDTAB "General", General
        CURTAB 0
        POSSIZE 8, 316, 300, 150
    }
    Across : MSScrollbar {
        POSSIZE 316, 316, 200, 16
        VERTICAL false
    }
    Menu : PopupMenu {
        POSSIZE 520, 316, 100, 60
        ADDITEM "Whisper", 7
        ADDSEPERATOR
        ADDITEM "Ignore", 8
        VISIBLE false
    }
    Frame : QORFrameComponent {
        POS 316, 340
        IMAGE "skin/frame.png", 30, 30
        BORDERS 4, 4, 4, 4
        SIZE 200 + HORZPAD, 90 + VERTPAD
    }
    Skinned : QORTabCtrl {
        POSSIZE 316, 444, 200, 30
        FRAME "skin/tabframe.png", 30, 30, 3
    }
}
)";

// A page of the list controls, group box, browser, tool controls and skinned controls, read on its
// own by the layout checker; it reaches the parts the controls make themselves by their names.
const char* const kParts = R"(// List controls, a group box, a browser and the parts of controls.
Parts : Container
{
    POSSIZE 0, 0, 640, 480
    // A list control lays out its header and list at its next size change, so its size comes last.
    Players : MSListCtrl {
        HEADERHEIGHT 20
        NUMCOLUMNS 3
        SETSTANDARDCOLUMN 0, "Name", 150
        SETSTANDARDCOLUMN 1, "Rank", 80
        Ping : MSLabel {
            TEXT "Ping"
        }
        SETCOLUMN 2, Ping, 60
        DYNAMICSIZECOLUMN 0
        LISTFLAGS FullRowSelect | SelOver
        MODIFY MULTILISTAREA {
            COLUMNALIGN 2, Right
        }
        MODIFY VERTSCROLLBAR {
            MINTHUMBSIZE 12
        }
        POSSIZE 8, 8, 300, 200
    }
    Options : MSEtchedFrameGroup {
        POSSIZE 316, 8, 200, 120
        TITLE "Options"
        Fast : MSCheckbox {
            SIZE 120, 20
            TEXT "Fast start"
        }
        CONTAINEDCOMPONENT Fast
        MODIFY LABEL {
            TEXTCOLOR 255, 255, 0
        }
    }
    News : BrowserComponent {
        POSSIZE 8, 216, 300, 200
        TRANSPARENT true
        FONTSIZE Small
    }
    Bar : MSScrollbar {
        POSSIZE 620, 8, 16, 200
        MODIFY THUMB {
            VISIBLE false
        }
    }
    Tabs : MSTabCtrl {
        POSSIZE 316, 136, 200, 150
        Note : MSLabel {
            SIZE 100, 16
            TEXT "Pick a room"
        }
        LAYOUT Note, SameLeft | SameTop, CONTAINERLAYOUT, 4, 4
    }
    Strip : MSScrollButtonContainer {
        POSSIZE 316, 300, 200, 40
        Icons : TextArea {
        }
        SCROLLAREA Icons
        BUTTONCONDITIONS CONDITIONAL, DISABLE
        LAYOUT LEFTBUTTON, SameLeft | SameTop, Parent
        LAYOUT RIGHTBUTTON, SameRight | SameTop, Parent
    }
    Kick : MSToolButton {
        POSSIZE 316, 350, 60, 22
        TEXT "Kick"
    }
    Menu : MenuBar {
        POSSIZE 0, 460, 640, 20
    }
    Rooms : QORListCtrl {
        POSSIZE 316, 380, 200, 80
        HEADERHEIGHT 18
    }
    Pick : QORComboBox {
        POSSIZE 520, 380, 100, 20
        DRAWFRAME false
        BUTTONINFRAME false
    }
    Slider : QORScrollbar {
        POSSIZE 600, 216, 16, 200
        TRANSPARENT true
    }
}
)";

} // namespace

// Returns paths relative to the root's Data folder, the same form CatalogueFiles uses, so both
// sets go into one list. Nothing is written here. The texts of BrokenLobbyLayouts are not among
// them; a caller that wants those has to ask for them separately.
std::vector<std::pair<std::string, std::string>> LobbyLayoutFiles()
{
    // The #include lines in kMaster leave out the leading "Lobby/": "Screens/Login.cfg" there is
    // "Lobby/Screens/Login.cfg" here. Catalogue.cfg, which kMaster also includes, is not in this
    // list but comes from CatalogueFiles below, so the master layout is complete only after that
    // loop. Controls.cfg and Parts.cfg are included by no other file, and so they define or spell
    // out their own sizes and do not use MARGIN.
    std::vector<std::pair<std::string, std::string>> files = {
        {"Lobby/_LobbyMaster.cfg", kMaster},
        {"Lobby/Resources.cfg", kResources},
        {"Lobby/Screens/Login.cfg", kLogin},
        {"Lobby/Screens/RightPanel.cfg", kRightPanel},
        {"Lobby/Controls.cfg", kControls},
        // The list controls, group box, browser, tool controls and the parts of controls.
        {"Lobby/Parts.cfg", kParts},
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
        // The further controls' keys.
        {"Lobby/Broken/Splitter.cfg", "Chat : Splitter {\n    SPLITTERPERCENTAGES 50, 170\n}\n",
         "Lobby/Broken/Splitter.cfg:2: SPLITTERPERCENTAGES outside 0 to 100: 170"},
        {"Lobby/Broken/Frame.cfg", "Box : QORScrollContainer {\n    FRAME \"box.png\", 8, 8\n}\n",
         "Lobby/Broken/Frame.cfg:2: FRAME of a plain image needs its border widths"},
        {"Lobby/Broken/FrameType.cfg", "Bevel : MS3DFrame {\n    FRAMETYPE Groove\n}\n",
         "Lobby/Broken/FrameType.cfg:2: Unknown frame type: Groove"},
        // The parts of controls and the list controls' keys.
        {"Lobby/Broken/Part.cfg", "Bar : MSScrollbar {\n    MODIFY HEADER {\n    }\n}\n",
         "Lobby/Broken/Part.cfg:2: MODIFY of an unknown block: HEADER (in Bar)"},
        {"Lobby/Broken/PartKey.cfg",
         "Box : MSEtchedFrameGroup {\n    MODIFY LABEL {\n        TITLE \"x\"\n    }\n}\n",
         "Lobby/Broken/PartKey.cfg:3: Unknown key: TITLE (in LABEL : Label)"},
        {"Lobby/Broken/Column.cfg",
         "Players : MSListCtrl {\n    NUMCOLUMNS 2\n    SETSTANDARDCOLUMN 5, \"Ping\", 40\n}\n",
         "Lobby/Broken/Column.cfg:3: Column outside the list: 5"},
        {"Lobby/Broken/FontSize.cfg", "News : BrowserComponent {\n    FONTSIZE Huge\n}\n",
         "Lobby/Broken/FontSize.cfg:2: Unknown font size: Huge"},
    };
}

} // namespace VHLobbyLayouts
