#include "VHInterfaceRoot.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "VHControlTexts.h"
#include "VHDbDataRoot.h"
#include "VHDbTestPacker.h"
#include "VHInterfaceTextures.h"

namespace VHInterfaceRoot {

namespace {

Cell Text(const std::string& column, uint32_t offset, const std::string& value)
{
    return Cell{column, offset, 't', value};
}
Cell Int(const std::string& column, uint32_t offset, long value)
{
    return Cell{column, offset, 'i', std::to_string(value)};
}
Cell Unsigned(const std::string& column, uint32_t offset, unsigned long value)
{
    return Cell{column, offset, 'u', std::to_string(value)};
}
Cell Float(const std::string& column, uint32_t offset, const std::string& value)
{
    return Cell{column, offset, 'f', value};
}
Cell Bool(const std::string& column, uint32_t offset, bool value)
{
    return Cell{column, offset, 'b', value ? "true" : "false"};
}

// A text that fills its field but for the closing NUL.
std::string FullText(uint32_t width)
{
    std::string text;
    for (uint32_t i = 0; i + 1 < width; ++i)
        text += static_cast<char>('a' + i % 26);
    return text;
}

Row Font(const std::string& name, unsigned long text, unsigned long size, bool bold, bool italic)
{
    return {Text("mFontName", 0, name),    Unsigned("mStringID", 108, text),
            Unsigned("mSize", 112, size),  Unsigned("mQuality", 116, 2),
            Bool("mBold", 120, bold),      Bool("mItalic", 121, italic),
            Bool("mUnderline", 122, false)};
}

Table Fonts()
{
    // Row 0 is the "no font" of controls; row 2 is the small face of the status box's attribute
    // values (kStatusValueFont); the rows without a name up to kCountFontRow, the face of the
    // portrait's improvement count, stay unused.
    Table table{"dbuifonts",
                128,
                {Font("none", 4, 12, false, false), Font("body", 4, 16, false, false),
                 Font("small", 4, 11, false, false), Font("title", 1, 24, true, true)}};
    while (table.mRows.size() < kCountFontRow)
        table.mRows.push_back(Font("", 1, 10, false, false));
    table.mRows.push_back(Font("count", 4, 12, true, false));
    return table;
}

Row Form(const std::string& label, const std::string& music, long id, unsigned long controls,
         const std::string& left, const std::string& right, const std::string& top,
         const std::string& bottom, unsigned long horizontal, unsigned long vertical,
         unsigned long designedHeight, bool exclusive, unsigned long groups = 2)
{
    return {Text("label", 0, label),
            Text("mMusicFile", 100, music),
            Int("mFormID", 204, id),
            Unsigned("mControlCount", 208, controls),
            Unsigned("mControlGroupCount", 212, groups),
            Float("mLeftOffset", 216, left),
            Float("mRightOffset", 220, right),
            Float("mBottomOffset", 224, bottom),
            Float("mTopOffset", 228, top),
            Unsigned("mDesignedWidth", 232, designedHeight * 4 / 3),
            Unsigned("mDesignedHeight", 236, designedHeight),
            Unsigned("mHelpTextTimeDelay", 240, 500),
            Unsigned("mLeftOffsetType", 248, horizontal),
            Unsigned("mRightOffsetType", 252, horizontal == 4 ? 4 : 3),
            Unsigned("mTopOffsetType", 256, vertical),
            Unsigned("mBottomOffsetType", 260, vertical == 4 ? 4 : 3),
            Bool("mTabbingOn", 264, true),
            Bool("mUseToolTips", 265, id != kTestGameForm),
            Bool("mUseExclusiveCoords", 266, exclusive)};
}

Table Forms()
{
    Table table{
        "dbuiforms",
        268,
        {Form("main menu", "Menu.mid", kMenuForm, 8, "0.0", "0.0", "0.0", "0.0", 0, 0, 768, false),
         Form("dialog", "", kDialogForm, 4, "0.25", "0.75", "0.3", "0.7", 4, 4, 600, true),
         Form("unused", "", 0, 0, "0.0", "0.0", "0.0", "0.0", 0, 0, 0, false),
         Form("test game", "", kTestGameForm, 40, "0.0", "0.0", "0.0", "0.0", 0, 0, 768, false),
         Form("control test", "", kControlTestForm, kTestFormSlots, "0.0", "0.0", "0.0", "0.0", 0,
              0, 480, false),
         Form("single player", "", kSinglePlayerForm, 10, "0.0", "0.0", "0.0", "0.0", 0, 0, 480,
              false),
         Form("loading", "", kLoadingForm, 40, "0.0", "0.0", "0.0", "0.0", 0, 0, 480, false),
         Form("game setup", "", kSetupForm, 274, "0.0", "0.0", "0.0", "0.0", 0, 0, 480, false)}};
    for (const VHSideScreenForms::Form& form : VHSideScreenForms::Forms())
        table.mRows.push_back(Form(form.mLabel, "", form.mID, form.mSlots, "0.0", "0.0", "0.0",
                                   "0.0", 0, 0, 480, false, form.mGroups));
    // The game screen, designed 1200 high as the game's anchoring rules expect.
    table.mRows.push_back(Form("game screen", "", kGameScreenForm, 245, "0.0", "0.0", "0.0", "0.0",
                               0, 0, 1200, false));
    table.mRows.push_back(
        Form("main screen", "", kMainScreenForm, 9, "0.0", "0.0", "0.0", "0.0", 0, 0, 480, false));
    // The civilization builder over the whole screen and its dialogs over the middle.
    for (const VHBuilderForms::Form& form : VHBuilderForms::Forms())
        table.mRows.push_back(form.mDialog ? Form(form.mLabel, "", form.mID, form.mSlots, "0.25",
                                                  "0.75", "0.3", "0.7", 4, 4, 600, true)
                                           : Form(form.mLabel, "", form.mID, form.mSlots, "0.0",
                                                  "0.0", "0.0", "0.0", 0, 0, 480, false));
    table.mRows.push_back(Form("campaign editor", "", VHCampaignEditorForms::kEditorForm,
                               VHCampaignEditorForms::kSlots, "0.0", "0.0", "0.0", "0.0", 0, 0, 480,
                               false, VHCampaignEditorForms::kGroups));
    for (const VHMenuRoadForms::Form& form : VHMenuRoadForms::Forms())
        table.mRows.push_back(Form(form.mLabel, "", form.mID, form.mSlots, "0.0", "0.0", "0.0",
                                   "0.0", 0, 0, 480, false, form.mGroups));
    return table;
}

// The values of a background row that its kind reads.
struct BackgroundValues
{
    std::string mFile;
    unsigned long mKind;
    long mTexture[4]; // left, top, right, bottom
    long mColumns;
    long mRows;
    std::string mTileWidth;
    std::string mTileHeight;
    long mPriority;
};

Row Background(const std::string& name, long id, unsigned long number, unsigned long form,
               const BackgroundValues& v)
{
    return {Text("mName", 0, name),
            Text("mTextureFile", 100, v.mFile),
            Float("mTopOffset", 200, "0.0"),
            Float("mBottomOffset", 204, "1.0"),
            Float("mLeftOffset", 208, "0.0"),
            Float("mRightOffset", 212, "1.0"),
            Float("mTileWidthPercent", 216, v.mTileWidth),
            Float("mTileHeightPercent", 220, v.mTileHeight),
            Float("mOpacity", 224, "0.75"),
            Int("mID", 228, id),
            Unsigned("mBackgroundID", 232, number),
            Unsigned("mFormID", 236, form),
            Int("mTextureTop", 240, v.mTexture[1]),
            Int("mTextureLeft", 244, v.mTexture[0]),
            Int("mTextureBottom", 248, v.mTexture[3]),
            Int("mTextureRight", 252, v.mTexture[2]),
            Unsigned("mBackgroundType", 256, v.mKind),
            Unsigned("mTopOffsetType", 260, 4),
            Unsigned("mBottomOffsetType", 264, 4),
            Unsigned("mLeftOffsetType", 268, 4),
            Unsigned("mRightOffsetType", 272, 4),
            Int("mNumCols", 276, v.mColumns),
            Int("mNumRows", 280, v.mRows),
            Int("mDrawPriority", 284, v.mPriority),
            Int("mRed", 288, 255),
            Int("mGreen", 292, 128),
            Int("mBlue", 296, 0),
            Bool("mVisible", 300, true),
            Bool("mHasAlpha", 301, v.mKind == 1)};
}

Row Background(const std::string& name, long id, unsigned long number, unsigned long form,
               unsigned long kind)
{
    return Background(
        name, id, number, form,
        {name.empty() ? "" : "textures\\" + name, kind, {0, 0, 511, 255}, 4, 2, "25.0", "50.0", 3});
}

// The menu screens that the main screen's road opens, each over the whole screen: each shows the
// main screen's backdrop, so that no screen below shows through it (the form manager hides the
// forms a screen covers, and nothing else clears the screen between frames of the menus). The
// screens over a running game (the options, the file screens, the settings, the chat, the
// diplomacy and the summary) keep the game in view and get none; the civilization builder (form 7)
// has a backdrop of its own.
constexpr long kBackdropForms[] = {
    kSinglePlayerForm, kSetupForm, kLoadingForm, 13, 8, 33, 34, 19, 9, 24, 30, 31, 32, 37, 38, 36};

// The main screen's backdrop on a form: the menu picture stretched over the whole screen.
Row Backdrop(const std::string& name, long id, unsigned long form)
{
    return Background(
        name, id, 0, form,
        {"textures\\menu.tga",
         5,
         {0, 0, kMenuPictureColumns * kMenuPictureCell, kMenuPictureRows * kMenuPictureCell},
         0,
         0,
         "1.0",
         "1.0",
         0});
}

// Writes the four edges of a row (left, top, right, bottom in fractions of its form) with
// `digits` decimals.
void PlaceByEdges(Row& row, const PanelCell& edges, int digits)
{
    const auto edge = [digits](double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", digits, value);
        return std::string(text);
    };
    for (Cell& cell : row) {
        if (cell.mColumn == "mLeftOffset")
            cell.mValue = edge(edges.mLeft);
        else if (cell.mColumn == "mRightOffset")
            cell.mValue = edge(edges.mRight);
        else if (cell.mColumn == "mTopOffset")
            cell.mValue = edge(edges.mTop);
        else if (cell.mColumn == "mBottomOffset")
            cell.mValue = edge(edges.mBottom);
    }
}

// An opaque black panel of the game screen (or of another form), placed by its edges with the offset types of its
// left and right edges (6 and 8 keep to the designed area's left and right side); its picture
// is the plain black one. The game draws the panels of ids 111 (while a unit is selected) and 114
// over its view every frame, where the scene leaves the panels' areas undrawn: they keep an
// earlier frame from showing there.
Row PanelBackground(const std::string& name, long id, unsigned long number, double left, double top,
                    double right, double bottom, unsigned long sideType, bool visible,
                    unsigned long form = kGameScreenForm)
{
    Row row = Background(name, id, number, form,
                         {"textures\\panel_black", 5, {0, 0, 8, 8}, 0, 0, "1.0", "1.0", 0});
    PlaceByEdges(row, {left, top, right, bottom}, 8);
    for (Cell& cell : row) {
        if (cell.mColumn == "mLeftOffsetType" || cell.mColumn == "mRightOffsetType")
            cell.mValue = std::to_string(sideType);
        else if (cell.mColumn == "mOpacity")
            cell.mValue = "1.0";
        else if (cell.mColumn == "mVisible")
            cell.mValue = visible ? "true" : "false";
    }
    return row;
}

Table Backgrounds()
{
    // Rows 3 to 8: every kind on the dialog form over the generated textures (the tile of
    // kTileWidth x kTileHeight, the menu grid, the single picture); rows 9 and 10: the main menu
    // strip's rows on the test form, where the mend of the game screen's strip leaves them as they
    // are (the game screen's form draws over the game view and carries no test rows); rows 11 to
    // 13: rows that make no background;
    // row 14: a kind of the game's own.
    const long tile[4] = {0, 0, kTileWidth, kTileHeight};
    const std::string tileFile = "textures\\tile";
    Table table{
        "dbuiback",
        308,
        {Background("menu.tga", 10, 0, kMenuForm, 0), Background("", 11, 1, kMenuForm, 0),
         Background("panel.tga", 12, 2, kTestGameForm, 1),
         Background("tiled", 13, 3, kDialogForm,
                    {tileFile, 1, {0, 0, kTileWidth, kTileHeight}, 0, 0, "1.0", "1.0", 0}),
         Background("left to right", 14, 4, kDialogForm,
                    {tileFile, 3, {tile[0], tile[1], tile[2], tile[3]}, 0, 0, "1.0", "1.0", 5}),
         Background("top to bottom", 15, 5, kDialogForm,
                    {tileFile, 4, {tile[0], tile[1], tile[2], tile[3]}, 0, 0, "1.0", "1.0", 1}),
         Background("stretched", 16, 6, kDialogForm,
                    {tileFile, 5, {tile[0], tile[1], tile[2], tile[3]}, 0, 0, "4.0", "2.0", 2}),
         Background("grid", 17, 7, kDialogForm,
                    {"textures\\menu.tga",
                     2,
                     {0, 0, kTileWidth * kMenuColumns, kTileHeight * kMenuRows},
                     kMenuColumns,
                     kMenuRows,
                     "1.0",
                     "1.0",
                     2}),
         Background("single", 18, 8, kDialogForm,
                    {"textures\\splash", 2, {0, 0, 1, 1}, 4, 4, "1.0", "1.0", 2}),
         Background("strip", 19, 124, kTestGameForm,
                    {tileFile, 0, {0, 0, 512, 128}, 0, 0, "1.0", "8.0", 2}),
         Background("strip kept", 20, 124, kTestGameForm,
                    {tileFile, 0, {0, 0, 512, 127}, 0, 0, "1.0", "8.0", 2}),
         Background("no tiles", 21, 11, kDialogForm,
                    {tileFile, 5, {tile[0], tile[1], tile[2], tile[3]}, 0, 0, "0.0", "2.0", 2}),
         Background("no grid", 22, 12, kDialogForm,
                    {"textures\\menu.tga", 2, {0, 0, 26, 21}, 0, 3, "1.0", "1.0", 2}),
         Background("flat tile", 23, 13, kDialogForm,
                    {tileFile, 1, {5, 0, 5, kTileHeight}, 0, 0, "1.0", "1.0", 2}),
         Background("game kind", 24, 14, kDialogForm,
                    {tileFile, 101, {tile[0], tile[1], tile[2], tile[3]}, 0, 0, "1.0", "1.0", 2}),
         // The main screen's backdrop.
         Backdrop("main screen", 25, kMainScreenForm)}};
    long id = 26;
    for (const long form : kBackdropForms)
        table.mRows.push_back(
            Backdrop("backdrop " + std::to_string(form), id++, static_cast<unsigned long>(form)));
    // The game screen's unit panel (left, under the status box) and lower right panel (round the
    // mini-map), on the areas the scene leaves to them. The unit panel shows only while a unit
    // is selected, which the game draws by itself: it starts hidden.
    constexpr long kUnitPanelBackground = 111;
    constexpr long kLowerRightBackground = 114;
    constexpr double kPanelsTop = 0.71666664;
    table.mRows.push_back(PanelBackground("unit panel", id++, kUnitPanelBackground, 0.0, kPanelsTop,
                                          0.17, 1.0, 6, false));
    table.mRows.push_back(PanelBackground("lower right panel", id++, kLowerRightBackground, 0.8275,
                                          kPanelsTop, 1.0, 1.0, 8, true));
    // The bands above the game view and under it between the two panels, where the side
    // screens' controls lie: painted over, so that a closed screen leaves nothing there. The view
    // runs from row 14 to row 433 of 480; a background takes in the pixel row of each edge, so
    // the bands' inner edges lie a row off the view's.
    constexpr long kUpperBandBackground = 109;
    constexpr long kLowerBandBackground = 110;
    constexpr double kUpperBandBottom = 13.0 / 480.0;
    constexpr double kLowerBandTop = 435.0 / 480.0;
    table.mRows.push_back(PanelBackground("upper band", id++, kUpperBandBackground, 0.0, 0.0, 1.0,
                                          kUpperBandBottom, 4, true));
    table.mRows.push_back(PanelBackground("lower band", id++, kLowerBandBackground, 0.17,
                                          kLowerBandTop, 0.8275, 1.0, 4, true));
    // The Game Settings screen's panel: the screen's pages hide and show their controls, and
    // the panel paints over what a hidden control drew (over the main screen, which is not
    // drawn again below the screen).
    constexpr long kSettingsPanel = 139;
    table.mRows.push_back(
        PanelBackground("settings panel", id++, kSettingsPanel, 0.0, 0.0, 1.0, 1.0, 4, true, 5));
    // The main menu's multiplayer and credits screens over the main screen's backdrop.
    for (const VHMenuRoadForms::Form& form : VHMenuRoadForms::Forms())
        table.mRows.push_back(Backdrop("backdrop " + std::to_string(form.mID), id++,
                                       static_cast<unsigned long>(form.mID)));
    return table;
}

Row Control(uint32_t row)
{
    const bool used = row != 0;
    const unsigned long type = row == kGameControlRow ? kGameControlType : row - kFirstControlType;
    const long form = row < 20 ? kMenuForm : row < 30 ? kDialogForm : kTestGameForm;
    // Row 1 carries a label that fills its field to the last byte.
    const std::string label = row == 1 ? FullText(100) : "control" + std::to_string(row);
    // The dialog's rows lie inside the dialog (a quarter to three quarters across, 0.3 to 0.7
    // down); the others in the top-left cell of the screen.
    const bool dialog = form == kDialogForm;
    return {Text("label", 0, label),
            Text("mNormalFileName", 100, used ? "textures\\button_up" : ""),
            Text("mPressedFileName", 200, used ? "textures\\button_down" : ""),
            Text("mFocusedFileName", 300, ""),
            Text("mButtonDownSound", 400, used ? "down.wav" : ""),
            Text("mButtonUpSound", 500, ""),
            Float("mBackgroundOpacity", 600, "0.5"),
            Float("mTextBoxOpacity", 604, "1.0"),
            Float("mScrollBarBgOpacity", 608, "0.25"),
            Float("mLeftOffset", 632, dialog ? "0.3" : "0.1"),
            Float("mRightOffset", 636, dialog ? "0.5" : "0.3"),
            Float("mBottomOffset", 640, dialog ? "0.5" : "0.2"),
            Float("mTopOffset", 644, dialog ? "0.4" : "0.1"),
            Int("mID", 652, used ? 100 + static_cast<long>(row) : -1),
            Int("mFormID", 656, form),
            Unsigned("mGroup", 660, row % 2),
            Unsigned("mControlType", 664, type),
            Int("mFormIndex", 668, static_cast<long>(row % 8)),
            Int("mBorderThickness", 672, 1),
            Unsigned("mLeftOffsetType", 676, 4),
            Unsigned("mRightOffsetType", 680, 4),
            Unsigned("mTopOffsetType", 684, 4),
            Unsigned("mBottomOffsetType", 688, 4),
            Unsigned("mBackgroundRed", 692, 10),
            Unsigned("mBackgroundGreen", 696, 20),
            Unsigned("mBackgroundBlue", 700, 30),
            Int("mStringTableBegin", 704, 30228),
            Int("mStringTableEnd", 708, 30289),
            Unsigned("mFontTableIndex", 712, row % 4),
            Unsigned("mTextForegroundRed", 716, 255),
            Int("mNormalRight", 736, 63),
            Int("mNormalBottom", 744, 31),
            Int("mMaxChars", 780, 32),
            Int("mStartRange", 812, 0),
            Int("mEndRange", 816, 100),
            Int("mCurrentRange", 820, 50),
            Int("mPageSize", 824, 10),
            Int("mStringTableID", 828, used ? 40000 + static_cast<long>(row) : 0),
            Int("mBlinkRate", 832, 500),
            Bool("mIsVisible", 848, true),
            Bool("mStartChecked", 849, row % 3 == 0),
            Bool("mNormalHasAlpha", 854, true),
            Bool("mLoopMovie", 858, type == 29)};
}

std::string Fraction(uint32_t numerator, uint32_t denominator, int nudge)
{
    // Cells are parted by a two-per-mille gap.
    const double value = static_cast<double>(numerator) / denominator + nudge * 0.002;
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

// A control row of `type` in slot `slot` of a form laid out as a grid of cells, `columns` wide
// and `rows` high, the slot's cell at (cell % columns, cell / columns).
Row GridControl(long form, uint32_t slot, unsigned long type, long id, uint32_t cell,
                uint32_t columns, uint32_t rows)
{
    const uint32_t column = cell % columns;
    const uint32_t line = cell / columns;
    const bool faces = type == 0 || type == 1 || type == 11 || type == 12 || type == 27 ||
                       type == 28 || type == 31 || type == kGameControlType;
    // Lists show three texts; the other rows one.
    const bool list = type == 3 || type == 4 || type == 9 || type == 10 || type == 32;
    return {Text("label", 0, "test control " + std::to_string(type)),
            Text("mNormalFileName", 100, faces ? "textures\\button_up" : ""),
            Text("mPressedFileName", 200, faces ? "textures\\button_down" : ""),
            Text("mFocusedFileName", 300, ""),
            Text("mButtonDownSound", 400, ""),
            Text("mButtonUpSound", 500, ""),
            Float("mBackgroundOpacity", 600, "0.5"),
            Float("mTextBoxOpacity", 604, "1.0"),
            Float("mScrollBarBgOpacity", 608, "0.5"),
            Float("mLeftOffset", 632, Fraction(column, columns, 1)),
            Float("mRightOffset", 636, Fraction(column + 1, columns, -1)),
            Float("mBottomOffset", 640, Fraction(line + 1, rows, -1)),
            Float("mTopOffset", 644, Fraction(line, rows, 1)),
            Int("mID", 652, id),
            Int("mFormID", 656, form),
            Unsigned("mGroup", 660, 0),
            Unsigned("mControlType", 664, type),
            Int("mFormIndex", 668, static_cast<long>(slot)),
            Int("mBorderThickness", 672, 1),
            Unsigned("mLeftOffsetType", 676, 4),
            Unsigned("mRightOffsetType", 680, 4),
            Unsigned("mTopOffsetType", 684, 4),
            Unsigned("mBottomOffsetType", 688, 4),
            Unsigned("mBackgroundRed", 692, 32),
            Unsigned("mBackgroundGreen", 696, 48),
            Unsigned("mBackgroundBlue", 700, 96),
            Int("mStringTableBegin", 704, kTestFormText),
            Int("mStringTableEnd", 708, kTestFormText + (list ? 2 : 0)),
            Unsigned("mFontTableIndex", 712, 1),
            Unsigned("mTextForegroundRed", 716, 255),
            Unsigned("mTextForegroundGreen", 720, 255),
            Unsigned("mTextForegroundBlue", 724, 255),
            Int("mNormalRight", 736, 63),
            Int("mNormalBottom", 744, 31),
            Int("mPressedRight", 752, 63),
            Int("mPressedBottom", 760, 31),
            Int("mMaxChars", 780, 32),
            Unsigned("mSelectedListBoxRed", 784, 0),
            Unsigned("mSelectedListBoxGreen", 788, 0),
            Unsigned("mSelectedListBoxBlue", 792, 255),
            Int("mStartCurrentSelection", 796, 1),
            Unsigned("mFocusedLineRed", 800, 255),
            Unsigned("mFocusedLineGreen", 804, 255),
            Unsigned("mFocusedLineBlue", 808, 0),
            Int("mStartRange", 812, 0),
            Int("mEndRange", 816, 10),
            Int("mCurrentRange", 820, 5),
            Int("mPageSize", 824, 3),
            Int("mStringTableID", 828, 0),
            Int("mBlinkRate", 832, 500),
            Bool("mIsVisible", 848, true),
            Bool("mStartChecked", 849, type == 2),
            Bool("mPressedHasAlpha", 853, faces),
            Bool("mNormalHasAlpha", 854, faces),
            Bool("mLoopMovie", 858, false)};
}

// A row of the control test form: the control of `type` in slot `slot`.
Row TestFormControl(uint32_t slot, unsigned long type)
{
    const uint32_t rows = (kTestFormSlots + kTestFormColumns - 1) / kTestFormColumns;
    return GridControl(kControlTestForm, slot, type, kTestFormFirstID + static_cast<long>(slot),
                       slot, kTestFormColumns, rows);
}

// The control types of the screens' rows.
constexpr unsigned long kButtonType = 1;
constexpr unsigned long kCheckBoxType = 2;
// The screens' combo boxes offer fixed choices: the read-only style, which a click anywhere on
// the box opens (the editing style opens only by its drop button and types into its box).
constexpr unsigned long kComboBoxType = 4;
constexpr unsigned long kEditBoxType = 5;
constexpr unsigned long kStatusBarType = 13;
constexpr unsigned long kLabelType = 15;
// The game's ping indicator of a player's row.
constexpr unsigned long kPingType = 1017;

// One control of a screen: its form, its slot (also its id) and its type.
struct ScreenControl
{
    long mForm;
    uint32_t mSlot;
    unsigned long mType;
};

// The controls of the single-player screen, the loading screen and the game-setup screen, in
// row order. The single-player screen's buttons are its first two rows.
std::vector<ScreenControl> ScreenControls()
{
    std::vector<ScreenControl> controls = {{kSinglePlayerForm, 1, kButtonType},
                                           {kSinglePlayerForm, 2, kButtonType},
                                           {kSinglePlayerForm, 8, kEditBoxType}};
    for (const uint32_t slot : {0u, 1u, 3u})
        controls.push_back({kLoadingForm, slot, kLabelType});
    controls.push_back({kLoadingForm, 2, kStatusBarType});
    for (uint32_t row = 0; row < 8; ++row) {
        controls.push_back({kLoadingForm, 4 + row, kLabelType});
        controls.push_back({kLoadingForm, 20 + row, kStatusBarType});
    }
    // Form 26: the per-slot columns (first control, type), then the screen's own controls.
    const std::pair<uint32_t, unsigned long> columns[] = {
        {12, kCheckBoxType}, {30, kComboBoxType}, {46, kLabelType},    {62, kComboBoxType},
        {78, kButtonType},   {94, kLabelType},    {110, kButtonType},  {126, kComboBoxType},
        {142, kLabelType},   {158, kPingType},    {233, kCheckBoxType}};
    for (const auto& column : columns) {
        for (uint32_t s = 0; s < 16; ++s)
            controls.push_back({kSetupForm, column.first + s, column.second});
    }
    for (uint32_t s = 1; s < 16; ++s)
        controls.push_back({kSetupForm, 256 + s, kLabelType});
    for (const uint32_t slot : {175u, 177u, 179u, 181u, 183u, 185u, 187u, 189u, 205u, 207u, 209u})
        controls.push_back({kSetupForm, slot, kComboBoxType});
    for (uint32_t slot = 194; slot <= 201; ++slot)
        controls.push_back({kSetupForm, slot, kLabelType});
    for (uint32_t slot = 221; slot <= 223; ++slot)
        controls.push_back({kSetupForm, slot, kLabelType});
    for (uint32_t slot = 214; slot <= 220; ++slot) {
        controls.push_back({kSetupForm, slot, kCheckBoxType});
        controls.push_back({kSetupForm, slot + 12, kCheckBoxType});
        controls.push_back({kSetupForm, slot + 35, kLabelType});
    }
    for (const uint32_t slot : {1u, 6u, 8u, 28u, 29u, 176u, 178u})
        controls.push_back({kSetupForm, slot, kLabelType});
    controls.push_back({kSetupForm, 9, kEditBoxType});
    for (const uint32_t slot : {10u, 11u, 273u})
        controls.push_back({kSetupForm, slot, kButtonType});
    return controls;
}

Row ScreenControlRow(const ScreenControl& control)
{
    // Form 26's slots (and those of the side screens of many slots) lie on a grid of 16 by 18
    // cells, the other screens' on 8 by 5.
    bool setup = control.mForm == kSetupForm;
    for (const VHSideScreenForms::Form& form : VHSideScreenForms::Forms())
        setup = setup || (form.mID == control.mForm && form.mSlots > 40);
    Row row =
        GridControl(control.mForm, control.mSlot, control.mType, static_cast<long>(control.mSlot),
                    control.mSlot, setup ? 16 : 8, setup ? 18 : 5);
    // The loading screen's bars count load percentages from an empty bar.
    if (control.mForm == kLoadingForm && control.mType == kStatusBarType) {
        for (Cell& cell : row) {
            if (cell.mColumn == "mEndRange")
                cell.mValue = "100";
            else if (cell.mColumn == "mCurrentRange")
                cell.mValue = "0";
        }
    }
    return row;
}

// A combo box's row holds its box at its top and, below it, the room its open list may take
// (the list shows as many of its lines as fit there and scrolls beyond them): a row placed by
// fractions of its form's height reaches 0.3 of that height further down than its box, about
// eight lines of the list.
void WithComboListRoom(Row& row)
{
    bool combo = false;
    bool fraction = false;
    for (const Cell& cell : row) {
        if (cell.mColumn == "mControlType")
            combo = cell.mValue == "3" || cell.mValue == "4" || cell.mValue == "32";
        else if (cell.mColumn == "mBottomOffsetType")
            fraction = cell.mValue == "4";
    }
    if (!combo || !fraction)
        return;
    for (Cell& cell : row) {
        if (cell.mColumn != "mBottomOffset")
            continue;
        char text[32];
        std::snprintf(text, sizeof text, "%.4f", std::strtod(cell.mValue.c_str(), nullptr) + 0.3);
        cell.mValue = text;
    }
}

// `row` with the columns of the test form's rows, in their order; the columns it lacks hold zero.
Row WithTestFormColumns(const Row& row)
{
    Row complete;
    for (const Cell& column : TestFormControl(0, 0)) {
        Cell cell = column;
        cell.mValue = cell.mKind == 't'   ? ""
                      : cell.mKind == 'f' ? "0.0"
                      : cell.mKind == 'b' ? "false"
                                          : "0";
        for (const Cell& given : row)
            if (given.mColumn == column.mColumn)
                cell = given;
        complete.push_back(cell);
    }
    return complete;
}

// The game screen's map view controls: hidden, they take the pointer's presses in the game view
// (the form hands them over), wherever their rows place them.
std::vector<Row> GameScreenControls()
{
    constexpr unsigned long kSelectUnitsType = 1007;
    constexpr unsigned long kCommandUnitsType = 1008;
    std::vector<Row> rows;
    for (const auto& [slot, type] :
         {std::pair<uint32_t, unsigned long>{28, kSelectUnitsType}, {29, kCommandUnitsType}}) {
        Row row = GridControl(kGameScreenForm, slot, type, static_cast<long>(slot), slot, 8, 5);
        for (Cell& cell : row)
            if (cell.mColumn == "mIsVisible")
                cell.mValue = "false";
        rows.push_back(row);
    }
    // The mini-map in the view's lower right cell.
    constexpr unsigned long kMiniMapType = 1001;
    rows.push_back(GridControl(kGameScreenForm, 207, kMiniMapType, 207, 39, 8, 5));
    // The unit panel's controls, hidden until the panel fills them unless `shown`; a row with
    // faces takes them from `normal` and `pressed` (whole pictures of width x height, with alpha).
    struct Faces
    {
        std::string mNormal;
        std::string mPressed;
        uint32_t mWidth = 0;
        uint32_t mHeight = 0;
    };
    const auto placed = [&rows](uint32_t slot, unsigned long type, const PanelCell& cell,
                                bool shown = false, const Faces& faces = Faces{}) {
        Row row = GridControl(kGameScreenForm, slot, type, static_cast<long>(slot), 0, 1, 1);
        if (!faces.mNormal.empty()) {
            const std::string right = std::to_string(faces.mWidth - 1);
            const std::string bottom = std::to_string(faces.mHeight - 1);
            for (Cell& c : row) {
                if (c.mColumn == "mNormalFileName")
                    c.mValue = faces.mNormal;
                else if (c.mColumn == "mPressedFileName")
                    c.mValue = faces.mPressed;
                else if (c.mColumn == "mNormalRight" || c.mColumn == "mPressedRight")
                    c.mValue = right;
                else if (c.mColumn == "mNormalBottom" || c.mColumn == "mPressedBottom")
                    c.mValue = bottom;
                else if (c.mColumn == "mNormalHasAlpha" || c.mColumn == "mPressedHasAlpha")
                    c.mValue = "true";
            }
        }
        const auto edge = [](double value, int nudge) {
            char text[32];
            std::snprintf(text, sizeof text, "%.4f", value + nudge * 0.002);
            return std::string(text);
        };
        for (Cell& c : row) {
            if (c.mColumn == "mIsVisible")
                c.mValue = shown ? "true" : "false";
            else if (c.mColumn == "mLeftOffset")
                c.mValue = edge(cell.mLeft, 1);
            else if (c.mColumn == "mRightOffset")
                c.mValue = edge(cell.mRight, -1);
            else if (c.mColumn == "mTopOffset")
                c.mValue = edge(cell.mTop, 1);
            else if (c.mColumn == "mBottomOffset")
                c.mValue = edge(cell.mBottom, -1);
        }
        rows.push_back(row);
    };
    // The command and production buttons' faces are frames, so that their records' icons,
    // drawn first, show through.
    const Faces panel{"textures\\panelbutton_up", "textures\\panelbutton_down", kPanelFaceSize,
                      kPanelFaceSize};
    for (uint32_t k = 0; k < kPanelCommands; ++k)
        placed(kPanelFirstCommand + k, kPanelButtonType, CommandCell(k), false, panel);
    for (uint32_t k = 0; k < kPanelProductions; ++k)
        placed(kPanelFirstProduction + k, kPanelButtonType, ProductionCell(k), false, panel);
    // The status box of the one unit the panel shows, above the command buttons: its name and
    // owner, the hit-point bar and the second bar, the attribute buttons and under each its
    // value.
    constexpr unsigned long kAttributeType = 1005;
    constexpr unsigned long kUnitBarType = 1006;
    placed(kStatusName, kLabelType, StatusCell(0, 0, 1));
    placed(kStatusOwner, kLabelType, StatusCell(0, 1, 1));
    placed(kStatusHitPointBar, kUnitBarType, StatusCell(0, 2, 1));
    placed(kStatusHitPointBar + 1, kUnitBarType, StatusCell(0, 3, 1));
    // The attributes fill a grid of two lines, each button followed by its value ("80+10" and
    // the like), in the small font, so that the value has the room of its text.
    for (uint32_t k = 0; k < kStatusSlots; ++k) {
        placed(kStatusFirstAttribute + k, kAttributeType, StatusAttributeCell(k, false));
        placed(kStatusFirstValue + k, kLabelType, StatusAttributeCell(k, true));
        for (Cell& c : rows.back()) {
            if (c.mColumn == "mFontTableIndex")
                c.mValue = std::to_string(kStatusValueFont);
            else if (c.mColumn == "mStringTableBegin" || c.mColumn == "mStringTableEnd")
                c.mValue = "0";
        }
    }
    constexpr unsigned long kPortraitType = 1009;
    constexpr unsigned long kIconBarType = 1014;
    constexpr unsigned long kSavedGroupType = 1015;
    placed(kPortrait, kPortraitType, PortraitCell());
    // The box's control 41 and its further upgrade buttons lie in the portrait's cell, never
    // shown by the box.
    for (uint32_t k = 0; k < kExtraUpgrades; ++k)
        placed(kFirstExtraUpgrade + k, kAttributeType, PortraitCell());
    placed(kStatusHidden, kLabelType, PortraitCell());
    // The status line along the top of the game view: the local player's five resources, its
    // population and the game's clock, each a label the status refresh writes.
    // They start without a text (no string id): the refresh writes their numbers.
    for (uint32_t k = 0; k < kStatusLineLabels; ++k) {
        placed(kStatusLineSlots[k], kLabelType, StatusLineCell(k), true);
        for (Cell& c : rows.back())
            if (c.mColumn == "mStringTableBegin" || c.mColumn == "mStringTableEnd")
                c.mValue = "0";
    }
    const Faces group{"textures\\groupbutton_up", "textures\\groupbutton_down", kGroupFaceWidth,
                      kGroupFaceHeight};
    for (uint32_t k = 0; k < kSavedGroups; ++k)
        placed(kFirstSavedGroup + k, kSavedGroupType, SavedGroupCell(k), true, group);
    placed(kIconBar, kIconBarType, IconBarCell(), true,
           {"textures\\iconslot", "", kIconSlotWidth, kIconSlotHeight});
    return rows;
}

// The main screen's buttons and labels, in a column of the screen's lower half.
std::vector<Row> MainScreenControls()
{
    std::vector<Row> rows;
    for (const auto& [slot, type, cell] :
         {std::tuple<uint32_t, unsigned long, uint32_t>{0, kButtonType, 35},
          {1, kButtonType, 27},
          {5, kLabelType, 33},
          {8, kLabelType, 39}})
        rows.push_back(
            GridControl(kMainScreenForm, slot, type, static_cast<long>(slot), cell, 8, 5));
    return rows;
}

// A control row placed by its edges in fractions of its form, of its group; its edit boxes and
// lists start empty (their screens fill them).
Row EdgeControl(long form, uint32_t slot, unsigned long type, long id, double left, double top,
                double right, double bottom, unsigned long group)
{
    Row row = GridControl(form, slot, type, id, 0, 1, 1);
    PlaceByEdges(row, {left, top, right, bottom}, 4);
    const bool empty = type != kButtonType && type != kLabelType;
    for (Cell& cell : row) {
        if (cell.mColumn == "mGroup")
            cell.mValue = std::to_string(group);
        else if (empty &&
                 (cell.mColumn == "mStringTableBegin" || cell.mColumn == "mStringTableEnd"))
            cell.mValue = "0";
    }
    return row;
}

// The civilization builder's forms' controls, each placed by its edges.
std::vector<Row> BuilderControls()
{
    std::vector<Row> rows;
    for (const VHBuilderForms::Control& control : VHBuilderForms::Controls())
        rows.push_back(EdgeControl(control.mForm, control.mSlot, control.mType, control.mID,
                                   control.mLeft, control.mTop, control.mRight, control.mBottom,
                                   0));
    return rows;
}

// The campaign editor's controls, each placed by its edges in its group, ids as slots.
std::vector<Row> CampaignEditorControls()
{
    std::vector<Row> rows;
    for (const VHCampaignEditorForms::Control& control : VHCampaignEditorForms::Controls())
        rows.push_back(EdgeControl(VHCampaignEditorForms::kEditorForm, control.mSlot, control.mType,
                                   static_cast<long>(control.mSlot), control.mLeft, control.mTop,
                                   control.mRight, control.mBottom, control.mGroup));
    return rows;
}

// The game screen's tabs, side by side in a row under the status line that ends at the view's
// right edge (wide enough for their texts), each with its screen's text: 31237 "Summary" (the
// statistics panel), 29455 "Diplomacy", 20524 "Civilization", 30406 "Chat" and 20546 "Options".
std::vector<Row> GameScreenTabs()
{
    constexpr long kTexts[kGameScreenTabs] = {31237, 29455, 20524, 30406, 20546};
    constexpr double kTabsLeft = 0.4;
    constexpr double kTabsBottom = 0.125;
    const double width = (1.0 - kTabsLeft) / kGameScreenTabs;
    std::vector<Row> rows;
    for (uint32_t k = 0; k < kGameScreenTabs; ++k) {
        const double left = kTabsLeft + width * k;
        Row row = EdgeControl(kGameScreenForm, kGameScreenTabSlots[k], kButtonType,
                              static_cast<long>(kGameScreenTabSlots[k]), left + 0.002,
                              kStatusLineBottom, left + width - 0.002, kTabsBottom, 0);
        for (Cell& cell : row)
            if (cell.mColumn == "mStringTableBegin" || cell.mColumn == "mStringTableEnd" ||
                cell.mColumn == "mStringTableID")
                cell.mValue = std::to_string(kTexts[k]);
        rows.push_back(row);
    }
    return rows;
}

Table Controls()
{
    Table table{"dbuicontrols", 860, {}};
    for (uint32_t row = 0; row < kTestFormFirstRow; ++row)
        table.mRows.push_back(WithTestFormColumns(Control(row)));
    for (uint32_t slot = 0; slot < kTestFormSlots; ++slot)
        table.mRows.push_back(
            TestFormControl(slot, slot + 1 < kTestFormSlots ? slot : kGameControlType));
    for (const ScreenControl& control : ScreenControls())
        table.mRows.push_back(ScreenControlRow(control));
    for (const VHSideScreenForms::Control& control : VHSideScreenForms::Controls()) {
        Row row = control.mCell == VHSideScreenForms::kSlotCell
                      ? ScreenControlRow({control.mForm, control.mSlot, control.mType})
                      : GridControl(control.mForm, control.mSlot, control.mType,
                                    static_cast<long>(control.mSlot), control.mCell, 16, 18);
        for (Cell& cell : row) {
            if (cell.mColumn == "mGroup")
                cell.mValue = std::to_string(control.mGroup);
            else if (cell.mColumn == "mNormalFileName" && !control.mFace.empty())
                cell.mValue = control.mFace;
            else if (cell.mColumn == "label" && !control.mLabel.empty())
                cell.mValue = control.mLabel;
        }
        // The side screens' edit boxes start empty (a name or a chat line is the player's).
        for (Cell& cell : row)
            if (control.mType == 8 &&
                (cell.mColumn == "mStringTableBegin" || cell.mColumn == "mStringTableEnd"))
                cell.mValue = "0";
        table.mRows.push_back(row);
    }
    for (const Row& row : GameScreenControls())
        table.mRows.push_back(row);
    for (const Row& row : MainScreenControls())
        table.mRows.push_back(row);
    for (const Row& row : BuilderControls())
        table.mRows.push_back(row);
    for (const Row& row : CampaignEditorControls())
        table.mRows.push_back(row);
    for (const Row& row : GameScreenTabs())
        table.mRows.push_back(row);
    // The main menu's roads; their edit boxes start empty (the screens fill them).
    for (const VHMenuRoadForms::Control& control : VHMenuRoadForms::Controls()) {
        Row row = GridControl(control.mForm, control.mSlot, control.mType,
                              static_cast<long>(control.mSlot), 0, 1, 1);
        for (Cell& cell : row)
            if (control.mType != kButtonType && control.mType != kLabelType &&
                (cell.mColumn == "mStringTableBegin" || cell.mColumn == "mStringTableEnd"))
                cell.mValue = "0";
        table.mRows.push_back(row);
    }
    // The texts that the player reads on the screens' controls, in places that fit them.
    for (Row& row : table.mRows) {
        VHControlTexts::Apply(row);
        WithComboListRoom(row);
    }
    if (table.mRows.size() != kControlRows) {
        std::fprintf(stderr, "vhdataroot: %zu control rows, not %u\n", table.mRows.size(),
                     static_cast<unsigned>(kControlRows));
        std::abort();
    }
    return table;
}

Row Event(const std::string& label, long id, unsigned long owner, unsigned long type)
{
    return {Text("label", 0, label), Int("mEventID", 104, id), Unsigned("mOwnerID", 108, owner),
            Unsigned("mEventType", 112, type)};
}

// The row of the side screens' control of a form and slot in the controls table.
unsigned long SideScreenRow(long form, uint32_t slot)
{
    const std::vector<VHSideScreenForms::Control> controls = VHSideScreenForms::Controls();
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i].mForm == form && controls[i].mSlot == slot)
            return kScreenFirstRow + kScreenRows + static_cast<unsigned long>(i);
    std::fprintf(stderr, "vhdataroot: no control in slot %u of form %ld\n",
                 static_cast<unsigned>(slot), form);
    std::abort();
}

// The row of the campaign editor's control of a slot in the controls table.
unsigned long CampaignEditorRow(uint32_t slot)
{
    const std::vector<VHCampaignEditorForms::Control> controls = VHCampaignEditorForms::Controls();
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i].mSlot == slot)
            return kCampaignEditorFirstRow + static_cast<unsigned long>(i);
    std::fprintf(stderr, "vhdataroot: no campaign editor control in slot %u\n",
                 static_cast<unsigned>(slot));
    std::abort();
}

