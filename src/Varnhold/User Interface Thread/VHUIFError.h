// The game's message box, the error form: one text with one button (OK), two (yes, no), three
// (yes, no, cancel), a cancel button alone, or a password prompt. The form manager makes a new one
// for every box it shows; the box switches itself onto the form stack through the interface
// thread. A button closes it: the box leaves the stack and posts its close message with the
// button's callback, which the interface thread runs once the box is off the stack, deleting the
// box afterwards. Until the game's own error form is built, the box keeps its buttons as data.
#pragma once

#include <vector>

#include "GERectangle.h"
#include "UIForm.h"
#include "UWideString.h"

class UIFont;
class UIManager;

typedef void (*VHUIFErrorCallback)(UIForm* form);
typedef void (*VHUIFPasswordCallback)(const UWideString& password);

// What the close message carries: the callback of the pressed button and the form it is given.
struct VHUIFErrorCallbackData
{
    VHUIFErrorCallback mCallback = nullptr;
    UIForm* mForm = nullptr;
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
    // The password prompt's entry.
    void EnterPassword(const UWideString& password);

    VHUIFErrorKind GetKind() const { return mKind; }
    const UWideString& GetText() const { return mText; }
    long GetStyle() const { return mStyle; }
    UIForm* GetParent() const { return mParent; }

private:
    void Show(VHUIFErrorKind kind, const UWideString& text, long style, UIForm* parent);
    void Dismiss(VHUIFErrorCallback callback);

    VHUIFErrorKind mKind = VHUIFErrorKind::kMessage;
    UWideString mText;
    long mStyle = 0;
    UIForm* mParent = nullptr;
    UIForm* mSecond = nullptr;
    VHUIFErrorCallback mCallbacks[3] = {};
    VHUIFPasswordCallback mPasswordCallback = nullptr;
    bool mFlag = false;
};
