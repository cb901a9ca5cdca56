// The descriptions of the controls table by row index and the factory that makes a row's control.
// Loading keeps one description per row, already converted to what the controls need (floats,
// colours from 0 to 1, an anchored layout); rows with a negative id are null entries. When a form
// opens it asks the description of each of its rows for the control: the row's control type chooses
// the class, the row's fields become the constructor's arguments and the control's settings, the
// row's text ids become texts. Types from 1000 are the game's own controls, which the UI manager
// makes. When the screen size changes, the description lays its control out again. The
// descriptions own their strings and event lists.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "GEColor.h"
#include "GERectangle.h"
#include "UIEntity.h"
#include "UIEvent.h"
#include "UILayoutUtility.h"
#include "UString.h"
#include "UWideString.h"

class FSFileSpec;
class GEBitmap;
class GEFont;
class GEText;
class UIControl;
class UIForm;
class UIManager;
struct UIDbControl;

// The first control type of the game's own controls.
constexpr uint64_t kUIUserDefinedControlType = 1000;

class UIControlsTable : public UIEntity
{
public:
    explicit UIControlsTable(const UIDbControl& row);
    ~UIControlsTable() override;
    UIControlsTable(const UIControlsTable&) = delete;
    UIControlsTable& operator=(const UIControlsTable&) = delete;

    // Reads the controls table into sUIControlsArray (replacing what it held): the result of the
    // table's read, with `error` naming the fault of a damaged table.
    static ESResult Create(FSFileSpec& file, UString* error = nullptr);
    // The same, then every row is given to the form of its form id among the manager's forms
    // (the form makes its control from it when it opens).
    static ESResult Create(FSFileSpec& file, UIManager* manager, UString* error = nullptr);
    // The description at `row`, or null for a skipped row or an index outside the table.
    static UIControlsTable* GetRow(uint64_t row);
    static void DeleteAll();

    // The control of this row on `form` (the caller owns it), or null for the types that make
    // nothing; types from 1000 go to the manager's CreateUserDefinedControl.
    UIControl* CreateControl(UIManager* manager, UIForm* form) const;
    // Lays the row's control out again on the manager's current screen; nothing for null.
    void RelayoutControl(UIControl* control, UIManager* manager, UIForm* form) const;
    // The control's rectangle on the current screen, and the rectangle its font is chosen for.
    void CalculateControlRectangle(UIManager* manager, const UIForm* form, GERectangle& rectangle,
                                   GERectangle& fontRectangle) const;
    // The box of a combo box in the row's rectangle and the height of its list.
    void CalculateComboBoxRectangle(const UIForm* form, const GERectangle& rectangle,
                                    GERectangle& boxRectangle, long& listHeight) const;
    // A face of `fileName` whose part `sourceRectangle` is stretched over `rectangle`, with one
    // reference for the caller; null when the texture cannot be loaded.
    GEBitmap* CreateBitmap(UIManager* manager, const GERectangle& rectangle,
                           const UString& fileName, bool hasAlpha,
                           const GERectangle& sourceRectangle) const;
    // The texts of ids mStringTableBegin to mStringTableEnd in order; none when the range starts
    // below 1 or is reversed.
    void SetupStringArray(std::vector<UWideString>& texts) const;
    // The text of id mStringTableBegin, empty below 1.
    UWideString GetRowText() const;
    // Chooses mFont for a control in `rectangle` on `form` (the font table's entry, scaled to the
    // control or to the form's scale).
    void SetupFont(UIManager* manager, const UIForm* form, const GERectangle& rectangle,
                   bool scaleToHeight) const;
    // Gives `text` the row's text colour.
    void SetupGEText(GEText* text) const;
    // Re-stretches the faces of a control that were stretched over `oldRectangle`.
    void StretchBitmaps(UIManager* manager, UIControl* control,
                        const GERectangle& oldRectangle) const;
    void StretchBitmap(UIManager* manager, GEBitmap* bitmap, const GERectangle& oldRectangle,
                       const GERectangle& newRectangle) const;
    // The font chosen while a control is being made or laid out (null otherwise); the game's
    // controls read it in CreateUserDefinedControl.
    GEFont* GetFont() const { return mFont; }
    void ReleaseFont() const;

