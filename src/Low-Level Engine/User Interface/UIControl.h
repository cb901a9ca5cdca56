// The base of every control: its rectangle, form and slot, id and kind, display mode, background
// quad with colour and opacity, bevelled border, dirty flag, help text, mouse-button tracking and
// the handlers bound to its triggers. A control lives in two halves: on the user-interface thread
// it takes input and changes its state; at the start of each frame the graphics thread has it copy
// what is to be drawn (CopyData), and the drawing later in the frame reads only those copies.
// A fired trigger queues its handler at the UI manager, which runs it in its next pass.
#pragma once

#include <cstdint>
#include <map>

#include "ESResult.h"
#include "GE2DPoint.h"
#include "GEColor.h"
#include "GERectangle.h"
#include "UIEntity.h"
#include "UString.h"
#include "UWideString.h"

class GEFont;
class GERhombus;
class GERasterizer;
class GESurface;
class ISEntity;
class UIEvent;
class UIForm;

// Control kinds, as GetType returns them.
constexpr uint64_t kUIKindGame = 0;
constexpr uint64_t kUIKindButton = 1;
constexpr uint64_t kUIKindCheckBox = 2;
constexpr uint64_t kUIKindComboBox = 3;
constexpr uint64_t kUIKindEditBox = 4;
constexpr uint64_t kUIKindListBox = 5;
constexpr uint64_t kUIKindRadioButton = 6;
constexpr uint64_t kUIKindScrollBar = 7;
constexpr uint64_t kUIKindSlider = 8;
constexpr uint64_t kUIKindStatusBar = 9;
constexpr uint64_t kUIKindBitmap = 10;
constexpr uint64_t kUIKindTextLabel = 11;
constexpr uint64_t kUIKindTriStateCheckBox = 12;
constexpr uint64_t kUIKindGraph = 13;

// Trigger ids fired by controls.
constexpr uint64_t kUITriggerValueChanged = 1000;
constexpr uint64_t kUITriggerChecked = 1001;
constexpr uint64_t kUITriggerUnchecked = 1002;
constexpr uint64_t kUITriggerSelectionChanged = 1003;
constexpr uint64_t kUITriggerDoubleClicked = 1004;
constexpr uint64_t kUITriggerListOpened = 1005;
constexpr uint64_t kUITriggerListClosed = 1006;
constexpr uint64_t kUITriggerPressed = 1007;
constexpr uint64_t kUITriggerClicked = 1008;
constexpr uint64_t kUITriggerEnter = 1009;
constexpr uint64_t kUITriggerMouseEntered = 1010;
constexpr uint64_t kUITriggerMouseLeft = 1011;
constexpr uint64_t kUITriggerScrollingFinished = 1012;
constexpr uint64_t kUITriggerRightPressed = 1013;
constexpr uint64_t kUITriggerRightClicked = 1014;

// The result of input a control does not handle (the form passes it on).
constexpr ESResult kUINotHandled = 9;

class UIControl : public UIEntity
{
public:
    UIControl(unsigned long kind, unsigned long id, const GERectangle& rectangle, UIForm* form,
              unsigned long formIndex, unsigned long borderThickness);
    ~UIControl() override;
    UIControl(const UIControl&) = delete;
    UIControl& operator=(const UIControl&) = delete;