// The row of the builder's control of a form and slot in the controls table.
unsigned long BuilderRow(long form, uint32_t slot)
{
    const std::vector<VHBuilderForms::Control> controls = VHBuilderForms::Controls();
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i].mForm == form && controls[i].mSlot == slot)
            return kBuilderFirstRow + static_cast<unsigned long>(i);
    std::fprintf(stderr, "vhdataroot: no builder control in slot %u of form %ld\n",
                 static_cast<unsigned>(slot), form);
    std::abort();
}

Table ControlEvents()
{
    // The second names the unused control row 0; the fourth is unused itself; the fifth is the
    // click of the control test form's button (slot 1), handler 103 (a stand-in that changes
    // nothing, so the form stays open for the commands that follow the click).
    Table table{"dbuicontrolevents",
                116,
                {Event("ok clicked", 5, 2, 1008), Event("dead control", 6, 0, 1008),
                 Event("slider moved", 7, 18, 1000), Event("unused", -1, 3, 1008),
                 Event("test button clicked", 103, kTestFormFirstRow + 1, 1008),
                 // The single-player screen's Random Map (40) and Main Menu (39) buttons.
                 Event("random map clicked", 40, kScreenFirstRow, 1008),
                 Event("main menu clicked", 39, kScreenFirstRow + 1, 1008),
                 // The main screen's Exit Game (31) and Single Player (28) buttons.
                 Event("exit game clicked", 31, kMainScreenFirstRow, 1008),
                 Event("single player clicked", 28, kMainScreenFirstRow + 1, 1008)}};
    for (const VHSideScreenForms::ControlEvent& event : VHSideScreenForms::ControlEvents())
        table.mRows.push_back(Event(
            "side screen " + std::to_string(event.mForm) + " button " + std::to_string(event.mSlot),
            event.mEventID, SideScreenRow(event.mForm, event.mSlot), event.mTrigger));
    for (const VHBuilderForms::ControlEvent& event : VHBuilderForms::ControlEvents())
        table.mRows.push_back(Event("builder form " + std::to_string(event.mForm) + " control " +
                                        std::to_string(event.mSlot),
                                    event.mEventID, BuilderRow(event.mForm, event.mSlot),
                                    event.mTrigger));
    for (const VHCampaignEditorForms::ControlEvent& event : VHCampaignEditorForms::ControlEvents())
        table.mRows.push_back(Event("campaign editor control " + std::to_string(event.mSlot),
                                    event.mEventID, CampaignEditorRow(event.mSlot),
                                    event.mTrigger));
    for (uint32_t k = 0; k < kGameScreenTabs; ++k)
        table.mRows.push_back(Event("game screen tab " + std::to_string(k + 1),
                                    kGameScreenFirstTabEvent + static_cast<long>(k),
                                    kGameScreenTabsFirstRow + k, 1008));
    // The scenario list's Cancel goes back to the screen below, as the menus' Back does.
    table.mRows.push_back(Event("scenario list cancel clicked", 188, SideScreenRow(20, 2), 1008));
    const std::vector<VHMenuRoadForms::Control> roads = VHMenuRoadForms::Controls();
    for (const VHMenuRoadForms::ControlEvent& event : VHMenuRoadForms::ControlEvents()) {
        unsigned long owner = 0;
        for (size_t i = 0; i < roads.size(); ++i)
            if (roads[i].mForm == event.mForm && roads[i].mSlot == event.mSlot)
                owner = kMenuRoadsFirstRow + static_cast<unsigned long>(i);
        table.mRows.push_back(Event("menu road " + std::to_string(event.mForm) + " button " +
                                        std::to_string(event.mSlot),
                                    event.mEventID, owner, event.mTrigger));
    }
    return table;
}

