#include "VHUIFScenarioEditor.h"

#include <iterator>
#include <tuple>
#include <utility>

#include "ESVerify.h"
#include "GEBitmap.h"
#include "GEColor.h"
#include "GETextureManager.h"
#include "ISEntity.h"
#include "GERasterizer.h"
#include "UIButton.h"
#include "UICheckBox.h"
#include "UIComboBox.h"
#include "UIEntity.h"
#include "UIEntityGroup.h"
#include "UIEvent.h"
#include "UITextLabel.h"
#include "UIHotKey.h"
#include "VHAScroll.h"
#include "VHAction.h"
#include "VHCameraControl.h"
#include "VHCivilization.h"
#include "VHGraphics.h"
#include "VHMap.h"
#include "VHMapView.h"
#include "VHMiniMap.h"
#include "VHRendererHost.h"
#include "VHROTerrain.h"
#include "VHRenderObject.h"
#include "VHRenderObjects.h"
#include "VHSEAFileCommands.h"
#include "VHSEAQuickSaveLoad.h"
#include "VHSELoadThread.h"
#include "VHSEPanelBackground.h"
#include "VHSEPlayerControls.h"
#include "VHSEPlayerScreen.h"
#include "VHSEServices.h"
#include "VHSEToolbarEvents.h"
#include "VHSEInstructions.h"
#include "VHSETriggerScreen.h"
#include "VHSETriggersOnly.h"
#include "VHSEUnit.h"
#include "VHSmallTables.h"
#include "VHUIEScroll.h"
#include "VHUIMiniMap.h"
#include "VHUIFSEMainButton.h"
#include "VHUIFSEBrushGroup.h"
#include "VHUIFSEElevation.h"
#include "VHUIFSEMainGroup.h"
#include "VHUIFSEMap.h"
#include "VHUIFSEPaint.h"
#include "VHUIFSETerrain.h"
#include "VHWorld.h"

const VHSETabRow kVHSETabs[kVHSETabCount] = {
    {1, 8506, false, false},  // map
    {2, 8507, false, true},   // elevation
    {3, 8508, false, true},   // terrain
    {6, 8509, false, false},  // units
    {14, 8510, false, false}, // triggers
    {4, 7009, true, false},   // players
    {7, 8515, true, false},   // story and instructions
};

