/*
 * Adds the Mods tab and the page's controls to two interface tables, as one step that either
 * succeeds whole or is undone. VHModSettingsAddControls fetches the tables and hands them to
 * AddControls, which first only reads and checks, then settles the places in sLayout, and then
 * writes. AddPageControl reads sLayout for every row it adds, so the layout has to be settled
 * before the first row. Each added row's serial is kept for the undo, and afterwards FormPlace
 * translates page places into form places from the same sLayout.
 */
#include "VHModPageLayout.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "VHModDatabase.h"
#include "VHModManager.h"
#include "VHModTable.h"

namespace {

// Shared by the adding code, which fills it, and by the callers of VHModGetPageLayout. An
// mTabPlace of -1 marks the page as absent, whatever the other two fields hold.
VHModPageLayout sLayout;

const char kFormName[] = "Game Settings Screen";
// The screen's three tabs, and the rows the page's controls are copied from (the combo box's
// name as the screen spells it).
const char* const kTabRows[] = {"GS Video Tab", "GS Audio Tab", "GS Interface Tab"};
// All of these are looked up before anything is written, so a missing one leaves the tables
// untouched. The first also supplies the form id in AddControls.
const char* const kModels[] = {"GS Video Settings Title",
                               "GS Music Volume Label",
                               "GS Autosave Freq. Number Label",
                               "GS Best Performance Label1",
                               "GS Can't Change Res in Game Warning",
                               "GS Ambient Sounds Check Box",
                               "GS Sound Volume Test Button",
                               "GS Music Volume Slider",
                               "GS Adaptor Seletion Combo Box",
                               "GS Screen Res List Box"};
// The UI toolkit's scroll bar.
constexpr double kScrollBarType = 19;

// One control to add: the page place, the row copied, the new name, left, right, top, height.
struct PageControl
{
    // A page place, not yet the form's: AddPageControl moves it by the layout's offset.
    long mPlace;
    const char* mModel;
    std::string mName;
    float mLeft;
    float mRight;
    float mTop;
    float mHeight;
};

std::string Quoted(const std::string& name)
{
    return "\"" + name + "\"";
}

long FindRow(const VHModTable& table, const std::string& name, std::string& error)
{
    const long row = table.FindRow(name);
    if (row < 0)
        error = "the screen has no control " + Quoted(name);
    return row;
}

bool AddPageControl(VHModTable& controls, const PageControl& control, std::vector<uint64_t>& added,
                    std::string& error)
{
    const long model = FindRow(controls, control.mModel, error);
    if (model < 0)
        return false;
    const size_t row = controls.AddRow(static_cast<size_t>(model), -1);
    // Noted before any field is set, so that a row whose fields are refused halfway is taken back
    // as well.
    added.push_back(controls.mRows[row].mSerial);
    const bool tab = control.mPlace == kVHModPageTab;
    const double place =
        tab ? static_cast<double>(sLayout.mTabPlace)
            : static_cast<double>(control.mPlace) + static_cast<double>(sLayout.mPlaceOffset);
    // The table holds the bottom edge and not the height: top 0.155 with height 0.76 gives 0.915.
    const double bottom = static_cast<double>(control.mTop) + static_cast<double>(control.mHeight);
    // Stops at the first refusal, with `error` set by it. The id is built from the page place and
    // so stays the same when the offset moves the control: place 110 always has the id 0x7E6E. The
    // tab goes into group 0, the page's other controls into the page's own group.
    return VHModSetField(controls, row, "label", VHModValue::Text(control.mName), error) &&
           VHModSetNumber(controls, row, "mID",
                          static_cast<double>(kVHModPageFirstID + control.mPlace), error) &&
           VHModSetNumber(controls, row, "mFormIndex", place, error) &&
           VHModSetNumber(controls, row, "mGroup",
                          tab ? 0.0 : static_cast<double>(sLayout.mPageGroup), error) &&
           VHModSetNumber(controls, row, "mStartChecked", 0, error) &&
           VHModSetNumber(controls, row, "mIsVisible", 1, error) &&
           VHModSetNumber(controls, row, "mStringTableID", 0, error) &&
           VHModSetNumber(controls, row, "mLeftOffset", control.mLeft, error) &&
           VHModSetNumber(controls, row, "mRightOffset", control.mRight, error) &&
           VHModSetNumber(controls, row, "mTopOffset", control.mTop, error) &&
           VHModSetNumber(controls, row, "mBottomOffset", bottom, error);
}

// The up and down buttons' arrows on the interface texture.
bool SetArrowArt(VHModTable& controls, const std::string& name, const long (&normal)[4],
                 const long (&pressed)[4], std::string& error)
{
    const long row = controls.FindRow(name);
    if (row < 0)
        return false;
    const size_t at = static_cast<size_t>(row);
    if (!VHModSetNumber(controls, at, "mStringTableBegin", 0, error) ||
        !VHModSetNumber(controls, at, "mBorderThickness", 0, error))
        return false;
    const char* const states[] = {"Normal", "Pressed", "Focused"};
    const char* const sides[] = {"Left", "Top", "Right", "Bottom"};
    for (const char* const state : states) {
        // Field names are put together from state and part, such as "mPressedFileName" or
        // "mNormalLeft".
        const std::string prefix = std::string("m") + state;
        // The focused state shares the normal picture; only the pressed one differs. Both
        // rectangles are in the order of `sides`: left, top, right, bottom.
        const long(&rectangle)[4] = std::string(state) == "Pressed" ? pressed : normal;
        if (!VHModSetField(controls, at, prefix + "FileName",
                           VHModValue::Text("textures\\UIControls"), error) ||
            !VHModSetNumber(controls, at, prefix + "HasAlpha", 0, error))
            return false;
        for (size_t s = 0; s < 4; ++s)
            if (!VHModSetNumber(controls, at, prefix + sides[s], static_cast<double>(rectangle[s]),
                                error))
                return false;
    }
    return true;
}

std::vector<PageControl> PageControls(float tabTop, float tabHeight)
{
    // The place numbers must agree with the kVHModPage constants of the header, by which
    // AddControls picks out the buttons and the scroll bar. The tab's left edge 0.638 is 0.224 + 3
    // * 0.138, the slot after the three narrowed tabs, and its top and height are passed in to
    // line up with them.
    std::vector<PageControl> list = {
        {4, "GS Interface Tab", "GS Mods Tab", 0.638f, 0.776f, tabTop, tabHeight},
        {20, "GS Video Settings Title", "GS Mods Title", 0.02f, 0.98f, 0.091f, 0.045f},
        {110, "GS Screen Res List Box", "GS Mods List Box", 0.16f, 0.37f, 0.155f, 0.76f},
        {111, "GS Sound Volume Test Button", "GS Mod Up Button", 0.375f, 0.39453125f, 0.155f,
         0.026041666f},
        {112, "GS Sound Volume Test Button", "GS Mod Down Button", 0.375f, 0.39453125f, 0.18504167f,
         0.026041666f},
        {113, "GS Ambient Sounds Check Box", "GS Mod Enabled Check Box", 0.375f, 0.403f,
         0.21508333f, 0.025f},
        {30, "GS Music Volume Label", "GS Mod Name", 0.42f, 0.84f, 0.155f, 0.025f},
        {44, "GS Can't Change Res in Game Warning", "GS Mod Info", 0.42f, 0.84f, 0.185f, 0.065f}};
    // Twelve rows of six places fill the range exactly: the last row starts at 150 + 6 * 11 = 216
    // and ends at 221, which is kVHModPageLastPlace. Changing either number means changing that
    // constant too.
    for (long r = 0; r < 12; ++r) {
        const float base = static_cast<float>(0.27f + static_cast<double>(0.05f) * r);
        const float top3 = base + 0.003f;
        const float top2 = base + 0.002f;
        char name[64];
        // The buffer is reused for each name, so a std::string copy is returned. Names count from
        // 1 while r counts from 0.
        const auto named = [&](const char* format) {
            std::snprintf(name, sizeof name, format, r + 1);
            return std::string(name);
        };
        // The six controls of a row lie over one another: check box and heading span 0.42 to
        // 0.812, the same stretch that label, slider and number, or label and combo box, divide
        // between them.
        const long first = kVHModPageFirstRow + 6 * r;
        list.push_back({first, "GS Best Performance Label1", named("GS Mod Setting %ld Label"),
                        0.42f, 0.615f, top3, 0.025f});
        list.push_back({first + 1, "GS Music Volume Slider", named("GS Mod Setting %ld Slider"),
                        0.62f, 0.752f, top3, 0.024f});
        list.push_back({first + 2, "GS Autosave Freq. Number Label",
                        named("GS Mod Setting %ld Number"), 0.757f, 0.812f, top3, 0.025f});
        list.push_back({first + 3, "GS Ambient Sounds Check Box",
                        named("GS Mod Setting %ld Check Box"), 0.42f, 0.812f, top3, 0.025f});
        list.push_back({first + 4, "GS Adaptor Seletion Combo Box",
                        named("GS Mod Setting %ld Combo Box"), 0.62f, 0.812f, top2, 0.129f});
        list.push_back({first + 5, "GS Music Volume Label", named("GS Mod Setting %ld Heading"),
                        0.42f, 0.812f, top3, 0.025f});
    }
    // Copied from a slider; AddControls turns it into a scroll bar once the row exists.
    list.push_back(
        {114, "GS Music Volume Slider", "GS Mod Settings Scroll Bar", 0.82f, 0.84f, 0.27f, 0.59f});
    list.push_back(
        {45, "GS Can't Change Res in Game Warning", "GS Mod Help", 0.42f, 0.84f, 0.872f, 0.043f});
    return list;
}

bool IsPagePlace(long place)
{
    // Takes places before any offset. The tab's place is not among them, because it depends on
    // where the screen's own tabs are.
    if (place >= kVHModPageFirstRow && place <= kVHModPageLastPlace)
        return true;
    return std::find(std::begin(kVHModPageSingles), std::end(kVHModPageSingles), place) !=
           std::end(kVHModPageSingles);
}

bool Number(const VHModTable& table, size_t row, const char* field, double& number,
            std::string& error)
{
    VHModValue value;
    if (!VHModGetField(table, row, field, value, error))
        return false;
    // Reached only when the field could be read; on a refusal `number` keeps its old value.
    number = value.mNumber;
    return true;
}

// Steps 2 to 13 of adding; `error` set on a failure.
bool AddControls(VHModTable& controls, VHModTable& forms, std::string& error)
{
    const long form = forms.FindRow(kFormName);
    if (form < 0) {
        error = std::string("there is no form ") + Quoted(kFormName);
        return false;
    }
    const size_t formRow = static_cast<size_t>(form);
    // The old counts serve twice: to raise the counts only where they are too small, and to
    // restore them on a failure.
    double controlCount = 0;
    double groupCount = 0;
    if (!Number(forms, formRow, "mControlCount", controlCount, error) ||
        !Number(forms, formRow, "mControlGroupCount", groupCount, error))
        return false;
    size_t tabs[3] = {};
    double tabLeft[3] = {};
    double tabRight[3] = {};
    // The tabs' old edges are kept because the undo has to put them back.
    for (size_t j = 0; j < 3; ++j) {
        const long row = FindRow(controls, kTabRows[j], error);
        if (row < 0)
            return false;
        tabs[j] = static_cast<size_t>(row);
        if (!Number(controls, tabs[j], "mLeftOffset", tabLeft[j], error) ||
            !Number(controls, tabs[j], "mRightOffset", tabRight[j], error))
            return false;
    }
    for (const char* const model : kModels)
        if (FindRow(controls, model, error) < 0)
            return false;
    double formID = 0;
    if (!Number(controls, static_cast<size_t>(controls.FindRow(kModels[0])), "mFormID", formID,
                error))
        return false;
    // Collects the places already taken on this form. Rows of other forms and rows whose fields
    // cannot be read are passed over, their refusals kept out of `error`.
    std::set<long> used;
    long greatest = -1;
    for (size_t row = 0; row < controls.mRows.size(); ++row) {
        VHModValue value;
        std::string ignored;
        if (!controls.Get(row, "mFormID", 0, value, ignored) || value.mNumber != formID ||
            !controls.Get(row, "mFormIndex", 0, value, ignored))
            continue;
        const long place = static_cast<long>(value.mNumber);
        used.insert(place);
        greatest = std::max(greatest, place);
    }
    double interfacePlace = 0;
    if (!Number(controls, tabs[2], "mFormIndex", interfacePlace, error))
        return false;
    const long t = static_cast<long>(interfacePlace);
    // The new tab must come directly after the Interface tab: with that one at place 3 it needs
    // place 4. If the place is taken, the page is given up rather than put elsewhere.
    if (used.count(t + 1) != 0) {
        char text[96];
        std::snprintf(text, sizeof text,
                      "the screen's control place %ld, beside its tabs, is taken", t + 1);
        error = text;
        return false;
    }
    sLayout.mTabPlace = t + 1;
    // The tab's own new place is tested separately, as it is not in `used`.
    const bool inTheWay = std::any_of(used.begin(), used.end(), IsPagePlace) || IsPagePlace(t + 1);
    // One clash moves the whole page, keeping the distances between its places. With 130 as the
    // greatest place taken, the offset is 130 - 20 + 1 = 111, so the title, the lowest page place,
    // lands on 131 and the last control on 332.
    sLayout.mPlaceOffset = inTheWay ? std::max(greatest, t + 1) - kVHModPageTitle + 1 : 0;
    // Groups count from 0, so the old count is the first free group: with 6 groups the page takes
    // group 6 and the count rises to 7. It never takes a group below 4.
    sLayout.mPageGroup = groupCount > 4 ? static_cast<int64_t>(groupCount) : 4;
    if (sLayout.mPlaceOffset != 0)
        gModManager.Log("the Mods page: the Game Settings screen's controls take its places, so "
                        "its controls are at the places %ld and up",
                        static_cast<long>(kVHModPageTitle + sLayout.mPlaceOffset));

    // From here on every write is taken back on a failure.
    std::vector<uint64_t> added;
    // All writes sit in one lambda so that every failing return inside it leads to the same undo
    // below.
    const auto written = [&]() {
        // Places count from 0, so the form needs one more than the highest: 222 when the offset is
        // 0 and the tab lies below 221. A count that is already large enough is left alone.
        const double places = static_cast<double>(
            std::max<int64_t>(sLayout.mTabPlace, kVHModPageLastPlace + sLayout.mPlaceOffset) + 1);
        if (controlCount < places &&
            !VHModSetNumber(forms, formRow, "mControlCount", places, error))
            return false;
        const double groups = static_cast<double>(sLayout.mPageGroup + 1);
        if (groupCount < groups &&
            !VHModSetNumber(forms, formRow, "mControlGroupCount", groups, error))
            return false;
        // Each tab gets a slot 0.138 wide, less a gap of 0.001: 0.224 to 0.361, 0.362 to 0.499 and
        // 0.5 to 0.637.
        for (size_t j = 0; j < 3; ++j) {
            const double left = static_cast<double>(0.224f) + static_cast<double>(0.138f) * j;
            const double right = static_cast<double>(0.224f) +
                                 static_cast<double>(0.138f) * (j + 1) -
                                 static_cast<double>(0.001f);
            if (!VHModSetNumber(controls, tabs[j], "mLeftOffset", left, error) ||
                !VHModSetNumber(controls, tabs[j], "mRightOffset", right, error))
                return false;
        }
        double tabTop = 0;
        double tabBottom = 0;
        if (!Number(controls, tabs[2], "mTopOffset", tabTop, error) ||
            !Number(controls, tabs[2], "mBottomOffset", tabBottom, error))
            return false;
        const long kUpNormal[4] = {40, 20, 60, 40};
        const long kUpPressed[4] = {60, 20, 80, 40};
        const long kDownNormal[4] = {100, 20, 120, 40};
        const long kDownPressed[4] = {80, 20, 100, 40};
        for (const PageControl& control :
             PageControls(static_cast<float>(tabTop), static_cast<float>(tabBottom - tabTop))) {
            if (!AddPageControl(controls, control, added, error))
                return false;
            // The arrows and the scroll bar's fields are set after AddPageControl because both
            // look the new row up by its new name.
            if (control.mPlace == kVHModPageUp &&
                !SetArrowArt(controls, control.mName, kUpNormal, kUpPressed, error))
                return false;
            if (control.mPlace == kVHModPageDown &&
                !SetArrowArt(controls, control.mName, kDownNormal, kDownPressed, error))
                return false;
            if (control.mPlace == kVHModPageScroll) {
                const long row = FindRow(controls, control.mName, error);
                if (row < 0)
                    return false;
                const size_t at = static_cast<size_t>(row);
                // Type and range replace what was copied from the volume slider; the bar starts at
                // 0 in a range of 0 to 1.
                if (!VHModSetNumber(controls, at, "mControlType", kScrollBarType, error) ||
                    !VHModSetNumber(controls, at, "mStartRange", 0, error) ||
                    !VHModSetNumber(controls, at, "mEndRange", 1, error) ||
                    !VHModSetNumber(controls, at, "mCurrentRange", 0, error))
                    return false;
            }
        }
        return true;
    };
    if (written())
        return true;
    // Newest first, each row found again by its serial and not by a remembered position. A row
    // that is no longer there is skipped.
    for (auto serial = added.rbegin(); serial != added.rend(); ++serial) {
        const long row = controls.FindRowBySerial(*serial);
        if (row >= 0)
            controls.TakeBackRow(static_cast<size_t>(row));
    }
    // Every old value is written back, whether or not it had been changed yet. Refusals go to
    // `ignored` so that `error` still names the first failure for the log.
    std::string ignored;
    for (size_t j = 0; j < 3; ++j) {
        VHModSetNumber(controls, tabs[j], "mLeftOffset", tabLeft[j], ignored);
        VHModSetNumber(controls, tabs[j], "mRightOffset", tabRight[j], ignored);
    }
    VHModSetNumber(forms, formRow, "mControlCount", controlCount, ignored);
    VHModSetNumber(forms, formRow, "mControlGroupCount", groupCount, ignored);
    return false;
}

} // namespace

