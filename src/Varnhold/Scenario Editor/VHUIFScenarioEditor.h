// The scenario editor's one form: the live world under a panel band, seven pages behind a row of
// tab buttons (map, elevation, terrain, units, triggers, players, story), the toolbar of the file
// commands (quick load, quick save, save, load, test, exit), undo and redo, the load text label and
// the "Hide UI" box. It owns the editor's unit selection and its load thread. The game's form
// manager makes it once, on the first entry into the editor, and swaps it in at every entry; it
// has no form id, so that the look-up by id never finds it. Everything here runs on the
// user-interface thread.
#pragma once

#include <array>
#include <atomic>
#include <memory>

#include "TMPoll.h"
#include "UIForm.h"
#include "UWideString.h"
#include "VHSEAChangeLoadText.h"
#include "VHSESelection.h"

class UIButton;
class UICheckBox;
class UIComboBox;
class UIEvent;
class UITextLabel;
class UIManager;
class GETexture;
class UReferenceCounter;
class VHAScroll;
class VHCivilization;
class VHSEAQuickSaveLoad;
class VHSELoadThread;
class VHSEPanelBackground;
class VHUIFSEBrushGroup;
class VHUIFSEMainButton;
class VHUIFSEMainGroup;

constexpr unsigned long kVHSEControlCount = 2000;
constexpr unsigned long kVHSEGroupCount = 15;
constexpr unsigned long kVHSETabCount = 7;
constexpr unsigned long kVHSETabButtonID = 220;
// The first slot of the pages' controls, after the form's own.
constexpr unsigned long kVHSEFirstPageSlot = kVHSETabButtonID + 7;
constexpr unsigned long kVHSEMiniMapID = 8;
constexpr unsigned long kVHSELoadTextID = 9;
constexpr unsigned long kVHSEHelpTextID = 16;
constexpr unsigned long kVHSECivBuilderID = 17;
constexpr unsigned long kVHSEHideUIID = 18;
// The pointer rests this long on a control before its help shows.
constexpr unsigned long kVHSEHelpDelay = 600;
// The minimap is drawn again this often.
constexpr unsigned long kVHSEMiniMapPeriod = 500;
// The toolbar's control ids.
constexpr unsigned long kVHSELoadID = 10;
constexpr unsigned long kVHSESaveID = 11;
constexpr unsigned long kVHSEQuickLoadID = 12;
constexpr unsigned long kVHSEQuickSaveID = 13;
constexpr unsigned long kVHSETestID = 14;
constexpr unsigned long kVHSEExitID = 15;
// The design surface and its panel band along the bottom.
constexpr float kVHSEDesignWidth = 800.0f;
constexpr float kVHSEDesignHeight = 600.0f;
constexpr float kVHSEPanelTop = 438.0f;

// One row of the tabs: the page's entity group (its tab id), whether it hides the game view and
// whether it uses the brush group.
struct VHSETabRow
{
    unsigned char mTabID;
    long mHelpText;
    bool mFullScreen;
    bool mBrush;
};
extern const VHSETabRow kVHSETabs[kVHSETabCount];

class VHUIFScenarioEditor : public UIForm, public VHSELoadTextTarget
{
public:
    explicit VHUIFScenarioEditor(UIManager* manager);
    ~VHUIFScenarioEditor() override;
    VHUIFScenarioEditor(const VHUIFScenarioEditor&) = delete;
    VHUIFScenarioEditor& operator=(const VHUIFScenarioEditor&) = delete;

    // Enters the current page, makes the load thread when there is none.
    void Open() override;
    // Leaves the editor: the selection is let go (its units belong to the world left or tested).
    void Close() override;
    // The current page's pass, then the form's.
    void CopyData() override;
    // Nothing while busy; else the current page's keys, then the form's.
    ESResult UpdateKeyboard() override;
    // Nothing while busy; else the page's pointer (-1, -1 over the panel), then the form's.
    ESResult UpdateMouse() override;
    // The form's backgrounds, then the current page's own picture (on the graphics thread).
    void DrawBackground(const GERectangle& area) override;

    // Makes the page of a row current: Leave on the old one (not while opening), its group
    // disabled and the new one's enabled, Enter and Load on the new one.
    void SelectTab(unsigned char tabID, long row);
    void LeaveTab();
    // Clears the busy flag, then Load on the current page.
    void ResumeCurrentGroup();
    // Store on the current page.
    void RefreshCurrentGroup();
    // The game view hidden or shown: Disable or Enable on the current page.
    void SetGameView(bool hidden);
    // An empty text hides the load text label; any other text shows it.
    void SetLoadText(const UWideString& text) override;
    // Sets the busy flag and hands the event or object to the load thread.
    void PostLoadEvent(UReferenceCounter* event);
    void PostShowLoadedObject(UReferenceCounter* object);
    // Leaves the editor (false) or starts a test (true) through the load thread: the first tab
    // becomes current, the thread gets its last request, and the form stays busy until opened.
    void ExitEditor(bool test);
    // The empty hook that the save-and-test step calls before it saves.
    void FnE123D() {}
    bool GetIsOverPanel(const GE2DPoint& point) const;

    // The unit selection (its operations reach the unit page through the display).
    VHSESelection& GetSelection() { return mSelection; }
    const VHSESelection& GetSelection() const { return mSelection; }
    // Between Open and Close: the editor is entered (its free camera on).
    bool IsEntered() const { return mEntered; }
    void SelectUnit(VHUnit* unit) { mSelection.SelectUnit(unit); }
    void DeselectUnit(VHUnit* unit) { mSelection.DeselectUnit(unit); }
    void DeselectFirstUnit() { mSelection.DeselectFirstUnit(); }
    void ClearSelection() { mSelection.ClearSelection(); }