namespace {

constexpr unsigned long kNoFormID = static_cast<unsigned long>(-1);
constexpr float kButtonSize = 31.0f;
constexpr float kTabSpacing = 44.0f;
constexpr float kButtonTop = 567.0f;
constexpr long kUnitsRow = 3;
constexpr long kTriggersRow = 4;
constexpr unsigned long kGridKey = 20;
constexpr unsigned long kShiftKey = 225;
// The camera's overhead mode and its home turn: 45 degrees round, 35 degrees down.
constexpr long kEditorCameraMode = 2;
constexpr float kHomeYaw = 0.7853982f;
constexpr float kHomePitch = -0.6108652f;
// The game's own view in design units, given back when the editor closes.
const GERectangle kGameViewDesign = GERectangle::FromEdges(0.0f, 35.0f, 1600.0f, 1085.0f);

GERectangle At(const float x, const float y, const float width, const float height)
{
    return GERectangle::FromEdges(x, y, x + width, y + height);
}

// A picture's cell in the button sheet: its top-left corner.
struct SheetCell
{
    float mX;
    float mY;
};
// The tab buttons' pictures, unchecked and checked, by row.
constexpr SheetCell kTabCells[kVHSETabCount][2] = {
    {{0, 50}, {32, 50}},   {{128, 50}, {160, 50}}, {{64, 50}, {96, 50}},  {{0, 82}, {32, 82}},
    {{192, 50}, {224, 50}}, {{64, 82}, {96, 82}},  {{128, 82}, {160, 82}},
};

// The sheet of the editor's button pictures, or null without it.
GETexture* LoadButtonSheet()
{
    if (gTextureManager == nullptr)
        return nullptr;
    GETextureDescription description;
    description.mVolatility = 1;
    description.mBitDepth = gTexturePixelDepth;
    GETexture* const texture = gTextureManager->LoadTexture("textures\\SE Buttons", description);
    if (texture == nullptr)
        return nullptr;
    texture->SetStageMinFilterMode(1, kgeAllStages);
    texture->SetStageMagFilterMode(1, kgeAllStages);
    return texture;
}

// The face of a push button, and of a radio button before the toolkit scales it from 20 pixels to
// its height.
constexpr float kButtonFace = 31.0f;
constexpr float kRadioFace = 20.0f;

// A button's picture: the sheet's 32 x 32 cell shown over a square face (one reference for the
// caller), or null without the sheet.
GEBitmap* SheetPicture(GETexture* const sheet, const SheetCell& cell, const float side)
{
    if (sheet == nullptr)
        return nullptr;
    auto* const bitmap = new GEBitmap();
    bitmap->SetTexture(sheet, gScreenIndex);
    const GERectangle face = GERectangle::FromEdges(0.0f, 0.0f, side - 1.0f, side - 1.0f);
    bitmap->ComputeStretchedCoordsAndScale(
        face, face, GERectangle::FromEdges(cell.mX, cell.mY, cell.mX + 32.0f, cell.mY + 32.0f),
        gScreenIndex);
    return bitmap;
}

void LetGo(GEBitmap* const bitmap)
{
    if (bitmap != nullptr)
        bitmap->Dereference();
}

// The undo and redo buttons: each posts its one action on release.
class VHUIFSEUndoRedo : public UIButton
{
public:
    VHUIFSEUndoRedo(UIForm* form, unsigned long id, float x, VHAction* action)
        : UIButton(id, nullptr, nullptr, nullptr, At(x, 550.0f, 65.0f, 25.0f), form, id, 1),
          mAction(action)
    {}
    ~VHUIFSEUndoRedo() override { mAction->Dereference(); }
    VHUIFSEUndoRedo(const VHUIFSEUndoRedo&) = delete;
    VHUIFSEUndoRedo& operator=(const VHUIFSEUndoRedo&) = delete;
    void ButtonUp() override
    {
        VHSEGame().PostAction(mAction);
        UIButton::ButtonUp();
    }

private:
    VHAction* const mAction;
};

// The toolbar: id, x and help text, left to right.
struct ToolbarButton
{
    unsigned long mID;
    float mX;
    long mHelpText;
};
constexpr ToolbarButton kToolbar[] = {
    {kVHSEQuickLoadID, 415.0f, 8512}, {kVHSEQuickSaveID, 450.0f, 8513}, {kVHSESaveID, 485.0f, 7001},
    {kVHSELoadID, 520.0f, 7000},      {kVHSETestID, 555.0f, 8514},      {kVHSEExitID, 590.0f, 8511},
};
// Their pictures in the sheet, normal and pressed, in the same order.
constexpr SheetCell kToolbarCells[][2] = {
    {{128, 114}, {160, 114}}, {{0, 196}, {32, 196}},    {{64, 114}, {96, 114}},
    {{0, 114}, {32, 114}},    {{64, 196}, {96, 196}},   {{128, 196}, {160, 196}},
};

} // namespace

VHUIFScenarioEditor::VHUIFScenarioEditor(UIManager* manager)
    : UIForm(kVHSEControlCount, kVHSEGroupCount, manager, kNoFormID, true)
{
    SetManager(manager);
    SetRectangle(
        GERectangle::FromEdges(0.0f, 0.0f, kVHSEDesignWidth - 1.0f, kVHSEDesignHeight - 1.0f));
    SetDesignedHeight(static_cast<unsigned long>(kVHSEDesignHeight));
    mButtonSheet = LoadButtonSheet();
    mScroll = std::make_unique<VHAScroll>();
    SetScrollRegion(false);
    // The civilization builder's civilization starts with the world's civilization points.
    mCivilization = std::make_unique<VHCivilization>();
    const VHDTRecords::VHWorldTableEntry* const points = gWorldTable.GetEntry(0);
    mCivilization->SetPointsAndMax(points != nullptr ? static_cast<long>(points->mLongValue) : 0L);
    // The form's own controls sit in the slots of their ids; the pages' controls follow them.
    CreateLabels();
    CreatePanelButtons();
    for (auto& page : mPages)
        page = std::make_unique<VHUIFSEMainGroup>();
    mPages[kUnitsRow] = std::make_unique<VHSEUnit>(this);
    // Every page takes its controls' slots from the form's one counter.
    CreatePages(mControlCounter);
    CreateMapPages(mControlCounter);
    CreateTabButtons();
    CreateCivilizationBuilder();
    CreateToolbarButtons();
    CreateHideUI();
    CreateHotKeys();
    if (UIEntityGroup* const own = GetEntityGroup(0))
        own->Enable();
    mCaption = VHSEGame().GetText(20009);
    mTabButtons[0]->CheckDirect();
}