Table FormEvents()
{
    Table table{"dbuiformevents",
                116,
                {Event("menu opens", 20, kMenuForm, 0), Event("dialog closes", 21, kDialogForm, 1),
                 Event("loading opens", 9, kLoadingForm, 0)}};
    for (const VHSideScreenForms::FormEvent& event : VHSideScreenForms::FormEvents())
        table.mRows.push_back(Event("side screen " + std::to_string(event.mForm) +
                                        (event.mWhen == 0 ? " opens" : " closes"),
                                    event.mEventType, static_cast<unsigned long>(event.mForm),
                                    event.mWhen));
    for (const VHCampaignEditorForms::FormEvent& event : VHCampaignEditorForms::FormEvents())
        table.mRows.push_back(
            Event(event.mWhen == 0 ? "campaign editor opens" : "campaign editor closes",
                  event.mEventType, static_cast<unsigned long>(event.mForm), event.mWhen));
    // The main screen's open event (form-event type 1), which starts the command line's games.
    table.mRows.push_back(Event("main screen opens", 1, kMainScreenForm, 0));
    return table;
}

Row HotKey(long id, const std::string& label, unsigned long first, unsigned long second,
           unsigned long third, unsigned long key)
{
    return {Int("mID", 4, id),
            Text("label", 8, label),
            Unsigned("mModifiers[0]", 108, first),
            Unsigned("mModifiers[1]", 112, second),
            Unsigned("mModifiers[2]", 116, third),
            Unsigned("mKey", 120, key)};
}