    long GetCurrentRow() const { return mCurrentRow; }
    unsigned char GetCurrentGroupID() const { return mCurrentGroupID; }
    VHUIFSEMainGroup* GetPage(unsigned long row) const;
    // Installs a page in a row (the form owns it); the empty page it replaces is deleted.
    void SetPage(unsigned long row, std::unique_ptr<VHUIFSEMainGroup> page);
    VHUIFSEMainButton* GetTabButton(unsigned long row) const;
    // The running counter of the form's control slots: a page gives each control it makes the
    // counter's value as its form index and advances it.
    unsigned long& GetControlCounter() { return mControlCounter; }
    // Adds a page's control to an entity group. A control past the form's slots (a mod's page
    // that makes too many) is refused with a log line; the page still owns it.
    ESResult AddPageControl(UIControl* control, unsigned char group);
    // Takes a page's control out of the form and its group before the page deletes it.
    void RemovePageControl(UIControl* control, unsigned char group);
    bool IsBusy() const { return mBusy; }
    bool IsViewHidden() const { return mViewHidden; }
    bool GetExitAfterOpen() const { return mExitAfterOpen; }
    void SetExitAfterOpen(bool exit) { mExitAfterOpen = exit; }
    const UITextLabel* GetLoadTextLabel() const { return mLoadText; }
    VHSELoadThread* GetLoadThread() const { return mLoadThread.get(); }
    VHSEAQuickSaveLoad* GetQuickSaveLoad() const { return mQuickSaveLoad; }
    // The player combo box (id 329): the player page fills it and shows it on its tech tree.
    UIComboBox* GetPlayerBox() const { return mPlayerBox; }
    // The brush of the elevation and terrain pages, and the trigger screen's area shown by it.
    VHUIFSEBrushGroup* GetBrushGroup() const { return mBrush.get(); }
    void SetPaintArea(const GERectangle& area);
    // The minimap (hidden at start): the flare effect's controls stand where it is drawn, so
    // its editor hides it while shown.
    UIControl* GetMiniMap() const { return mMiniMap; }
    // The pop-up of the help texts (id 16), the civilization-builder button (id 17) and the
    // civilization it edits.
    UITextLabel* GetHelpTextLabel() const { return mHelpText; }
    UIButton* GetCivilizationBuilderButton() const { return mCivBuilder; }
    VHCivilization& GetCivilization() { return *mCivilization; }
    // The edge scrolling of the view: the pointer at the window's edges (the game view's while a
    // paint stroke holds the pointer in it) moves the camera.
    VHAScroll& GetScroll() { return *mScroll; }
    // The scroll region: the whole window, or the game view less its last pixel row and column.
    void SetScrollRegion(bool gameView);

private:
    void CreateLabels();
    void CreatePanelButtons();
    void CreateTabButtons();
    void CreateToolbarButtons();
    void CreateHideUI();
    void CreateCivilizationBuilder();
    // The camera's keys: the wheel and the bracket keys zoom.
    void CreateHotKeys();
    // The player combo box and the pages, their controls in the slots from `slot` on.
    void CreatePages(unsigned long& slot);
    // The brush group and the map, elevation and terrain pages.
    void CreateMapPages(unsigned long& slot);
    // The editor's own keys, fired as their toolbar buttons' clicks; true when one was pressed.
    bool UpdateEditorKeys();
    void Bind(UIControl* control, uint64_t trigger, UIEvent* event);
    bool IsFullScreen(long row) const;
    // The game view over the whole window (the free camera's pixels).
    void SetWholeWindowView();
    // The renderer draws the world and the interface, or the interface alone.
    void ShowWorld(bool shown);

    VHSESelection mSelection;
    std::array<std::unique_ptr<VHUIFSEMainGroup>, kVHSETabCount> mPages;
    std::array<VHUIFSEMainButton*, kVHSETabCount> mTabButtons{};
    std::vector<UIControl*> mOwnedControls;
    UITextLabel* mLoadText = nullptr;
    UIControl* mMiniMap = nullptr;
    UITextLabel* mHelpText = nullptr;
    UIButton* mCivBuilder = nullptr;
    std::unique_ptr<VHCivilization> mCivilization;
    std::unique_ptr<VHAScroll> mScroll;
    // The sheet of the tab and toolbar buttons' pictures ("textures\SE Buttons"), or null.
    GETexture* mButtonSheet = nullptr;
    TMPoll mMiniMapTimer{kVHSEMiniMapPeriod, false, true};
    // The pointer when the editor opened, and whether it has moved since.
    GE2DPoint mOpenPointer;
    bool mPointerMoved = false;
    // The form owns it.
    VHSEPanelBackground* mPanel = nullptr;
    UICheckBox* mHideUI = nullptr;
    UIComboBox* mPlayerBox = nullptr;
    VHSEAQuickSaveLoad* mQuickSaveLoad = nullptr;
    std::unique_ptr<VHSELoadThread> mLoadThread;
    // A thread told to leave or test, joined when the next one is made or the form goes.
    std::unique_ptr<VHSELoadThread> mEndingThread;
    unsigned long mControlCounter = kVHSEFirstPageSlot;
    unsigned char mCurrentGroupID = 0;
    long mCurrentRow = 0;
    // The current row as the graphics thread reads it.
    std::atomic<long> mDrawnRow{0};
    bool mGroupEnabled = false;
    bool mOpening = false;
    bool mEntered = false;
    bool mBusy = false;
    bool mViewHidden = false;
    bool mExitAfterOpen = false;
    // Whether sight updates ran when the editor opened.
    long mSightUpdates = 1;
    UWideString mCaption;
    std::unique_ptr<VHUIFSEBrushGroup> mBrush;
};