VHUIFScenarioEditor::~VHUIFScenarioEditor()
{
    // The threads end before the form they report to goes.
    mLoadThread.reset();
    mEndingThread.reset();
    // The pages go while every control is still there: a page takes its controls off the form,
    // and the control under the pointer, which may be one of the form's own, is told it is left.
    // Last first, as the members would go.
    for (auto page = mPages.rbegin(); page != mPages.rend(); ++page)
        page->reset();
    for (UIControl* const control : mOwnedControls)
        delete control;
    if (mQuickSaveLoad != nullptr)
        mQuickSaveLoad->Dereference();
    if (mButtonSheet != nullptr)
        mButtonSheet->Dereference();
}

void VHUIFScenarioEditor::Bind(UIControl* control, const uint64_t trigger, UIEvent* event)
{
    control->SetTriggerEvent(trigger, event);
    event->Dereference();
}

void VHUIFScenarioEditor::CreateLabels()
{
    mLoadText =
        new UITextLabel(kVHSELoadTextID, GERectangle::FromEdges(500.0f, 0.0f, 799.0f, 16.0f), this,
                        kVHSELoadTextID, 0);
    mLoadText->SetFitRectToText(true);
    mLoadText->SetBgOpacity(0.4f);
    mLoadText->SetTextColor(GEColor{254.0f / 255.0f, 247.0f / 255.0f, 32.0f / 255.0f});
    mOwnedControls.push_back(mLoadText);
    AddControl(mLoadText, 0);
    // The help texts pop up at the pointer after it rests on a control.
    mHelpText = new UITextLabel(kVHSEHelpTextID, GERectangle::FromEdges(0.0f, 0.0f, 200.0f, 16.0f),
                                this, kVHSEHelpTextID, 1);
    mHelpText->SetFitRectToText(true);
    mHelpText->SetBgColor(GEColor{1.0f, 1.0f, 1.0f});
    mHelpText->SetBgOpacity(1.0f);
    mHelpText->SetTextColor(GEColor{0.0f, 0.0f, 0.0f});
    mHelpText->SetDisplayMode(0);
    mOwnedControls.push_back(mHelpText);
    AddControl(mHelpText, 0);
    SetHelpLabel(mHelpText);
    SetUseToolTips(true);
    SetHelpTextDelay(kVHSEHelpDelay);
    mMiniMap =
        new VHUIMiniMap(kVHSEMiniMapID, GERectangle::FromEdges(662.0f, 454.0f, 795.0f, 587.0f),
                        this, kVHSEMiniMapID, 0.0f);
    mMiniMap->SetMapAnchor(34);
    mMiniMap->SetDisplayMode(0);
    mOwnedControls.push_back(mMiniMap);
    AddControl(mMiniMap, 0);
}

void VHUIFScenarioEditor::CreatePanelButtons()
{
    for (const auto& [id, x, action] :
         {std::tuple<unsigned long, float, VHAction*>{0, 5.0f, new VHAUndo()},
          {1, 75.0f, new VHARedo()}}) {
        auto* const button = new VHUIFSEUndoRedo(this, id, x, action);
        button->SetText(VHSEGame().GetText(id == 0 ? 20506 : 20507), nullptr);
        mOwnedControls.push_back(button);
        AddControl(button, 0);
    }
}

void VHUIFScenarioEditor::CreateTabButtons()
{
    for (unsigned long row = 0; row < kVHSETabCount; ++row) {
        auto* const button = new VHUIFSEMainButton(
            this, row, kVHSETabs[row].mTabID,
            At(kTabSpacing * static_cast<float>(row), kButtonTop, kButtonSize, kButtonSize),
            kVHSETabButtonID + row);
        button->SetHelpTextID(static_cast<uint64_t>(kVHSETabs[row].mHelpText));
        if (GEBitmap* const normal = SheetPicture(mButtonSheet, kTabCells[row][0], kRadioFace)) {
            button->SetUpUncheckedBitmap(normal);
            button->SetDownUncheckedBitmap(normal);
            LetGo(normal);
        }
        if (GEBitmap* const selected = SheetPicture(mButtonSheet, kTabCells[row][1], kRadioFace)) {
            button->SetUpCheckedBitmap(selected);
            button->SetDownCheckedBitmap(selected);
            LetGo(selected);
        }
        mTabButtons[row] = button;
        mOwnedControls.push_back(button);
        AddControl(button, 0);
    }
    mCurrentGroupID = kVHSETabs[0].mTabID;
    mCurrentRow = 0;
}