Table HotKeys()
{
    return {"dbuihotkey",
            124,
            {HotKey(1, "save", 29, kNoModifier, kNoModifier, 31),
             HotKey(2, "pause", kNoModifier, kNoModifier, kNoModifier, 25),
             HotKey(-1, "unused", kNoModifier, kNoModifier, kNoModifier, 1),
             HotKey(3, "quit", 56, 29, kNoModifier, 16)}};
}

std::string DbFile(const Table& table, const char* extension)
{
    return "db/" + table.mName + extension;
}

} // namespace

PanelCell CommandCell(uint32_t index)
{
    const double width = kPanelCommandsRight / kPanelCommandColumns;
    const double height = (kPanelBottom - kPanelTop) / kPanelCommandRows;
    const double left = width * (index % kPanelCommandColumns);
    const double top = kPanelTop + height * (index / kPanelCommandColumns);
    return {left, top, left + width, top + height};
}

PanelCell StatusCell(uint32_t column, uint32_t line, uint32_t columns)
{
    const double width = (kStatusRight - kStatusLeft) / columns;
    const double height = (kStatusBottom - kStatusTop) / kStatusLines;
    const double left = kStatusLeft + width * column;
    const double top = kStatusTop + height * line;
    return {left, top, left + width, top + height};
}

