// The game's message box, the error form: one text with one button (OK), two (yes, no), three
// (yes, no, cancel), a cancel button alone, or a password prompt. The form manager makes a new one
// for every box it shows; the box switches itself onto the form stack through the interface
// thread. A button closes it: the box leaves the stack and posts its close message with the
// button's callback, which the interface thread runs once the box is off the stack, deleting the
// box afterwards. Until the game's own error form is built, the box keeps its buttons as data.
#pragma once

#include "UIForm.h"
#include "UWideString.h"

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

class VHUIFError : public UIForm
{
public:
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