void VHUIFScenarioEditor::CreateToolbarButtons()
{
    mQuickSaveLoad = new VHSEAQuickSaveLoad(this);
    for (size_t i = 0; i < std::size(kToolbar); ++i) {
        const ToolbarButton& entry = kToolbar[i];
        GEBitmap* const normal = SheetPicture(mButtonSheet, kToolbarCells[i][0], kButtonFace);
        GEBitmap* const pressed = SheetPicture(mButtonSheet, kToolbarCells[i][1], kButtonFace);
        auto* const button =
            new UIButton(entry.mID, normal, nullptr, pressed,
                         At(entry.mX, kButtonTop, kButtonSize, kButtonSize), this, entry.mID, 1);
        LetGo(normal);
        LetGo(pressed);
        button->SetHelpTextID(static_cast<uint64_t>(entry.mHelpText));
        UIEvent* event = nullptr;
        switch (entry.mID) {
        case kVHSEQuickLoadID: event = new VHSEEQuickLoad(this, mQuickSaveLoad); break;
        case kVHSEQuickSaveID: event = new VHSEEQuickSave(this, mQuickSaveLoad); break;
        case kVHSESaveID: event = new VHSEESaveScenario(this); break;
        case kVHSELoadID: event = new VHSEELoadScenario(this); break;
        case kVHSETestID: event = new VHSEETestScenario(this); break;
        default: event = new VHSEEExitScenario(this); break;
        }
        Bind(button, kUITriggerClicked, event);
        mOwnedControls.push_back(button);
        AddControl(button, 0);
    }
}

void VHUIFScenarioEditor::CreateCivilizationBuilder()
{
    // Beside the last tab button; its click opens the builder on the editor's civilization.
    const float x = kTabSpacing * static_cast<float>(kVHSETabCount - 1) + kButtonSize + 12.0f;
    // Its pictures are the sheet's free cells after the Triggers tab's.
    GEBitmap* const normal = SheetPicture(mButtonSheet, SheetCell{192, 82}, kButtonFace);
    GEBitmap* const pressed = SheetPicture(mButtonSheet, SheetCell{224, 82}, kButtonFace);
    mCivBuilder = new UIButton(kVHSECivBuilderID, normal, nullptr, pressed,
                               At(x, kButtonTop, kButtonSize, kButtonSize), this,
                               kVHSECivBuilderID, 1);
    LetGo(normal);
    LetGo(pressed);
    mCivBuilder->SetHelpTextID(8537);
    Bind(mCivBuilder, kUITriggerClicked, new VHSEEClick([this] {
             VHSEGame().OpenCivilizationBuilder(mCivilization.get());
         }));
    mOwnedControls.push_back(mCivBuilder);
    AddControl(mCivBuilder, 0);
}

void VHUIFScenarioEditor::SetScrollRegion(const bool gameView)
{
    VHMapView& view = VHMapViewServices();
    if (gameView) {
        const GERectangle rectangle = view.GetViewRectangle();
        mScroll->mLeftEdge = rectangle.left;
        mScroll->mTopEdge = rectangle.top;
        mScroll->mRightEdge = rectangle.right - 1.0f;
        mScroll->mBottomEdge = rectangle.bottom - 1.0f;
        return;
    }
    const GE2DPoint size = view.GetWindowSize();
    mScroll->mLeftEdge = 0.0f;
    mScroll->mTopEdge = 0.0f;
    mScroll->mRightEdge = size.x - 1.0f;
    mScroll->mBottomEdge = size.y - 1.0f;
}