PanelCell StatusAttributeCell(uint32_t slot, bool value)
{
    const double width = (kStatusRight - kStatusLeft) / kStatusAttributeColumns;
    const double height = (kStatusBottom - kStatusTop) / kStatusLines;
    // The button is square on a 4:3 screen: its width is the line's height across.
    const double button = height * 3.0 / 4.0;
    const double left = kStatusLeft + width * (slot % kStatusAttributeColumns);
    const double top = kStatusTop + height * (4 + slot / kStatusAttributeColumns);
    if (value)
        return {left + button, top, left + width, top + height};
    return {left, top, left + button, top + height};
}

PanelCell StatusLineCell(uint32_t index)
{
    const double width = (kStatusLineRight - kStatusLineLeft) / kStatusLineLabels;
    const double left = kStatusLineLeft + width * index;
    return {left, kStatusLineTop, left + width, kStatusLineBottom};
}

PanelCell PortraitCell()
{
    return {kPortraitLeft, kStatusTop, kPortraitRight, kGroupsTop};
}

PanelCell SavedGroupCell(uint32_t group)
{
    const double width = (kGroupsRight - kGroupsLeft) / kSavedGroups;
    const double left = kGroupsLeft + width * group;
    return {left, kGroupsTop, left + width, kIconBarTop};
}

