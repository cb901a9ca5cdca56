/*
 * Builds the controls of all three map modes at once and then shows only those of the checked
 * mode. A mode button hides the mode controls and calls ShowMode; the elevation file box calls
 * ShowElevationControls through an event whenever its selection changes. CreateMap reads the
 * controls back at the moment of the click and hands their values to a new action, so the controls
 * themselves hold the choices. Controls are found by id in mControls, and the page deletes them in
 * its destructor.
 */
#include "VHUIFSEMap.h"

#include <cstdlib>
#include <string>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "UIComboBox.h"
#include "UIEditBox.h"
#include "UIEvent.h"
#include "UITextLabel.h"
#include "VHRandomMap.h"
#include "VHSEANewMap.h"
#include "VHSEPlayerControls.h"
#include "VHTerrainTable.h"
#include "VHUIFSEMapValues.h"
#include "VHUIFSETerrain.h"
#include "VHUIFScenarioEditor.h"
#include "VHUIFileComboBox.h"

namespace {

// Left edges of the columns. Controls of different modes share places, such as the map width and
// the random size, or the default terrain and the map type, so one mode must be hidden before
// another is shown.
constexpr float kModeLeft = 25.0f;
constexpr float kSizeLeft = 130.0f;
constexpr float kSecondLeft = 235.0f;
constexpr float kFileLeft = 345.0f;
constexpr float kTop = 448.0f;
constexpr float kRow = 18.0f;
constexpr unsigned long kListHeight = 120;

// The ids every mode hides first (100, 102 to 108, 112 to 125).
bool IsModeControl(const unsigned long id)
{
    // Left out are 101, the Create Map button, and 109 to 111, the mode buttons, which stay
    // visible in every mode.
    return id == 100 || (id >= 102 && id <= 108) || (id >= 112 && id <= 125);
}

long NumberOf(const UWideString& text)
{
    // Reads the leading number and ignores what follows: "12ab" gives 12. A null text, or one that
    // starts with no number, gives 0.
    return text.GetText() != nullptr ? std::strtol(text.GetText(), nullptr, 10) : 0;
}

float ValueOf(const UWideString& text)
{
    // Like NumberOf, but with decimals: "1.5" gives 1.5, and a text without a number gives 0.
    return text.GetText() != nullptr ? std::strtof(text.GetText(), nullptr) : 0.0f;
}

// The elevation file box's selection: the elevation rows follow it.
class VHUIFSEEMapType : public UIEvent
{
public:
    explicit VHUIFSEEMapType(VHUIFSEMap* page) : mPage(page) {}
    ESResult ProcessEvent(UIForm*, UIEntity* entity) override
    {
        const auto* const box = dynamic_cast<const UIComboBox*>(entity);
        // Entry 0 is "<NONE>", so a file is chosen only above 0. A missing selection or an entity
        // that is no combo box counts as no file.
        mPage->ShowElevationControls(box != nullptr && box->GetCurrentSelection() > 0);
        return keseOK;
    }

private:
    VHUIFSEMap* const mPage;
};

// The elevation folder below the start-up folder.
FSPath* ElevationPath()
{
    // The caller receives a reference to the new path and must drop it.
    FSFileSpec folder;
    folder.SetVolume(gStartupVolume);
    const std::string start =
        gStartupDirectory.GetText() != nullptr ? gStartupDirectory.GetText() : "";
    // The two parts are joined as they are, so a separator between them has to be part of one of
    // them.
    folder.SetDirectory(UString((start + kVHSEElevationMapFolder).c_str()));
    FSPath* const path = new FSPath();
    path->AddDirectory(folder, true);
    return path;
}

} // namespace

UIRBMap::UIRBMap(VHUIFSEMap* page, const unsigned long id, const UWideString& text,
                 const GERectangle& rectangle, UIForm* form, const unsigned long formIndex,
                 const bool checked)
    : UIRadioButton(id, text, nullptr, rectangle, form, formIndex, 1, false, checked, false),
      mPage(page)
{}

void UIRBMap::Check()
{
    // The base class goes first, because ShowMode can reach ShowElevationControls, which asks the
    // Blank button whether it is checked. Hiding comes before showing, since ShowMode leaves the
    // controls of the previous mode alone.
    UIRadioButton::Check();
    HideControls();
    mPage->ShowMode(static_cast<unsigned long>(GetID()));
}

void UIRBMap::HideControls()
{
    mPage->HideControls();
}