void VHUIFScenarioEditor::CreateHideUI()
{
    mHideUI = new UICheckBox(kVHSEHideUIID, UWideString(""), nullptr,
                             GERectangle::FromEdges(625.0f, 580.0f, 644.0f, 599.0f), this,
                             kVHSEHideUIID, 1, true);
    mHideUI->SetHelpTextID(8538);
    mHideUI->SetChecked(true);
    Bind(mHideUI, kUITriggerChecked, new VHSEEHideUI(this));
    Bind(mHideUI, kUITriggerUnchecked, new VHSEEHideUI(this));
    mOwnedControls.push_back(mHideUI);
    AddControl(mHideUI, 0);
}

void VHUIFScenarioEditor::CreateHotKeys()
{
    UIEvent* const wheel = new VHUIEWheelZoom();
    SetFormEvent(kUIFormWheelEvent, wheel);
    wheel->Dereference();
    // RBRACKET zooms in and LBRACKET out while held; the form takes the events' references.
    for (const auto& [key, direction] :
         {std::pair<unsigned long, long>{27, 0}, std::pair<unsigned long, long>{26, 1}}) {
        AddHotKey(key, kUIHotKeyNoModifier, kUIHotKeyNoModifier, kUIHotKeyNoModifier, nullptr,
                  new VHUIEHotKeyZoom(direction), nullptr, nullptr, 0, true);
    }
    // Control+S and Control+L (on release) save and load the triggers alone.
    AddHotKey(31, 224, kUIHotKeyNoModifier, kUIHotKeyNoModifier, nullptr, nullptr,
              new VHUIESaveScenarioTriggersOnly(), nullptr, 0, false);
    AddHotKey(38, 224, kUIHotKeyNoModifier, kUIHotKeyNoModifier, nullptr, nullptr,
              new VHUIELoadScenarioTriggersOnly(), nullptr, 0, false);
}

void VHUIFScenarioEditor::CreatePages(unsigned long& slot)
{
    mPlayerBox =
        new UIComboBox(kVHSEPlayerBoxID, kUIComboLabelStyle, std::vector<UWideString>(), nullptr,
                       GERectangle::FromEdges(0.0f, 0.0f, 139.0f, 19.0f), 400, this, slot++, 64, 1);
    mPlayerBox->SetBgOpacity(0.4f);
    mPlayerBox->SetDisplayMode(0);
    Bind(mPlayerBox, kUITriggerSelectionChanged, new VHUIENewPlayer(this));
    mOwnedControls.push_back(mPlayerBox);
    AddControl(mPlayerBox, 0);
    mPages[kVHSEPlayersRow] = std::make_unique<VHSEPlayerScreen>(this, slot, mPlayerBox);
    // The Triggers tab's screen and its five sub-editors, and the Story tab's page.
    mPages[kVHSETriggersRow] = std::make_unique<VHSETriggerScreen>(slot, this);
    mPages[kVHSEStoryRow] = std::make_unique<VHSEInstructions>(slot, this);
}

void VHUIFScenarioEditor::CreateMapPages(unsigned long& slot)
{
    // The form owns the background.
    mPanel = new VHSEPanelBackground(this, kVHSEPanelTop, kVHSEDesignWidth, kVHSEDesignHeight);
    // The brush sizes stand at the panel's left, clear of the minimap on the right and of the
    // undo and redo buttons under them.
    mBrush = std::make_unique<VHUIFSEBrushGroup>(slot, GE2DPoint(5.0f, 434.0f), this);
    mPages[0] = std::make_unique<VHUIFSEMap>(slot, this);
    mPages[1] = std::make_unique<VHUIFSEElevation>(mBrush.get(), slot, this);
    mPages[2] = std::make_unique<VHUIFSETerrain>(mBrush.get(), slot, this);
}

void VHUIFScenarioEditor::SetPaintArea(const GERectangle& area)
{
    if (mBrush != nullptr)
        mBrush->SetPaintArea(area);
}

bool VHUIFScenarioEditor::IsFullScreen(const long row) const
{
    return row >= 0 && row < static_cast<long>(kVHSETabCount) && kVHSETabs[row].mFullScreen;
}

VHUIFSEMainGroup* VHUIFScenarioEditor::GetPage(const unsigned long row) const
{
    return row < kVHSETabCount ? mPages[row].get() : nullptr;
}

void VHUIFScenarioEditor::SetPage(const unsigned long row, std::unique_ptr<VHUIFSEMainGroup> page)
{
    if (row < kVHSETabCount && page != nullptr)
        mPages[row] = std::move(page);
}