    virtual void AddIMEResultString(const UWideString& text) { (void)text; }
    virtual ESResult ChangeIMECompositionString(const UWideString& text, const UString& attributes,
                                                unsigned long cursor)
    {
        (void)text, (void)attributes, (void)cursor;
        return kUINotHandled;
    }
    virtual void ChangeFont(GEFont* font) { (void)font; }
    virtual ESResult CloseIMECompositionString() { return kUINotHandled; }
    // Graphics thread, start of each frame: the drawn copies take the live state.
    virtual void CopyData();
    // Graphics thread: the background quad, then the border, from the copies.
    virtual void DrawPolygons();
    virtual ESResult DrawTextA();
    // The help text when one is set.
    virtual bool GetHelpString(UWideString& text) const;
    virtual bool GetIMEEnabled() const { return false; }
    virtual bool GetTabable() const { return true; }
    // Whether a check box or radio button is checked; false for other controls.
    virtual bool GetChecked() const { return false; }
    virtual uint64_t GetType() const { return mType; }
    virtual void HideControl() {}
    virtual void MouseLButtonDown() = 0;
    virtual void MouseLButtonUp() = 0;
    virtual void MouseLButtonDoublePressed();
    virtual void MouseMove(const GE2DPoint& point) = 0;
    virtual void MouseRButtonDown() = 0;
    virtual void MouseRButtonUp() = 0;
    virtual ESResult MouseWheelTurned(long amount)
    {
        (void)amount;
        return kUINotHandled;
    }
    virtual ESResult OpenIMECompositionString() { return kUINotHandled; }
    virtual void ReleaseCapturedKeyboard();
    virtual void ReleaseCapturedMouse();
    virtual void SetBgColor(const GEColor& color);
    virtual void SetBgOpacity(float opacity);
    virtual void SetDirty(bool dirty);
    virtual void SetDisplayMode(unsigned long mode);
    virtual void SetLocation(const GE2DPoint& point);
    virtual void SetRectangle(const GERectangle& rectangle);
    virtual void TabbedTo() = 0;
    virtual void TabbedFrom() = 0;
    virtual void UpdateKeyboard() = 0;
    virtual ESResult UpdateTranslatedKey(const char* text, short length)
    {
        (void)text, (void)length;
        return keseOK;
    }
    // Draws the bevelled border of `rectangle` through the current draw mapping.
    virtual void DrawBorder(const GERectangle& rectangle, unsigned long thickness);

    // Binds `event` to `trigger` in place of the handler bound before (null only removes it).
    // A handler whose initialisation fails is not bound: its failure is returned.
    ESResult SetTriggerEvent(uint64_t trigger, UIEvent* event);
    UIEvent* GetTriggerEvent(uint64_t trigger) const;
    // Queues the bound handler at the UI manager's trigger queue with a reference of its own.
    void FireTriggerEvent(uint64_t trigger);
    // The form's mouse update for the control under (or holding) the pointer.
    void UpdateMouse(const GE2DPoint& point);

    void CaptureKeyboard();
    void CaptureMouse();
    bool GetHasKeyboardCapture() const;
    bool GetHasMouseCapture() const;
    bool GetLeftMouseButtonDown() const;
    bool GetRightMouseButtonDown() const;
    // The border thickness in the form's design units.
    float GetLayoutBorder() const;
    uint64_t GetFormMapAnchor() const;
    const GE2DPoint& GetMouseLocation();
    void SetBgRectangle(const GERectangle& rectangle);

    GERasterizer* GetRasterizer() const;
    unsigned long GetScreenIndex() const;
    GESurface* GetDrawingSurface() const;

    // Key tests for controls that handle keys; the keypad keys count while Num Lock is off.
    static bool UpKeyPressed();
    static bool DownKeyPressed();
    static bool LeftKeyPressed();
    static bool RightKeyPressed();
    static bool HomeKeyPressed();
    static bool EndKeyPressed();
    static bool DeleteKeyPressed();
    static bool EnterKeyPressed();
    static bool ShiftKeyPressed();

    UIForm* GetForm() const { return mForm; }
    uint64_t GetID() const { return mID; }
    uint64_t GetFormIndex() const { return mFormIndex; }
    uint64_t GetDisplayMode() const { return mDisplayMode; }
    const GERectangle& GetRectangle() const { return mRectangle; }
    const GERectangle& GetDrawnRectangle() const { return mDrawnRectangle; }
    bool GetDirty() const { return mDirty; }
    uint64_t GetDrawCount() const { return mDrawCount; }
    uint64_t GetBorderThickness() const { return mBorderThickness; }
    void SetBorderThickness(uint64_t thickness) { mBorderThickness = thickness; }
    void SetRaised(bool raised) { mRaised = raised ? 1 : 0; }
    void SetBorderOpacity(float opacity) { mBorderOpacity = opacity; }
    void SetAlwaysDirty(bool always) { mAlwaysDirty = always; }
    void SetHelpTextID(uint64_t id) { mHelpTextID = id; }
    uint64_t GetHelpTextID() const { return mHelpTextID; }
    void SetMapAnchor(uint64_t anchor) { mMapAnchor = anchor; }
    bool GetBackgroundVisible() const { return mBackgroundVisible; }
    const GEColor& GetBgColor(unsigned long corner) const { return mBackgroundColor[corner & 3]; }
    float GetBgOpacity(unsigned long corner) const { return mBackgroundOpacity[corner & 3]; }
    const GERectangle& GetBgRectangle() const { return mBackgroundRectangle; }