UIBMap::UIBMap(VHUIFSEMap* page, const GERectangle& rectangle, UIForm* form,
               const unsigned long formIndex)
    : UIButton(kVHSECreateMapID, nullptr, nullptr, nullptr, rectangle, form, formIndex, 1),
      mPage(page)
{}

void UIBMap::ButtonUp()
{
    UIButton::ButtonUp();
    mPage->CreateMap();
}

VHUIFSEMap::VHUIFSEMap(unsigned long& order, VHUIFScenarioEditor* editor) : mEditor(editor)
{
    // The terrain box is filled from mTerrains in the same order, so that a selection in the box
    // is also an index into this vector. CreateMap relies on that; sorting or filtering one means
    // doing the same to the other.
    for (VHTerrainTable* const terrain : VHTerrainTable::sTable)
        if (terrain != nullptr && terrain->mIsInEditor == 1)
            mTerrains.push_back(terrain);
    VHSEControlMaker make(editor, order, mControls);
    constexpr unsigned long group = kVHSEMapGroup;
    make.Label(102, VHSEText(20013), VHSEBox(kSizeLeft, kTop, 100.0f, 16.0f), group);
    make.Label(103, VHSEText(20001), VHSEBox(kSecondLeft, kTop, 100.0f, 16.0f), group);
    std::vector<UWideString> sizes;
    for (const long size : kVHSEMapSizes)
        sizes.push_back(VHSENumber(size));
    mWidth = make.Combo(kVHSEMapWidthID, VHSEBox(kSizeLeft, kTop + kRow, 100.0f, 20.0f),
                        kListHeight, group);
    mHeight = make.Combo(kVHSEMapHeightID, VHSEBox(kSecondLeft, kTop + kRow, 100.0f, 20.0f),
                         kListHeight, group);
    for (UIComboBox* const box : {mWidth, mHeight}) {
        VHSEFillCombo(box, sizes);
        // Entry 8 of kVHSEMapSizes is 100, so the page starts with a map of 100 by 100.
        VHSESelectQuietly(box, 8);
    }
    make.Label(100, VHSEText(20008), VHSEBox(kSizeLeft, kTop + 2.0f * kRow + 5.0f, 205.0f, 16.0f),
               group);
    make.Label(104, VHSEText(20002), VHSEBox(kSizeLeft, kTop + 2.0f * kRow + 5.0f, 205.0f, 16.0f),
               group);
    const GERectangle wide = VHSEBox(kSizeLeft, kTop + 3.0f * kRow + 5.0f, 205.0f, 20.0f);
    mMapStyle = make.Combo(kVHSEMapTypeID, wide, kListHeight, group);
    std::vector<UWideString> styles;
    // Entry i is generator i, and CreateMap passes the selected index on unchanged.
    for (unsigned long i = 0; i < VHRMGetNumberOfGenerators(); ++i)
        styles.push_back(VHRMGetGeneratorDisplayName(i));
    VHSEFillCombo(mMapStyle, styles);
    VHSESelectQuietly(mMapStyle, 0);
    mDefaultTerrain = make.Combo(kVHSEDefaultTerrainID, wide, kListHeight, group);
    std::vector<UWideString> names;
    for (const VHTerrainTable* const terrain : mTerrains)
        names.push_back(VHSETerrainName(*terrain));
    VHSEFillCombo(mDefaultTerrain, names);
    VHSESelectQuietly(mDefaultTerrain, 0);
    // The three modes one under the other, the seed box and label under Seed, Create Map below.
    const unsigned long modes[3] = {kVHSEBlankModeID, kVHSERandomModeID, kVHSESeedModeID};
    // mModes is indexed in this order, Blank 0, Random 1 and Seed 2, while the ids run 110, 111
    // and 109. The buttons sit 20 apart, at 448, 468 and 488, and only Blank starts checked.
    for (unsigned long i = 0; i < 3; ++i) {
        mModes[i] = make.Add(new UIRBMap(this, modes[i], VHSEText(20005 + static_cast<long>(i)),
                                         VHSEBox(kModeLeft, kTop + 20.0f * i, 100.0f, 20.0f),
                                         editor, make.NextSlot(), i == 0),
                             group);
    }
    mSeedBox =
        make.Edit(kVHSESeedBoxID, 6, false, VHSEBox(kModeLeft, kTop + 62.0f, 100.0f, 18.0f), group);
    // NumberOf finds no leading digit in this text, so Create Map in Seed mode uses seed 0 until a
    // number is typed.
    mSeedBox->SetText(UWideString("HE0"));
    mSeedLabel = make.Label(kVHSESeedLabelID, UWideString("0"),
                            VHSEBox(kModeLeft, kTop + 62.0f, 100.0f, 18.0f), group);
    auto* const create = make.Add(
        new UIBMap(this, VHSEBox(kModeLeft, kTop + 84.0f, 100.0f, 25.0f), editor, make.NextSlot()),
        group);
    create->SetText(VHSEText(20012), nullptr);
    make.Label(115, VHSEText(30613), VHSEBox(kSizeLeft, kTop, 100.0f, 16.0f), group);
    mRandomMapSize = make.Combo(kVHSERandomSizeID, VHSEBox(kSizeLeft, kTop + kRow, 100.0f, 20.0f),
                                kListHeight, group);
    std::vector<UWideString> randomSizes;
    for (long i = 0; i < 6; ++i)
        randomSizes.push_back(VHSEText(29700 + i));
    VHSEFillCombo(mRandomMapSize, randomSizes);
    VHSESelectQuietly(mRandomMapSize, 0);
    make.Label(116, VHSEText(30482), VHSEBox(kFileLeft, kTop, 150.0f, 16.0f), group);
    FSPath* const path = ElevationPath();
    mElevationFile = make.Add(new VHUIFileComboBox(path, UString("*.dat"), kVHSEElevationFileID,
                                                   kUIComboLabelStyle, {}, nullptr,
                                                   GE2DPoint(kFileLeft, kTop + kRow), 150,
                                                   kListHeight, editor, make.NextSlot(), 64, 1),
                              group);
    // The page gives up its own reference once the box has been built, and does the same below
    // with the selection event.
    path->Dereference();
    mElevationFile->SetHelpTextID(11006);
    auto* const choice = new VHUIFSEEMapType(this);
    mElevationFile->SetTriggerEvent(kUITriggerSelectionChanged, choice);
    choice->Dereference();
    // Water depth, water cutoff, land height, land cutoff: a label and its box per row.
    const struct
    {
        unsigned long mLabel;
        long mText;
        unsigned long mBox;
        uint64_t mHelp;
    } rows[4] = {{123, 30484, 124, 11010},
                 {122, 30483, 125, 11007},
                 {119, 30485, 121, 11008},
                 {118, 30486, 120, 11009}};
    // The row order is also the index order of mElevationBoxes, which CreateMap reads as water
    // depth, water cutoff, land height and land cutoff. The rows are 17 apart, with tops from 489
    // to 540.
    for (unsigned long i = 0; i < 4; ++i) {
        const float top = kTop + 2.0f * kRow + 5.0f + 17.0f * static_cast<float>(i);
        make.Label(rows[i].mLabel, VHSEText(rows[i].mText), VHSEBox(kFileLeft, top, 90.0f, 16.0f),
                   group);
        mElevationBoxes[i] =
            make.Edit(rows[i].mBox, 6, false, VHSEBox(kFileLeft + 95.0f, top, 55.0f, 16.0f), group);
        mElevationBoxes[i]->SetText(UWideString("0"));
        mElevationBoxes[i]->SetHelpTextID(rows[i].mHelp);
    }
    // This has to come last: ShowMode reads the elevation box and looks controls up by id, so they
    // must all exist by now.
    HideControls();
    ShowMode(kVHSEBlankModeID);
}