PanelCell IconBarCell()
{
    return {kGroupsLeft, kIconBarTop, kGroupsRight, kPanelTop};
}

PanelCell ProductionCell(uint32_t index)
{
    const double width = (kPanelProductionRight - kPanelProductionLeft) / kPanelProductionColumns;
    const double height = (kPanelBottom - kPanelTop) / kPanelProductionRows;
    const double left = kPanelProductionLeft + width * (index % kPanelProductionColumns);
    const double top = kPanelTop + height * (index / kPanelProductionColumns);
    return {left, top, left + width, top + height};
}

std::vector<Table> InterfaceTables()
{
    return {Fonts(), Forms(), Backgrounds(), Controls(), ControlEvents(), FormEvents(), HotKeys()};
}

std::string TextForm(const Table& table)
{
    std::string text = "# synthetic table\n#vhdata " + table.mName + "\n#format 2\n\n";
    const Row& first = table.mRows.front();
    for (size_t i = 0; i < first.size(); ++i)
        text += (i == 0 ? "" : ",") + first[i].mColumn;
    text += "\n";
    for (const Row& row : table.mRows) {
        for (size_t i = 0; i < row.size(); ++i)
            text += (i == 0 ? "" : ",") + row[i].mValue;
        text += "\n";
    }
    return text;
}

