#include "VHUIFError.h"

#include "UIManager.h"
#include "VHUserInterface.h"

VHUIFError::VHUIFError(UIManager* manager) : UIForm(kFormID)
{
    SetManager(manager);
}

void VHUIFError::Show(VHUIFErrorKind kind, const UWideString& text, long style, UIForm* parent)
{
    mKind = kind;
    mText = text;
    mStyle = style;
    mParent = parent;
    if (gUserInterface != nullptr)
        gUserInterface->SwitchToForm(this);
}

void VHUIFError::DisplayMessage(const UWideString& text, long style, UIForm* parent,
                                VHUIFErrorCallback ok, bool flag)
{
    mCallbacks[0] = ok;
    mFlag = flag;
    Show(VHUIFErrorKind::kMessage, text, style, parent);
}

void VHUIFError::DisplayQuestion(const UWideString& text, long style, UIForm* parent,
                                 VHUIFErrorCallback yes, VHUIFErrorCallback no)
{
    mCallbacks[0] = yes;
    mCallbacks[1] = no;
    Show(VHUIFErrorKind::kQuestion, text, style, parent);
}

void VHUIFError::DisplayYesNoCancel(const UWideString& text, long style, UIForm* parent,
                                    VHUIFErrorCallback yes, VHUIFErrorCallback no)
{
    mCallbacks[0] = yes;
    mCallbacks[1] = no;
    Show(VHUIFErrorKind::kYesNoCancel, text, style, parent);
}

void VHUIFError::DisplayCancel(const UWideString& text, long style, UIForm* parent,
                               VHUIFErrorCallback cancel, UIForm* second)
{
    mCallbacks[0] = cancel;
    mSecond = second;
    Show(VHUIFErrorKind::kCancel, text, style, parent);
}

void VHUIFError::DisplayPassword(const UWideString& text, long style, VHUIFPasswordCallback entered,
                                 bool flag)
{
    mPasswordCallback = entered;
    mFlag = flag;
    Show(VHUIFErrorKind::kPassword, text, style, nullptr);
}

void VHUIFError::Press(unsigned long button)
{
    Dismiss(button < 3 ? mCallbacks[button] : nullptr);
}

void VHUIFError::EnterPassword(const UWideString& password)
{
    if (mPasswordCallback != nullptr)
        mPasswordCallback(password);
    Dismiss(nullptr);
}

void VHUIFError::Dismiss(VHUIFErrorCallback callback)
{
    if (GetManager() != nullptr && GetManager()->GetTopForm() == this)
        GetManager()->Pop();
    if (gUserInterface == nullptr)
        return;
    // The callback gets the form the box was shown over, else the box itself.
    VHUIFErrorCallbackData* const data =
        new VHUIFErrorCallbackData{callback, mParent != nullptr ? mParent : this};
    gUserInterface->PostErrorClosed(this, data);
}
