#include "VHUIFError.h"

#include <cmath>

#include "ESErrorLog.h"
#include "UIFontTable.h"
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

namespace {

// The design edges of the controls, in pixels of 1024 x 768: left, right, top, bottom.
struct DesignEdges
{
    unsigned long mControl;
    float mLeft;
    float mRight;
    float mTop;
    float mBottom;
};

constexpr unsigned long kLabel = 0;
constexpr unsigned long kOK = 1;
constexpr unsigned long kNo = 2;
constexpr unsigned long kCancel = 3;
constexpr unsigned long kPasswordBox = 4;

std::vector<DesignEdges> KindEdges(const VHUIFErrorKind kind)
{
    switch (kind) {
    case VHUIFErrorKind::kMessage: return {{kOK, 451, 573, 465, 491}, {kLabel, 325, 699, 300, 460}};
    case VHUIFErrorKind::kQuestion:
        return {{kOK, 388, 510, 465, 491}, {kNo, 514, 636, 465, 491}, {kLabel, 325, 699, 300, 460}};
    case VHUIFErrorKind::kYesNoCancel:
        return {{kOK, 325, 447, 465, 491},
                {kNo, 451, 573, 465, 491},
                {kCancel, 577, 699, 465, 491},
                {kLabel, 325, 699, 300, 460}};
    case VHUIFErrorKind::kPassword:
        return {{kOK, 451, 573, 465, 491},
                {kPasswordBox, 325, 699, 430, 460},
                {kLabel, 325, 699, 300, 420}};
    case VHUIFErrorKind::kCancel:
        return {{kCancel, 451, 573, 465, 491}, {kLabel, 325, 699, 300, 460}};
    }
    return {};
}

} // namespace

std::vector<VHUIFErrorPlacement> VHUIFError::Layout(const VHUIFErrorKind kind,
                                                    const GERectangle& design)
{
    const float width = design.right - design.left;
    const float height = design.bottom - design.top;
    std::vector<VHUIFErrorPlacement> placements;
    for (const DesignEdges& edges : KindEdges(kind)) {
        const float left = std::round(design.left + width * edges.mLeft / 1024.0f);
        const float right = std::round(design.left + width * edges.mRight / 1024.0f);
        const float top = std::round(design.top + height * edges.mTop / 768.0f);
        const float bottom = std::round(design.top + height * edges.mBottom / 768.0f);
        placements.push_back(
            {edges.mControl, GERectangle::FromEdges(left, top, right - 1.0f, bottom - 1.0f)});
    }
    return placements;
}

unsigned long VHUIFError::MessageFontPixels(const unsigned long windowHeight,
                                            const unsigned long fontHeight)
{
    return static_cast<unsigned long>(
        std::lround(static_cast<double>(fontHeight) * static_cast<double>(windowHeight) / 768.0));
}

UIFont* VHUIFError::CreateMessageFont(const unsigned long pixels)
{
    if (UIFont* const font = UIFontTable::CreateClosestFont(kMessageFontRow, pixels))
        return font;
    static bool sReported = false;
    if (!sReported) {
        sReported = true;
        ESDebugOut("The font table has no row %lu for the message box: it uses the standard "
                   "face\n",
                   kMessageFontRow);
    }
    return UIFontTable::FindOrCreateFont(UWideString("Tahoma"), 0, 0, pixels * 72 / 96 + 1);
}
