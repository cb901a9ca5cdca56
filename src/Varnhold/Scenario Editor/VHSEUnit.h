// The scenario editor's unit page (the Units tab): a list of the classes the designer may place,
// for the world player or the playing players, under six kind buttons and sorted by name, epoch
// or family; choosing one makes its placement ghost follow the pointer and a left press places it;
// a right release ends placing; a double click picks a unit up and the next left press puts it
// down; the rotation button and Comma/Period turn the ghost or the selected units in 45° steps, as
// does a right drag (a right click deletes the unit under the pointer);
// Delete removes the first selected unit and Shift+Delete all of them. The page reads the world
// and changes nothing itself: every change goes to its tools, which post actions.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "GE2DPoint.h"
#include "UILBString.h"
#include "UIRadioButton.h"
#include "VHSESelection.h"
#include "VHSEUnitList.h"
#include "VHUIFSEMainGroup.h"

class GEBitmap;
class GETexture;
class UIControl;
class VHSEUnit;
class VHSEUIBuildGate;
class VHSEUIBuildWall;
class VHSEUICCommandUnits;
class VHSEALasso;
class VHSEAMouseClick;
class VHUICSelectUnits;
class VHUnitClass;
class VHSEUnitTools;
class VHUIFScenarioEditor;
class VHUIFSEUpgradePanel;

// The page's control ids.
constexpr unsigned long kVHSEWorldLayerID = 1000;
constexpr unsigned long kVHSEPlayersLayerID = 1002;
constexpr unsigned long kVHSESortNameID = 1006;
constexpr unsigned long kVHSEUnitListID = 1009;
constexpr unsigned long kVHSECargoListID = 1010;
constexpr unsigned long kVHSERemoveCargoID = 1012;
constexpr unsigned long kVHSERotationID = 1013;
constexpr unsigned long kVHSESelectUnitsID = 1014;
constexpr unsigned long kVHSEFirstKindID = 1030;
constexpr unsigned long kVHSEFirstUpgradePanelID = 1050;
// The units page's entity group (its tab id).
constexpr unsigned char kVHSEUnitGroup = 6;

// The yaw (radians) of a rotation state 0 to 7 (45, 0, -45, -90, -135, 180, 135, 90 degrees);
// 0 for any other state.
float VHSERotationAngle(long state);

// The class list: a line per class with its unit type beside it. A click on a line (or Enter)
// chooses the class.
class VHUIFSELBUnitList : public UILBString
{
public:
    VHUIFSELBUnitList(VHSEUnit* page, const GERectangle& rectangle, UIForm* form,
                      unsigned long formIndex);
    void SetEntries(const std::vector<VHSEUnitListEntry>& entries);
    // The unit type of the selected line, -1 when none.
    long GetSelectedType() const;
    const std::vector<int64_t>& GetTypes() const { return mTypes; }
    void ButtonUp() override;
    void UpdateKeyboard() override;

private:
    VHSEUnit* const mPage;
    std::vector<int64_t> mTypes;
};

// The cargo of the selected units: a line per carried unit, by its class's name, with the unit's
// id beside it (an id, not a pointer: the list outlives no unit it names).
class VHUIFSELBCargoList : public UILBString
{
public:
    VHUIFSELBCargoList(VHSEUnit* page, const GERectangle& rectangle, UIForm* form,
                       unsigned long formIndex);
    // Before the first line whose name is greater, so that equal names keep their order.
    void AddCargo(VHUnit* unit);
    void Clear();
    // The selected line's unit goes to the delete tool.
    void RemoveSelected();
    const std::vector<long>& GetUnitIDs() const { return mUnitIDs; }

private:
    VHSEUnit* const mPage;
    std::vector<long> mUnitIDs;
};

// A kind button: checking it makes its kind the chosen one.
class VHUIFSEBUnitType : public UIRadioButton
{
public:
    VHUIFSEBUnitType(unsigned long id, const GERectangle& rectangle, UIForm* form,
                     unsigned long formIndex, bool checked);
    void Check() override;
};

// The rotation button: a left press turns one step one way, a right press the other way, as do
// Period and Comma; the step is taken on release.
class VHUIFSEBRotation : public UIButton
{
public:
    VHUIFSEBRotation(VHSEUnit* page, const GERectangle& rectangle, UIForm* form,
                     unsigned long formIndex);
    void MouseLButtonDown() override;
    void MouseRButtonDown() override;
    void MouseRButtonUp() override;
    void UpdateKeyboard() override;
    void ButtonUp() override;

    long GetState() const { return mState; }
    void SetState(long state) { mState = state; }
    float GetAngle() const { return VHSERotationAngle(mState); }

private:
    VHSEUnit* const mPage;
    long mState = 0;
    long mStep = 0;
    unsigned long mKeyHeld = 0;
};

class VHSEUnit : public VHUIFSEMainGroup, public VHSESelectionDisplay
{
public:
    explicit VHSEUnit(VHUIFScenarioEditor* editor);
    ~VHSEUnit() override;
    VHSEUnit(const VHSEUnit&) = delete;
    VHSEUnit& operator=(const VHSEUnit&) = delete;