    std::vector<UIEventData> mEvents;
    UILayoutUtility mLayout;
    GERectangle mNormalRect;
    GERectangle mPressedRect;
    GERectangle mFocusedRect;
    GEColor mBackgroundColor;
    GEColor mTextColor;
    GEColor mSelectedColor;
    GEColor mFocusedLineColor;
    UString mNormalFileName;
    UString mPressedFileName;
    UString mFocusedFileName;
    UString mButtonDownSound;
    UString mButtonUpSound;
    float mBackgroundOpacity = 0.0f;
    float mTextBoxOpacity = 0.0f;
    float mScrollBarBgOpacity = 0.0f;
    int64_t mID = -1;
    int64_t mFormID = -1;
    uint64_t mGroup = 0;
    uint64_t mControlType = 0;
    int64_t mFormIndex = 0;
    int64_t mBorderThickness = 0;
    // The help text id (negative ids are 0).
    int64_t mStringTableID = 0;
    uint64_t mFontTableIndex = 0;
    int64_t mBlinkRate = 0;
    int64_t mStringTableBegin = 0;
    int64_t mStringTableEnd = 0;
    int64_t mTextAlignment = 0;
    int64_t mMaxChars = 0;
    int64_t mStartCurrentSelection = 0;
    int64_t mStartRange = 0;
    int64_t mEndRange = 0;
    int64_t mCurrentRange = 0;
    int64_t mPageSize = 0;
    bool mIsVisible = true;
    bool mStartChecked = false;
    bool mListBoxAlwaysDirty = false;
    bool mSortListBox = false;
    bool mFocusedHasAlpha = false;
    bool mPressedHasAlpha = false;
    bool mNormalHasAlpha = false;
    bool mAlwaysDirty = false;
    bool mFitRectToText = false;
    bool mScaleToControl = false;
    bool mLoopMovie = false;

    static inline std::vector<UIControlsTable*> sUIControlsArray;

private:
    UIControl* MakeControl(UIManager* manager, UIForm* form, const GERectangle& rectangle) const;
    UIControl* CreateBitmapControl(UIManager* manager, UIForm* form,
                                   const GERectangle& rectangle) const;
    UIControl* CreateButton(UIManager* manager, UIForm* form, const GERectangle& rectangle) const;
    UIControl* CreateCheckBox(UIForm* form, const GERectangle& rectangle) const;
    UIControl* CreateEditBox(UIForm* form, const GERectangle& rectangle) const;
    UIControl* CreateComboBox(UIForm* form, const GERectangle& rectangle) const;
    UIControl* CreateFileListBox(UIForm* form, const GERectangle& rectangle) const;
    UIControl* CreateRadioButton(UIManager* manager, UIForm* form,
                                 const GERectangle& rectangle) const;
    UIControl* CreateListBox(UIForm* form, const GERectangle& rectangle) const;
    UIControl* CreateStatusBar(UIForm* form, const GERectangle& rectangle) const;
    UIControl* CreateScrollBar(UIForm* form, const GERectangle& rectangle) const;
    UIControl* CreateSlider(UIForm* form, const GERectangle& rectangle) const;
    UIControl* CreateTextLabel(UIForm* form, const GERectangle& rectangle) const;
    UIControl* CreateScrollingTextLabel(UIForm* form, const GERectangle& rectangle) const;
    UIControl* CreateMovie(UIManager* manager, UIForm* form, const GERectangle& rectangle) const;
    UIControl* CreateGraph(UIForm* form, const GERectangle& rectangle) const;

    // Set only while a control is made or laid out; holds one reference.
    mutable GEFont* mFont = nullptr;
};