long VHModPageLayout::FormPlace(const long pagePlace) const
{
    if (mTabPlace < 0)
        return -1;
    // With an offset of 111, page place 110 gives 221; the tab's place was settled on its own and
    // takes no offset.
    return pagePlace == kVHModPageTab ? static_cast<long>(mTabPlace)
                                      : pagePlace + static_cast<long>(mPlaceOffset);
}

const VHModPageLayout& VHModGetPageLayout()
{
    // A reference to the one shared layout, so a caller that keeps it also sees later changes.
    return sLayout;
}

void VHModResetPageLayout()
{
    sLayout = VHModPageLayout();
}

bool VHModGetField(const VHModTable& table, const size_t row, const std::string& field,
                   VHModValue& value, std::string& error)
{
    // The refusal is caught apart from `error`, which therefore stays as it was when the call
    // succeeds.
    std::string refusal;
    if (table.Get(row, field, 0, value, refusal))
        return true;
    error = table.mTableName + " " + table.GetRowName(row) + ": " + refusal;
    return false;
}

bool VHModSetField(VHModTable& table, const size_t row, const std::string& field,
                   const VHModValue& value, std::string& error)
{
    std::string refusal;
    if (table.Set(row, field, 0, value, refusal))
        return true;
    error = table.mTableName + " " + table.GetRowName(row) + ": " + refusal;
    return false;
}

bool VHModSetNumber(VHModTable& table, const size_t row, const std::string& field,
                    const double number, std::string& error)
{
    return VHModSetField(table, row, field, VHModValue::Number(number), error);
}

bool VHModSettingsAddControls(VHModDatabase& database)
{
    // Cleared first, so that a failure to get either table also leaves the page marked as absent.
    sLayout.mTabPlace = -1;
    std::string error;
    VHModTable* const controls = database.GetTable("dbuicontrols", error);
    // The second table is asked for only when the first was found, which keeps the first failure's
    // text in `error`.
    VHModTable* const forms = controls != nullptr ? database.GetTable("dbuiforms", error) : nullptr;
    if (controls != nullptr && forms != nullptr && AddControls(*controls, *forms, error))
        return true;
    // Needed again here because AddControls sets the tab's place before its writes, and its undo
    // restores the tables but not the layout.
    sLayout.mTabPlace = -1;
    gModManager.Log("the Mods page is not shown: %s", error.c_str());
    return false;
}