    void Update() override;
    void Leave() override;
    // The page's picture ("textures\\scenunit") under its controls, the part inside `dirty`; on
    // the graphics thread, from the form's background pass.
    void Draw(const GERectangle& dirty) override;
    void Enter() override;
    void MouseMove(const GE2DPoint& point) override;
    void UpdateKeys() override;

    // The selection's display.
    void ShowCargo(bool shown) override;
    void ShowUnitStatus(VHUnit* unit) override;
    void UpdateSelection() override;

    // Rebuilds the list when the layer, the sort or the kind changed since the last build.
    void RefreshUnitList();
    // The class of the list's selected line becomes the one to place, when the layer may place it.
    void SelectUnitType();
    void ReselectUnitType();
    // Drawing a wall of the technology for the current player: the wall tool takes the clicks.
    void StartWall(long technology);
    // The wall tool's finished segment, and its stop.
    void PlaceWall();
    void EndWall();
    bool IsDrawingWall() const { return mDrawingWall; }
    // Setting gates of the class and technology into the current player's walls of a type; a
    // gate taken up waits for the button's release before it follows the pointer.
    void StartGate(VHUnitClass* gateClass, long technology, long wallType, bool waitForRelease);
    void PlaceGate(long x, long y, long orientation);
    void EndGate();
    bool IsPlacingGate() const { return mPlacingGate; }
    VHSEUIBuildGate* GetGateTool() const { return mGate.get(); }
    VHSEUIBuildWall* GetWallTool() const { return mWall.get(); }
    // 0 World Player, 1 Players, 2 neither checked.
    long GetLayer() const;
    // 0 name, 1 epoch, 2 family, 3 none checked.
    long GetSortMode() const;
    static long GetUnitTypeMode();
    static void SetUnitTypeMode(long kind);
    float GetRotationAngle() const;
    // The player slot a placement is for: 0 for the world player, else the player chosen in the
    // form's player box (its line plus one; player 1 while it has none).
    long GetCurrentPlayer() const;

    // The ghosts turned to the rotation (when there are any), else the selected units through the
    // tools.
    void Rotate(float yaw);
    // Replaces the stand-in tools.
    void SetTools(std::unique_ptr<VHSEUnitTools> tools);
    VHSEUnitTools& GetTools() { return *mTools; }

    // The pane of the page's controls at the window's left, (0, 0) to (224, the list's bottom).
    const GERectangle& GetPageRectangle() const { return mPageRectangle; }
    bool HasBackground() const { return mBackground != nullptr; }
    bool IsPlacing() const { return mPlacing; }
    long GetPlacingType() const { return mPlacingType; }
    VHUIFSELBUnitList* GetUnitList() const { return mList; }
    VHUIFSELBCargoList* GetCargoList() const { return mCargo; }
    bool IsCargoShown() const { return mCargoShown; }
    VHUIFSEBRotation* GetRotationButton() const { return mRotation; }
    VHSEUICCommandUnits* GetCommandControl() const { return mCommand; }
    VHUICSelectUnits* GetSelectControl() const { return mSelect; }
    VHSEAMouseClick* GetClickAction() const { return mClick; }
    VHUIFSEUpgradePanel* GetUpgradePanel() const { return mUpgradePanel.get(); }

private:
    template <typename Control>
    Control* Add(Control* control);
    void CreateControls();
    void ClearGhosts();
    void EndPlacing();

    VHUIFScenarioEditor* const mEditor;
    std::unique_ptr<VHSEUnitTools> mTools;
    std::vector<UIControl*> mControls;
    VHUIFSELBUnitList* mList = nullptr;
    UIRadioButton* mWorldLayer = nullptr;
    UIRadioButton* mPlayersLayer = nullptr;
    std::array<UIRadioButton*, 3> mSortButtons{};
    VHUIFSEBRotation* mRotation = nullptr;
    VHUIFSELBCargoList* mCargo = nullptr;
    // The cargo's label, list and remove button, shown and hidden together.
    std::array<UIControl*, 3> mCargoControls{};
    VHSEUICCommandUnits* mCommand = nullptr;
    // The game's click and band gesture over the view, its clicks and bands applied to the
    // editor's own selection by the two actions (one reference each, the page's).
    VHUICSelectUnits* mSelect = nullptr;
    VHSEAMouseClick* mClick = nullptr;
    VHSEALasso* mLasso = nullptr;
    bool mCargoShown = false;
    // Start outside their ranges, so that the first refresh builds the list.
    long mLastKind = 6;
    long mLastSort = 3;
    long mLastLayer = 2;
    long mPlacingType = -1;
    long mUnderPointer = -1;
    bool mPlacing = false;
    bool mDrawingWall = false;
    bool mPlacingGate = false;
    bool mGateWaiting = false;
    std::unique_ptr<VHSEUIBuildWall> mWall;
    std::unique_ptr<VHSEUIBuildGate> mGate;
    std::unique_ptr<VHUIFSEUpgradePanel> mUpgradePanel;
    // Set at construction and never changed after, so the graphics thread reads them freely.
    GERectangle mPageRectangle;
    GETexture* mBackgroundTexture = nullptr;
    GEBitmap* mBackground = nullptr;
};