VHUIFSEMainButton* VHUIFScenarioEditor::GetTabButton(const unsigned long row) const
{
    return row < kVHSETabCount ? mTabButtons[row] : nullptr;
}

ESResult VHUIFScenarioEditor::AddPageControl(UIControl* control, const unsigned char group)
{
    if (control == nullptr)
        return keseNotFound;
    if (control->GetFormIndex() >= kVHSEControlCount) {
        ESReportMessage("The scenario editor has room for %lu controls: control %lu (slot %lu) is "
                        "not added",
                        kVHSEControlCount, static_cast<unsigned long>(control->GetID()),
                        static_cast<unsigned long>(control->GetFormIndex()));
        return keseOutOfRange;
    }
    return AddControl(control, group);
}

void VHUIFScenarioEditor::RemovePageControl(UIControl* control, const unsigned char group)
{
    if (control == nullptr)
        return;
    const auto slot = static_cast<unsigned long>(control->GetFormIndex());
    if (GetControl(slot) == control)
        SetControl(slot, nullptr);
    if (UIEntityGroup* const entities = GetEntityGroup(group))
        entities->RemoveEntity(control);
    if (GetMouseOverControl() == control)
        SetMouseOverControl(nullptr);
    if (GetKeyboardCaptured() == control)
        SetKeyboardCaptured(nullptr);
    if (GetMouseCaptured() == control)
        SetMouseCaptured(nullptr);
}

void VHUIFScenarioEditor::SetWholeWindowView()
{
    unsigned long width = static_cast<unsigned long>(kVHSEDesignWidth);
    unsigned long height = static_cast<unsigned long>(kVHSEDesignHeight);
    if (const UIManager* const manager = GetManager()) {
        unsigned long screenWidth = 0;
        unsigned long screenHeight = 0;
        manager->GetScreenSize(screenWidth, screenHeight);
        if (screenWidth > 0 && screenHeight > 0) {
            width = screenWidth;
            height = screenHeight;
        }
    }
    // The free camera takes the rectangle in pixels.
    VHRenderer().SetGameViewRectangle(GERectangle::FromEdges(
        0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)));
}

void VHUIFScenarioEditor::Open()
{
    mOpening = true;
    mBusy = false;
    // The whole window shows the world, every tile of it seen (no fog of war in the editor).
    gFreeCamera = true;
    SetWholeWindowView();
    // The editor looks down on the map at the home turn from where the camera was going; a move
    // still under way (a world just loaded starts its camera at the map's corner, on the ground)
    // ends at once. Sight stays as it is while the designer moves units about.
    VHCameraControl& camera = VHCamera();
    camera.SetMode(kEditorCameraMode);
    GETransformation home;
    home.SetOrientationYPR(kHomeYaw, kHomePitch, 0.0f);
    camera.SetOffsetTurn(home, false);
    camera.Settle();
    mSightUpdates = gSightUpdatesEnabled;
    gSightUpdatesEnabled = 0;
    if (mLoadThread == nullptr) {
        mEndingThread.reset();
        mLoadThread = std::make_unique<VHSELoadThread>(this, 0);
    }
    SetScrollRegion(false);
    mOpenPointer = VHMapViewServices().GetPointer();
    mPointerMoved = false;
    ShowWorld(!IsFullScreen(mCurrentRow));
    SetAllControlsDirty();
    // The minimap shows the world as it is now (a world loaded since the last visit).
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (gMiniMap != nullptr && map != nullptr) {
        VHUIMiniMap::Update(*gMiniMap, map->mMapWidth, map->mMapHeight);
        gMiniMap->Refresh();
    }
    VHUIFSEMainGroup* const page = GetPage(static_cast<unsigned long>(mCurrentRow));
    page->Enter();
    page->Load();
    mEntered = true;
    // Every cell of the minimap shows, now that the editor is open: the cells were counted under
    // the game's fog, where the tiles nobody explored stay dark.
    if (gMiniMap != nullptr && map != nullptr)
        gMiniMap->Redraw();
    UIForm::Open();
    mHelpText->SetDisplayMode(0);
    SetHelpLabel(mHelpText);
    mOpening = false;
    if (mExitAfterOpen) {
        mExitAfterOpen = false;
        auto* const exit = new VHSEAExitEditor(this, false);
        VHSEGame().PostAction(exit);
        exit->Dereference();
    }
}