std::string BinaryImage(const Table& table)
{
    std::vector<uint8_t> image;
    VHDbTest::Append32(image, static_cast<uint32_t>(table.mRows.size()));
    for (const Row& row : table.mRows) {
        std::vector<VHDbTest::Put> puts;
        for (const Cell& cell : row) {
            switch (cell.mKind) {
            case 't': puts.push_back(VHDbTest::Txt(cell.mOffset, cell.mValue)); break;
            case 'i':
                puts.push_back(
                    VHDbTest::I32(cell.mOffset, static_cast<int32_t>(std::stol(cell.mValue))));
                break;
            case 'u':
                puts.push_back(
                    VHDbTest::U32(cell.mOffset, static_cast<uint32_t>(std::stoul(cell.mValue))));
                break;
            case 'f': puts.push_back(VHDbTest::F32(cell.mOffset, std::stof(cell.mValue))); break;
            default:
                puts.push_back(VHDbTest::U8(cell.mOffset, cell.mValue == "true" ? 1 : 0));
                break;
            }
        }
        VHDbTest::Append(image, VHDbTest::Record(table.mRecordSize, puts));
    }
    return std::string(image.begin(), image.end());
}

void WriteInterfaceTables(const VHDbDataRoot::Folder& root)
{
    for (const Table& table : InterfaceTables())
        root.Write("Data/" + DbFile(table, ".csv"), TextForm(table));
    for (const auto& [name, bytes] : InterfaceTextures())
        root.Write("Data/" + name, bytes);
}

void WriteInterfaceImages(const VHDbDataRoot::Folder& root)
{
    for (const Table& table : InterfaceTables()) {
        root.Remove("Data/" + DbFile(table, ".csv"));
        root.Write("Data/" + DbFile(table, ".dat"), BinaryImage(table));
    }
    for (const auto& [name, bytes] : InterfaceTextures())
        root.Write("Data/" + name, bytes);
}

void WriteMapPicture(const VHDbDataRoot::Folder& root)
{
    root.Write("Data/textures/map_picture.tga", MapPicture());
}

void WriteFileListFolders(const VHDbDataRoot::Folder& root)
{
    root.Write("Saves/a.sav", "first a");
    root.Write("Saves/b.SAV", "b");
    root.Write("Saves/c.txt", "c");
    root.Write("Saves/old.sav/x.sav", "x");
    root.Write("Saves2/a.sav", "second a");
}

} // namespace VHInterfaceRoot