VHUIFSEMap::~VHUIFSEMap()
{
    // Detaching comes before the deletes, so that the form is not left with pointers to deleted
    // controls.
    VHSEDetachControls(mEditor, mControls);
    for (UIControl* const control : mControls)
        delete control;
}

// Defined here because the header only declares VHUIFileComboBox, and converting its pointer to
// UIComboBox needs the full type.
UIComboBox* VHUIFSEMap::GetElevationBox() const
{
    return mElevationFile;
}

UIControl* VHUIFSEMap::Find(const unsigned long id) const
{
    // Searches in order of creation and returns nullptr when no control has the id.
    for (UIControl* const control : mControls)
        if (control->GetID() == id)
            return control;
    return nullptr;
}

void VHUIFSEMap::Enter()
{
    mElevationFile->CreateEntries();
    // The renewed list stands on "<NONE>", so in Blank mode the four rows must go and the height
    // must come back. In the other modes these controls are hidden already.
    if (mModes[0]->GetChecked())
        ShowElevationControls(false);
}

void VHUIFSEMap::HideControls()
{
    for (UIControl* const control : mControls)
        if (IsModeControl(static_cast<unsigned long>(control->GetID())))
            VHSEShow(control, false);
}

void VHUIFSEMap::ShowMode(const unsigned long id)
{
    const auto show = [this](std::initializer_list<unsigned long> ids) {
        for (const unsigned long shown : ids)
            VHSEShow(Find(shown), true);
    };
    // Seed and Random differ in one control, the box to type in or the label that shows the drawn
    // seed. An id that is neither of the two is treated as Blank.
    if (id == kVHSESeedModeID) {
        show({104, kVHSEMapTypeID, kVHSESeedBoxID, kVHSERandomSizeID, 115});
    } else if (id == kVHSERandomModeID) {
        show({104, kVHSEMapTypeID, kVHSESeedLabelID, kVHSERandomSizeID, 115});
    } else {
        show({100, kVHSEDefaultTerrainID, kVHSEMapWidthID, kVHSEMapHeightID, 102, 103,
              kVHSEElevationFileID, 116});
        // Must follow the list above, which shows the height in any case; with an elevation file
        // chosen, this call hides it again and shows the four rows.
        ShowElevationControls(mElevationFile->GetCurrentSelection() > 0);
    }
}