void VHUIFScenarioEditor::Close()
{
    mEntered = false;
    mSelection.ClearSelection();
    // The game's camera and view come back: its mode, its view above the panel, its sight.
    gFreeCamera = false;
    VHCameraControl& camera = VHCamera();
    camera.SetMode(gCameraZoomStyle);
    camera.SetChanged();
    VHRenderer().SetGameViewRectangle(kGameViewDesign);
    gSightUpdatesEnabled = mSightUpdates;
    // The game's minimap is under its fog again.
    if (gMiniMap != nullptr && gWorld != nullptr && gWorld->GetMap() != nullptr)
        gMiniMap->Redraw();
    UIForm::Close();
}

void VHUIFScenarioEditor::CopyData()
{
    GetPage(static_cast<unsigned long>(mCurrentRow))->Update();
    if (mEntered) {
        // A pointer that has not moved since the editor opened lies where the window put it (a
        // window's corner), not at an edge the designer chose: it scrolls once it moves.
        const GE2DPoint pointer = VHMapViewServices().GetPointer();
        mPointerMoved = mPointerMoved || pointer.x != mOpenPointer.x || pointer.y != mOpenPointer.y;
        if (mPointerMoved)
            mScroll->Update(pointer);
        if (mMiniMapTimer.Poll() != 0 && mMiniMap != nullptr)
            mMiniMap->SetDirty(true);
    }
    UIForm::CopyData();
}

bool VHUIFScenarioEditor::UpdateEditorKeys()
{
    // SEMICOLON quick-saves and SLASH quick-loads, both in one pass when both are pressed.
    constexpr std::pair<unsigned long, unsigned long> kKeys[] = {{39, kVHSEQuickSaveID},
                                                                 {53, kVHSEQuickLoadID}};
    bool handled = false;
    // T steps the terrain grid's display, backwards with Shift.
    if (ISEntity* const grid = UIKeyboardEntity(kGridKey); grid != nullptr && grid->JustPressed()) {
        handled = true;
        ISEntity* const shift = UIKeyboardEntity(kShiftKey);
        if (gROTerrain != nullptr)
            gROTerrain->StepGridMode(shift != nullptr && shift->GetValue() != 0);
    }
    for (const auto& [key, control] : kKeys) {
        ISEntity* const entity = UIKeyboardEntity(key);
        if (entity == nullptr || !entity->JustPressed())
            continue;
        handled = true;
        UIControl* const button = GetControlById(control);
        if (UIEvent* const event =
                button != nullptr ? button->GetTriggerEvent(kUITriggerClicked) : nullptr)
            event->ProcessEvent(this, button);
    }
    // The digit keys choose a player while the player box is shown.
    const VHSEPlayerScreen* const players = VHSEGetPlayerScreen(this);
    if (VHSEChoosePlayerByKey(mPlayerBox, players != nullptr ? players->GetPlayerCount() : 0))
        handled = true;
    return handled;
}

ESResult VHUIFScenarioEditor::UpdateKeyboard()
{
    if (mBusy)
        return keseOK;
    if (GetKeyboardCaptured() == nullptr) {
        if (UpdateEditorKeys())
            return keseOK;
        GetPage(static_cast<unsigned long>(mCurrentRow))->UpdateKeys();
    }
    return UIForm::UpdateKeyboard();
}

bool VHUIFScenarioEditor::GetIsOverPanel(const GE2DPoint& point) const
{
    if (IsFullScreen(mCurrentRow))
        return true;
    // A page's paint surface lies over the game view: the pointer is still over the map.
    if (GetMouseOverControl() != nullptr &&
        dynamic_cast<const VHUIFSEPaint*>(GetMouseOverControl()) == nullptr)
        return true;
    if (point.y >= kVHSEPanelTop && point.y < kVHSEDesignHeight)
        return true;
    if (mCurrentRow == kTriggersRow && point.y >= 280.0f && point.y < kVHSEPanelTop)
        return true;
    return mCurrentRow == kUnitsRow && point.x <= 224.0f;
}