    // Draws a border strip from (x1, y1) to (x2, y2), each pixel covered by the quad from half a
    // pixel before to half a pixel after it; a strip with x2 < x1 or y2 < y1 draws nothing.
    static void DrawBorderStrip(GERasterizer* rasterizer, unsigned long screen,
                                const GEColor& colour, float opacity, float x1, float y1, float x2,
                                float y2);

    // The keys of the system keyboard, looked up by the first control built.
    static inline ISEntity* sSpaceKey = nullptr;
    static inline ISEntity* sEnterKey = nullptr;
    static inline ISEntity* sControlKey = nullptr;
    static inline ISEntity* sAltKey = nullptr;
    static inline ISEntity* sEndKey = nullptr;
    static inline ISEntity* sHomeKey = nullptr;
    static inline ISEntity* sLeftKey = nullptr;
    static inline ISEntity* sRightKey = nullptr;
    static inline ISEntity* sUpKey = nullptr;
    static inline ISEntity* sDownKey = nullptr;
    static inline ISEntity* sDeleteKey = nullptr;
    static inline ISEntity* sBackSpaceKey = nullptr;
    static inline ISEntity* sNumEndKey = nullptr;
    static inline ISEntity* sNumHomeKey = nullptr;
    static inline ISEntity* sNumLeftKey = nullptr;
    static inline ISEntity* sNumRightKey = nullptr;
    static inline ISEntity* sNumUpKey = nullptr;
    static inline ISEntity* sNumDownKey = nullptr;
    static inline ISEntity* sNumDeleteKey = nullptr;
    static inline ISEntity* sNumEnterKey = nullptr;
    static inline ISEntity* sCutKey = nullptr;
    static inline ISEntity* sCopyKey = nullptr;
    static inline ISEntity* sPasteKey = nullptr;
    static inline ISEntity* sInsertKey = nullptr;
    // Fetches the key statics from the system keyboard (again, when `force` is set).
    static void LookUpKeys(bool force);
    // Whether a lock key is on (144 Num Lock); the platform's state unless a test sets its own.
    typedef int (*KeyToggled)(uint32_t virtualKey);
    static KeyToggled sKeyToggled;

    // The border colours: dark black and light white until the game sets its own.
    static inline GEColor sDarkBorder{0.0f, 0.0f, 0.0f};
    static inline GEColor sLightBorder{1.0f, 1.0f, 1.0f};

protected:
    // The control occupying this control's form slot: this one, an owner of it, or null.
    UIControl* GetSlotControl() const;
    // The control's entity group is enabled (a control without a form or groups counts as in one).
    bool GetGroupEnabled() const;

    // What the search for the control under the pointer reads of each control, next to the
    // entity kind at the start of the object.
    uint64_t mDisplayMode = 1;
    GERectangle mRectangle;
    std::map<uint64_t, UIEvent*> mTriggerEvents;
    GERectangle mDrawnRectangle;
    // The background quad: the rectangle grown by half a pixel, four corner colours and
    // opacities, and its drawn copy.
    GERectangle mBackgroundRectangle;
    GEColor mBackgroundColor[4];
    float mBackgroundOpacity[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GERhombus* mDrawnBackground;
    UIForm* mForm;
    uint64_t mType;
    uint64_t mRaised = 0;
    uint64_t mDrawnRaised = 0;
    uint64_t mFormIndex;
    uint64_t mID;
    uint64_t mDrawCount = 0;
    uint64_t mBorderThickness;
    uint64_t mHelpTextID = 0;
    float mBorderOpacity = 1.0f;
    float mDrawnBorderOpacity = 1.0f;
    bool mDirty = true;
    bool mLeftButtonDown = false;
    bool mRightButtonDown = false;
    bool mDrawnBackgroundVisible = false;
    bool mBackgroundVisible = false;
    bool mAlwaysDirty = false;
    uint64_t mMapAnchor = 1;
    GE2DPoint mMouseLocation;
};