void VHUIFSEMap::ShowElevationControls(const bool show)
{
    // The Blank check keeps a selection change in the file box from bringing up these controls
    // while another mode is shown. In Blank mode the rows and the height exclude each other.
    const bool blank = mModes[0] != nullptr && mModes[0]->GetChecked();
    for (const unsigned long id : {118ul, 119ul, 120ul, 121ul, 122ul, 123ul, 124ul, 125ul})
        VHSEShow(Find(id), blank && show);
    VHSEShow(mHeight, blank && !show);
    VHSEShow(Find(103), blank && !show);
}

void VHUIFSEMap::CreateMap()
{
    if (mModes[0]->GetChecked()) {
        const long width = NumberOf(mWidth->GetShownText());
        // The height is read even while its box is hidden by a chosen elevation file; the four
        // scale values below are likewise read without a file.
        const long height = NumberOf(mHeight->GetShownText());
        const int64_t index = mDefaultTerrain->GetCurrentSelection();
        // With no selection, or one outside mTerrains, terrain id 0 is used.
        const long terrain = index >= 0 && static_cast<size_t>(index) < mTerrains.size()
                                 ? static_cast<long>(mTerrains[static_cast<size_t>(index)]->mID)
                                 : 0;
        UString elevation;
        if (mElevationFile->GetCurrentSelection() > 0) {
            const UWideString name = mElevationFile->GetShownText();
            elevation = UString(name.GetText() != nullptr ? name.GetText() : "");
        }
        VHSEElevationScale scale;
        scale.mWaterDepth = ValueOf(mElevationBoxes[0]->GetText());
        scale.mWaterCutoff = ValueOf(mElevationBoxes[1]->GetText());
        scale.mLandHeight = ValueOf(mElevationBoxes[2]->GetText());
        scale.mLandCutoff = ValueOf(mElevationBoxes[3]->GetText());
        auto* const action = new VHSEACreateBlankMap(width, height, terrain, elevation, scale);
        action->Dereference();
        // The blank map takes no seed, but mSeed is still renewed, so GetSeed changes here too.
        // The seed label keeps its old text.
        mSeed = VHSERenewRandomSeed();
        return;
    }
    const int64_t size = mRandomMapSize->GetCurrentSelection();
    if (mModes[1]->GetChecked()) {
        mSeed = VHSERenewRandomSeed();
        mSeedLabel->SetText(VHSENumber(static_cast<long>(mSeed)), true);
    } else {
        // A negative number becomes 0 before the conversion to unsigned, which would turn it into
        // a huge seed: "-5" gives 0, "1234" gives 1234.
        const long typed = NumberOf(mSeedBox->GetText());
        mSeed = typed < 0 ? 0 : static_cast<unsigned long>(typed);
    }
    const int64_t style = mMapStyle->GetCurrentSelection();
    auto* const action =
        new VHSEACreateRandomMap(size < 0 ? 0 : static_cast<unsigned long>(size),
                                 style < 0 ? 0 : static_cast<unsigned long>(style), mSeed);
    action->Dereference();
}
