// The game's message box, the error form: one text with one button (OK), two (yes, no), three
// (yes, no, cancel), a cancel button alone, or a password prompt. The form manager makes a new one
// for every box it shows; the box switches itself onto the form stack through the interface
// thread. A button closes it: the box leaves the stack and posts its close message with the
// button's callback, which the interface thread runs once the box is off the stack, deleting the
// box afterwards. A password typed into the box travels only in the close message and is wiped
// there once its callback has run; it is never written to a log.
#pragma once

#include <vector>

#include "GERectangle.h"
#include "GERhombus.h"
#include "UIButton.h"
#include "UIForm.h"
#include "UWideString.h"

class UIEditBox;
class UIFont;
class VHUIBGenericBackground;
class UIManager;
class UITextLabel;

typedef void (*VHUIFErrorCallback)(UIForm* form);
typedef void (*VHUIFPasswordCallback)(const UWideString& password);

// What the close message carries: the callback of the pressed button and the form it is given.
struct VHUIFErrorCallbackData
{
    VHUIFErrorCallback mCallback = nullptr;
    UIForm* mForm = nullptr;
    // The password prompt's callback and the entry it is handed; the entry is wiped after it ran.
    VHUIFPasswordCallback mPasswordCallback = nullptr;
    UWideString mPassword;
};

// Overwrites a text's bytes with zeros in place, so that a password leaves no copy behind.
void VHWipeText(UWideString& text);

class VHUIFError;

// The highlight drawn under each of the box's buttons: one quad over the button's rectangle in
// white at opacity 0.4.
class VHUIFErrorButtonHighlight
{
public:
    void Draw(const UIButton& button);

private:
    GERhombus mQuad;
};

// The box's OK (or Yes) button: released, it marks itself pressed and closes the box.
class VHUIFEBOK : public UIButton
{
public:
    VHUIFEBOK(VHUIFError* form, unsigned long id);
    void ButtonUp() override;
    void DrawPolygons() override;
    bool IsPressed() const { return mPressed; }
    void SetPressed(bool pressed) { mPressed = pressed; }

private:
    VHUIFError* mOwner;
    bool mPressed = false;
    VHUIFErrorButtonHighlight mHighlight;
};

// The box's No and Cancel buttons: released, they close back to their return form (the box
// alone when there is none).
class VHUIFEBCancel : public UIButton
{
public:
    VHUIFEBCancel(VHUIFError* form, unsigned long id);
    void ButtonUp() override;
    void DrawPolygons() override;
    bool IsPressed() const { return mPressed; }
    void SetPressed(bool pressed) { mPressed = pressed; }
    void SetReturnForm(UIForm* form) { mReturnForm = form; }
    UIForm* GetReturnForm() const { return mReturnForm; }

private:
    VHUIFError* mOwner;
    UIForm* mReturnForm = nullptr;
    bool mPressed = false;
    VHUIFErrorButtonHighlight mHighlight;
};

enum class VHUIFErrorKind
{
    kMessage,
    kQuestion,
    kYesNoCancel,
    kCancel,
    kPassword,
};

// Where a box's control goes: the message label (0), OK (1), No (2), Cancel (3) or the password
// box (4), in window pixels.
struct VHUIFErrorPlacement
{
    unsigned long mControl;
    GERectangle mRectangle;
};

class VHUIFError : public UIForm
{
public:
    static constexpr unsigned long kMessageFontRow = 28;

    // The controls of a kind laid out on the design of 1024 x 768 mapped onto `design`: each
    // edge a fraction of it, rounded to whole pixels, the right and bottom edges one pixel in.
    // The label comes last; a plain message's label is not yet centred on its lines.
    static std::vector<VHUIFErrorPlacement> Layout(VHUIFErrorKind kind, const GERectangle& design);
    // The message font's pixel height: the standard 16-pixel font's height scaled by window
    // height / 768, to the nearest pixel.
    static unsigned long MessageFontPixels(unsigned long windowHeight, unsigned long fontHeight);
    // Font row 28 at that height with one reference for the caller; a table without the row
    // gives the standard face at that height and reports the missing row once.
    static UIFont* CreateMessageFont(unsigned long pixels);

    // The form id of every message box.
    static constexpr long kFormID = 2;

    explicit VHUIFError(UIManager* manager);
    ~VHUIFError() override;

    // Opening lays out the controls of the box's kind on the form's design rectangle; so does
    // every change of the window's size.
    void Open() override;
    void RelayoutForm(const GERectangle& screen) override;

    // Leaving the stack posts the close message with the first pressed button's callback (OK,
    // No, Cancel in that order; none when no button was pressed), then the box closes.
    void Close() override;
    // Takes the box off the stack, down to `returnForm` when it is below the box.
    void CloseBack(UIForm* returnForm);

    void DisplayMessage(const UWideString& text, long style, UIForm* parent, VHUIFErrorCallback ok,
                        bool flag);
    void DisplayQuestion(const UWideString& text, long style, UIForm* parent,
                         VHUIFErrorCallback yes, VHUIFErrorCallback no);
    void DisplayYesNoCancel(const UWideString& text, long style, UIForm* parent,
                            VHUIFErrorCallback yes, VHUIFErrorCallback no);
    void DisplayCancel(const UWideString& text, long style, UIForm* parent,
                       VHUIFErrorCallback cancel, UIForm* second);
    void DisplayPassword(const UWideString& text, long style, VHUIFPasswordCallback entered,
                         bool flag);

    // A button pressed: 0 the first (OK, yes, cancel of a cancel box), 1 the second (no), 2 the
    // third (cancel). The box leaves the stack and posts its close message.
    void Press(unsigned long button);
    // The password prompt's entry: typed into the box, then OK.
    void EnterPassword(const UWideString& password);

    VHUIFEBOK* GetOKButton() const { return mOKButton; }
    VHUIFEBCancel* GetNoButton() const { return mNoButton; }
    VHUIFEBCancel* GetCancelButton() const { return mCancelButton; }
    UITextLabel* GetLabel() const { return mError; }
    UIEditBox* GetPasswordBox() const { return mPasswordBox; }
    VHUIBGenericBackground* GetBackground() const { return mBackground; }

    VHUIFErrorKind GetKind() const { return mKind; }
    const UWideString& GetText() const { return mText; }
    long GetStyle() const { return mStyle; }
    UIForm* GetParent() const { return mParent; }

private:
    void Show(VHUIFErrorKind kind, const UWideString& text, long style, UIForm* parent);
    void ShowControls(bool ok, bool no, bool cancel, bool password);
    void LayOutControls();
    // The message font for a window height, given to the label and the password box.
    void RenewMessageFont(unsigned long windowHeight);

    VHUIFErrorKind mKind = VHUIFErrorKind::kMessage;
    UWideString mText;
    long mStyle = 0;
    UIForm* mParent = nullptr;
    UIForm* mSecond = nullptr;
    VHUIFErrorCallback mCallbacks[3] = {};
    VHUIFPasswordCallback mPasswordCallback = nullptr;
    bool mFlag = false;
    VHUIFEBOK* mOKButton = nullptr;
    VHUIFEBCancel* mNoButton = nullptr;
    VHUIFEBCancel* mCancelButton = nullptr;
    UITextLabel* mError = nullptr;
    UIEditBox* mPasswordBox = nullptr;
    // The framed panel behind the box; the form owns it like its other backgrounds.
    VHUIBGenericBackground* mBackground = nullptr;
};