ESResult VHUIFScenarioEditor::UpdateMouse()
{
    if (mBusy)
        return keseOK;
    if (GetMouseCaptured() == nullptr) {
        const GE2DPoint& pointer = GetMouseLocation();
        GetPage(static_cast<unsigned long>(mCurrentRow))
            ->MouseMove(GetIsOverPanel(pointer) ? GE2DPoint(-1.0f, -1.0f) : pointer);
    }
    return UIForm::UpdateMouse();
}

void VHUIFScenarioEditor::DrawBackground(const GERectangle& area)
{
    UIForm::DrawBackground(area);
    // Over the panel band's picture, or the full picture of a page that hides the world.
    GetPage(static_cast<unsigned long>(mDrawnRow.load()))->Draw(area);
}

void VHUIFScenarioEditor::LeaveTab()
{
    if (!mOpening)
        GetPage(static_cast<unsigned long>(mCurrentRow))->Leave();
    if (mBrush != nullptr)
        mBrush->SetActive(false);
    if (mGroupEnabled) {
        mGroupEnabled = false;
        if (UIEntityGroup* const group = GetEntityGroup(mCurrentGroupID))
            group->Disable();
    }
}

void VHUIFScenarioEditor::ShowWorld(const bool shown)
{
    // The display keeps the last world drawn: a page without the world is drawn on black.
    if (mPanel != nullptr)
        mPanel->SetBand(GERectangle::FromEdges(0.0f, shown ? kVHSEPanelTop : 0.0f,
                                               kVHSEDesignWidth - 1.0f, kVHSEDesignHeight - 1.0f));
    VHSEShow(mMiniMap, shown);
    if (shown)
        VHPostGraphicsAll();
    else
        VHPostGraphicsInterfaceOnly();
}

void VHUIFScenarioEditor::SelectTab(const unsigned char tabID, const long row)
{
    if (row < 0 || row >= static_cast<long>(kVHSETabCount) || tabID >= kVHSEGroupCount)
        return;
    // A page over the whole window hides the world; the world comes back with the next page
    // that leaves a view (only while the editor is open: the form's construction checks a tab).
    if (IsFullScreen(mCurrentRow) != IsFullScreen(row)) {
        if (mEntered)
            ShowWorld(!IsFullScreen(row));
        SetAllControlsDirty();
    }
    LeaveTab();
    mCurrentRow = row;
    mDrawnRow = row;
    if (UIEntityGroup* const group = GetEntityGroup(tabID))
        group->Enable();
    mGroupEnabled = true;
    mCurrentGroupID = tabID;
    VHUIFSEMainGroup* const page = GetPage(static_cast<unsigned long>(row));
    page->Enter();
    page->Load();
}

void VHUIFScenarioEditor::ResumeCurrentGroup()
{
    mBusy = false;
    GetPage(static_cast<unsigned long>(mCurrentRow))->Load();
}

void VHUIFScenarioEditor::RefreshCurrentGroup()
{
    GetPage(static_cast<unsigned long>(mCurrentRow))->Store();
}

void VHUIFScenarioEditor::SetGameView(const bool hidden)
{
    SetWholeWindowView();
    mViewHidden = hidden;
    VHUIFSEMainGroup* const page = GetPage(static_cast<unsigned long>(mCurrentRow));
    if (hidden)
        page->Disable();
    else
        page->Enable();
}

void VHUIFScenarioEditor::SetLoadText(const UWideString& text)
{
    mLoadText->SetText(text, true);
}

void VHUIFScenarioEditor::PostLoadEvent(UReferenceCounter* event)
{
    mBusy = true;
    if (mLoadThread != nullptr)
        mLoadThread->Post40B(event);
}

void VHUIFScenarioEditor::PostShowLoadedObject(UReferenceCounter* object)
{
    mBusy = true;
    if (mLoadThread != nullptr)
        mLoadThread->Post40C(object);
}

void VHUIFScenarioEditor::ExitEditor(const bool test)
{
    mTabButtons[0]->CheckDirect();
    mOpening = true;
    if (mLoadThread != nullptr) {
        if (test) {
            VHSEGame().RebuildActiveUnits();
            if (VHSEGame().IsEditingScenario())
                mLoadThread->Post404();
            else
                mLoadThread->Post405();
        } else {
            mLoadThread->Post401();
        }
        // The thread ends after this request; it is joined when the next one is made.
        mEndingThread = std::move(mLoadThread);
    }
    mOpening = false;
    mBusy = true;
}
