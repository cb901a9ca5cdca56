/*
 * Builds, lays out, shows and closes a modal box whose controls are all created once and then
 * shown or hidden to suit its kind. A Display call stores the callbacks, captions and visible
 * buttons, and Show then records the rest and asks the interface thread to switch to the form.
 * Opening or resizing places the controls through Layout, which maps fixed design edges onto the
 * form's design rectangle. A released button sets its pressed flag before it calls CloseBack to
 * pop the box, and Close reads those flags to choose the callback that it posts. Text and layout
 * therefore depend on mKind, and the posted result on both mKind and the flags.
 */
#include "VHUIFError.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ESErrorLog.h"
#include "GEFont.h"
#include "GERasterizer.h"
#include "UIAnchor.h"
#include "UIEditBox.h"
#include "UIEntityGroup.h"
#include "UIFontTable.h"
#include "UIManager.h"
#include "UResourceFile.h"
#include "UITextLabel.h"
#include "VHUIBGenericBackground.h"
#include "VHUIRhombusHelpers.h"
#include "VHUserInterface.h"
#include "VHUserInterfaceServices.h"

namespace {

constexpr unsigned long kControlCount = 7;
constexpr unsigned long kPasswordLength = 50;
const GEColor kBlack{0.0f, 0.0f, 0.0f};
const GEColor kMessageButtonColor{1.0f, 1.0f, 1.0f};
constexpr float kMessageButtonOpacity = 0.4f;

// A button's caption: the language resource's text, else the built-in English one.
UWideString Caption(const long id, const char* fallback)
{
    // A missing resource file and a failed lookup end the same way, so a box can be captioned even
    // before any language resource exists.
    UWideString text;
    if (gResource != nullptr && gResource->GetString(id, text) == keseOK)
        return text;
    return UWideString(fallback);
}

// Only the size matters here: LayOutControls later gives the controls of the box's kind their real
// rectangles.
GERectangle AtOrigin(const float width, const float height)
{
    return GERectangle::FromEdges(0.0f, 0.0f, width, height);
}

const GEColor kMessageBackgroundColor{0.91f, 0.85f, 0.73f};
constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;

// A drawing font handed to controls, which take their own references: the one made for the
// hand-over is let go at the end of the scope.
class HandedFont
{
public:
    // Takes over one reference without adding another; a null font is allowed and is simply not
    // released.
    explicit HandedFont(GEFont* font) : mFont(font) {}
    ~HandedFont()
    {
        if (mFont != nullptr)
            mFont->Dereference();
    }
    // A copy would release the same reference a second time, so copying is ruled out.
    HandedFont(const HandedFont&) = delete;
    HandedFont& operator=(const HandedFont&) = delete;
    GEFont* Get() const { return mFont; }

private:
    GEFont* mFont;
};

// The pixel height of the standard face of that size; without the face, its point size.
unsigned long StandardFontHeight(const unsigned long points)
{
    UIFont* const font = VHUIServices().GetStandardFont(points);
    // A height of zero or less counts as no height, so size 16 without a usable face yields 16 and
    // later scaling never starts from zero.
    const long height = font != nullptr ? font->GetLineHeight() : 0;
    return height > 0 ? static_cast<unsigned long>(height) : points;
}

// The captions' first font: the standard 12-point face, else the message face at 12 pixels.
GEFont* CaptionFont()
{
    if (UIFont* const standard = VHUIServices().GetStandardFont(12))
        return UIFontTable::GetDrawFont(standard);
    UIFont* const font = VHUIFError::CreateMessageFont(12);
    if (font == nullptr)
        return nullptr;
    // The drawing font is fetched before the UIFont made above is let go. The caller receives the
    // drawing font's reference and has to release it, which SetCaption does through HandedFont.
    GEFont* const drawn = UIFontTable::GetDrawFont(font);
    font->Dereference();
    return drawn;
}

// A caption drawn black on no background.
void SetCaption(UIButton* const button, const UWideString& caption)
{
    // This font is provisional: LayOutControls replaces it on each button it places with one
    // scaled to the design.
    const HandedFont font(CaptionFont());
    button->SetText(caption, font.Get());
    button->SetTextColor(kBlack);
}

unsigned long WindowHeight()
{
    long width = 0;
    long height = 0;
    VHUIServices().GetClientSize(width, height);
    // Without a usable client height the design height stands in, which makes the font scale
    // exactly 1.
    return height > 0 ? static_cast<unsigned long>(height) : 768;
}

// The panel's layout: the box's fractions of the design, left and right of the widest 4:3 area
// of the screen (where the controls are laid out), top and bottom of its height.
UILayoutUtility PanelLayout()
{
    UILayoutUtility layout;
    layout.mLeftOffsetType = kUIOffsetCentredArea;
    layout.mRightOffsetType = kUIOffsetCentredArea;
    layout.mTopOffsetType = kUIOffsetFraction;
    layout.mBottomOffsetType = kUIOffsetFraction;
    // In design pixels the panel spans 295 to 730 by 262 to 506. The controls reach from 325 to
    // 699 and from 300 to 491, so the margins are 30 left, 31 right, 38 above and 15 below; moving
    // the edges in KindEdges may require moving these too.
    layout.mLeftOffset = 295.0f / kDesignWidth;
    layout.mRightOffset = 730.0f / kDesignWidth;
    layout.mTopOffset = 262.0f / kDesignHeight;
    layout.mBottomOffset = 506.0f / kDesignHeight;
    return layout;
}

} // namespace

void VHWipeText(UWideString& text)
{
    char* const bytes = const_cast<char*>(text.GetText());
    if (bytes == nullptr)
        return;
    // Nothing reads the zeros afterwards, so the compiler could drop plain writes; volatile forces
    // each one to happen. They must precede the assignment below, after which this pointer may no
    // longer refer to the text's buffer.
    volatile char* cursor = bytes;
    while (*cursor != '\0')
        *cursor++ = '\0';
    text = "";
}

void VHUIFErrorButtonHighlight::Draw(const UIButton& button)
{
    GERasterizer* const rasterizer = button.GetRasterizer();
    if (rasterizer == nullptr)
        return;
    const GERectangle& area = button.GetRectangle();
    // The quad is placed anew on every draw, so it follows the button whenever a layout moves it.
    VHPlaceRhombus(mQuad, area.left, area.top, area.right, area.bottom);
    VHColourRhombus(mQuad, kMessageButtonColor, kMessageButtonOpacity);
    rasterizer->Draw(&mQuad, button.GetScreenIndex());
}

VHUIFEBOK::VHUIFEBOK(VHUIFError* const form, const unsigned long id)
    : UIButton(id, nullptr, nullptr, nullptr, AtOrigin(49.0f, 19.0f), form, id, 1), mOwner(form)
{}

void VHUIFEBOK::DrawPolygons()
{
    // Drawn first, so that the button's own drawing lands on top of the highlight.
    mHighlight.Draw(*this);
    UIButton::DrawPolygons();
}

void VHUIFEBOK::ButtonUp()
{
    // Set before CloseBack, because Close tells from this flag which button ended the box.
    mPressed = true;
    UIButton::ButtonUp();
    mOwner->CloseBack(nullptr);
}

VHUIFEBCancel::VHUIFEBCancel(VHUIFError* const form, const unsigned long id)
    : UIButton(id, nullptr, nullptr, nullptr, AtOrigin(49.0f, 19.0f), form, id, 1), mOwner(form)
{}

void VHUIFEBCancel::DrawPolygons()
{
    mHighlight.Draw(*this);
    UIButton::DrawPolygons();
}

void VHUIFEBCancel::ButtonUp()
{
    mPressed = true;
    UIButton::ButtonUp();
    // The return form stays null until SetReturnForm is called, as DisplayCancel does for the
    // Cancel button; with null, only the box and whatever lies above it are popped.
    mOwner->CloseBack(mReturnForm);
}

VHUIFError::VHUIFError(UIManager* manager) : UIForm(kControlCount, 1, manager, kFormID, true)
{
    SetManager(manager);
    mError = new UITextLabel(UWideString(""), nullptr, 0, AtOrigin(279.0f, 134.0f), this, 1, 0, 0);
    mError->SetTextAlignment(1);
    AddControl(mError, 0);
    mOKButton = new VHUIFEBOK(this, 1);
    mNoButton = new VHUIFEBCancel(this, 2);
    mCancelButton = new VHUIFEBCancel(this, 3);
    for (UIButton* const button :
         {static_cast<UIButton*>(mOKButton), static_cast<UIButton*>(mNoButton),
          static_cast<UIButton*>(mCancelButton)}) {
        button->SetTextColor(kBlack);
        AddControl(button, 0);
    }
    mPasswordBox = new UIEditBox(4, nullptr, kPasswordLength, false, AtOrigin(219.0f, 23.0f), this,
                                 4, 2, false, false);
    mPasswordBox->SetTextColor(kBlack);
    AddControl(mPasswordBox, 0);
    // A form's groups start disabled; the box's one group holds all its controls, which are
    // drawn and take the pointer only while it is enabled.
    GetEntityGroup(0)->Enable();
    // Everything but the label stays hidden until a Display call chooses the buttons.
    ShowControls(false, false, false, false);
    // Must come after the label and the password box exist, since both are given the font.
    RenewMessageFont(WindowHeight());
    SetDesignedHeight(static_cast<unsigned long>(kDesignHeight));
    // Edges and frame corners, no side ornaments.
    mBackground = new VHUIBGenericBackground(
        0, UString("textures\\VHGenericBack_Gold"), VHGenericBackgroundDescription(manager, true),
        PanelLayout(), this, 1, kMessageBackgroundColor, 1.0f, 1.0f, 1.0f, true,
        VHUIBGenericBackground::kEdges | VHUIBGenericBackground::kFrameCorners);
}

void VHUIFError::RenewMessageFont(const unsigned long windowHeight)
{
    // With a 16-point face 20 pixels high and a window 1152 high, the font asked for is 30 pixels.
    // If none can be made, both controls keep the font they have.
    UIFont* const font = CreateMessageFont(MessageFontPixels(windowHeight, StandardFontHeight(16)));
    if (font == nullptr)
        return;
    const HandedFont drawn(UIFontTable::GetDrawFont(font));
    mError->ChangeFont(drawn.Get());
    mPasswordBox->ChangeFont(drawn.Get());
    font->Dereference();
}

VHUIFError::~VHUIFError()
{
    // Close already empties the entry; this also covers a box destroyed without having been
    // closed.
    if (mPasswordBox != nullptr)
        mPasswordBox->DeleteText();
    for (UIControl* const control : std::initializer_list<UIControl*>{mError, mOKButton, mNoButton,
                                                                      mCancelButton, mPasswordBox})
        delete control;
}

void VHUIFError::Open()
{
    UIForm::Open();
    LayOutControls();
}

void VHUIFError::RelayoutForm(const GERectangle& screen)
{
    UIForm::RelayoutForm(screen);
    LayOutControls();
    const float height = screen.bottom - screen.top;
    // An empty or inverted screen rectangle falls back to the design height instead of asking for
    // a font of no size.
    RenewMessageFont(height > 0.0f ? static_cast<unsigned long>(std::lround(height)) : 768);
}

void VHUIFError::LayOutControls()
{
    // Comes before the placements because the form takes the panel's rectangle at the end, which
    // has to be up to date by then.
    if (mBackground != nullptr)
        mBackground->ComputeScale();
    // The order is a contract with Layout: its control numbers index this array, from the label at
    // 0 to the password box at 4.
    UIControl* const controls[] = {mError, mOKButton, mNoButton, mCancelButton, mPasswordBox};
    const GERectangle design = UIAnchor::GetDesign(this);
    const float designHeight = design.bottom - design.top;
    // The captions of the placed buttons take one message-row font at the design's scale.
    UIFont* const captionFont = CreateMessageFont(static_cast<unsigned long>(
        std::lround(static_cast<double>(StandardFontHeight(16)) * designHeight / 768.0)));
    const HandedFont captionDrawn(captionFont != nullptr ? UIFontTable::GetDrawFont(captionFont)
                                                         : nullptr);
    for (VHUIFErrorPlacement placement : Layout(mKind, design)) {
        if (placement.mControl >= std::size(controls))
            continue;
        if (placement.mControl >= 1 && placement.mControl <= 3)
            controls[placement.mControl]->ChangeFont(captionDrawn.Get());
        // A plain message sits in the middle of its area, two line heights kept free.
        if (placement.mControl == 0 && mKind == VHUIFErrorKind::kMessage) {
            GERectangle& r = placement.mRectangle;
            const float line = static_cast<float>(StandardFontHeight(12)) * designHeight / 768.0f;
            // Whole lines that fit, less the two kept free; the test on the line height avoids a
            // division by zero.
            const long fit = line > 0.0f ? static_cast<long>((r.bottom - r.top) / line) - 2 : 0;
            const long lines = static_cast<long>(mError->GetLines().size());
            if (fit > lines) {
                // Half the spare height comes off each end. At design height 768 with 15-pixel
                // lines, the label runs from 300 to 459: ten lines fit, eight remain, and a
                // two-line text gives a shift of 45, so the label becomes 345 to 414. Longer texts
                // keep the full area.
                const float shift = line * static_cast<float>(fit - lines) / 2.0f;
                r.top += shift;
                r.bottom -= shift;
            }
        }
        // Controls that the kind doesn't use keep their old rectangles, which is harmless to the
        // layout because ShowControls has hidden them.
        controls[placement.mControl]->SetRectangle(placement.mRectangle);
    }
    if (captionFont != nullptr)
        captionFont->Dereference();
    // The box is made in code, without a layout of its own that would give the form its place:
    // it takes its panel's, where it draws (a form of no size draws nothing at all).
    if (mBackground != nullptr)
        SetRectangle(mBackground->GetRectangle());
}

void VHUIFError::ShowControls(const bool ok, const bool no, const bool cancel, const bool password)
{
    // Each call sets all four modes, so nothing from an earlier kind stays visible.
    mOKButton->SetDisplayMode(ok ? 1 : 0);
    mNoButton->SetDisplayMode(no ? 1 : 0);
    mCancelButton->SetDisplayMode(cancel ? 1 : 0);
    mPasswordBox->SetDisplayMode(password ? 1 : 0);
}

void VHUIFError::Show(VHUIFErrorKind kind, const UWideString& text, long style, UIForm* parent)
{
    // Kind and text are stored before the switch because LayOutControls reads both the kind and
    // the label's line count when the form opens.
    mKind = kind;
    mText = text;
    mStyle = style;
    mParent = parent;
    mError->SetTextAlignment(static_cast<uint64_t>(style));
    mError->SetText(text, true);
    if (gUserInterface != nullptr)
        gUserInterface->SwitchToForm(this);
}

void VHUIFError::DisplayMessage(const UWideString& text, long style, UIForm* parent,
                                VHUIFErrorCallback ok, bool flag)
{
    mCallbacks[0] = ok;
    mFlag = flag;
    SetCaption(mOKButton, Caption(30228, "OK"));
    // The flag decides whether OK is visible. A box without it has no button to click and has to
    // be closed from code, for instance by Press or CloseBack.
    ShowControls(flag, false, false, false);
    Show(VHUIFErrorKind::kMessage, text, style, parent);
}

void VHUIFError::DisplayQuestion(const UWideString& text, long style, UIForm* parent,
                                 VHUIFErrorCallback yes, VHUIFErrorCallback no)
{
    mCallbacks[0] = yes;
    mCallbacks[1] = no;
    SetCaption(mOKButton, Caption(30288, "Yes"));
    SetCaption(mNoButton, Caption(30289, "No"));
    ShowControls(true, true, false, false);
    Show(VHUIFErrorKind::kQuestion, text, style, parent);
}

void VHUIFError::DisplayYesNoCancel(const UWideString& text, long style, UIForm* parent,
                                    VHUIFErrorCallback yes, VHUIFErrorCallback no)
{
    // Only yes and no have a callback: Close finds none for Cancel in this kind, but still posts
    // its record.
    mCallbacks[0] = yes;
    mCallbacks[1] = no;
    SetCaption(mOKButton, Caption(30288, "Yes"));
    SetCaption(mNoButton, Caption(30289, "No"));
    SetCaption(mCancelButton, Caption(30225, "Cancel"));
    ShowControls(true, true, true, false);
    Show(VHUIFErrorKind::kYesNoCancel, text, style, parent);
}

void VHUIFError::DisplayCancel(const UWideString& text, long style, UIForm* parent,
                               VHUIFErrorCallback cancel, UIForm* second)
{
    // The sole callback goes in slot 0, although Cancel is the button that triggers it; Close and
    // Press both allow for this.
    mCallbacks[0] = cancel;
    mSecond = second;
    // If this form is on the stack when Cancel is released, the forms above it are popped along
    // with the box.
    mCancelButton->SetReturnForm(second);
    SetCaption(mCancelButton, Caption(30225, "Cancel"));
    ShowControls(false, false, true, false);
    Show(VHUIFErrorKind::kCancel, text, style, parent);
}

void VHUIFError::DisplayPassword(const UWideString& text, long style, VHUIFPasswordCallback entered,
                                 bool flag)
{
    mPasswordCallback = entered;
    mFlag = flag;
    SetCaption(mOKButton, Caption(30228, "OK"));
    mPasswordBox->SetPassword(flag);
    ShowControls(true, false, false, true);
    SetTabbing(true);
    SetTabStop(mPasswordBox->GetFormIndex());
    // With no parent, the close record names the box itself as its form.
    Show(VHUIFErrorKind::kPassword, text, style, nullptr);
}

void VHUIFError::Press(unsigned long button)
{
    // The cancel box's one button is its Cancel button.
    if (mKind == VHUIFErrorKind::kCancel && button == 0)
        button = 2;
    switch (button) {
    case 0: mOKButton->ButtonUp(); break;
    case 1: mNoButton->ButtonUp(); break;
    case 2: mCancelButton->ButtonUp(); break;
    // Any other number closes the box with no button marked, so the record carries no callback.
    default: CloseBack(nullptr); break;
    }
}

void VHUIFError::EnterPassword(const UWideString& password)
{
    mPasswordBox->SetText(password);
    mOKButton->ButtonUp();
}

void VHUIFError::CloseBack(UIForm* const returnForm)
{
    UIManager* const manager = GetManager();
    if (manager == nullptr)
        return;
    const std::vector<UIForm*>& stack = manager->GetForms();
    const bool returnBelow =
        returnForm != nullptr && std::find(stack.begin(), stack.end(), returnForm) != stack.end();
    // Without this test, a box that is no longer on the stack would never be met as the top form,
    // and the loop below would empty the whole stack.
    if (std::find(stack.begin(), stack.end(), this) == stack.end())
        return;
    // For a stack of A, B, box, C from the bottom up, no return form pops C and the box and leaves
    // B on top; with A as return form, B goes too.
    while (manager->GetTopForm() != nullptr) {
        // Remembered before the pop, which changes the top; the test afterwards compares pointers
        // only and does not touch the form.
        UIForm* const top = manager->GetTopForm();
        if (returnBelow ? top == returnForm : false)
            break;
        manager->Pop();
        if (!returnBelow && top == this)
            break;
    }
}

void VHUIFError::Close()
{
    // Ownership passes to the interface thread when the record is posted; with no interface it is
    // deleted here.
    VHUIFErrorCallbackData* const data = new VHUIFErrorCallbackData;
    // The callback gets the form the box was shown over, else the box itself.
    data->mForm = mParent != nullptr ? mParent : this;
    if (mOKButton->IsPressed()) {
        if (mKind == VHUIFErrorKind::kPassword) {
            data->mPasswordCallback = mPasswordCallback;
            // The entry has to reach the record before DeleteText empties the box below.
            data->mPassword = mPasswordBox->GetText();
        } else {
            data->mCallback = mCallbacks[0];
        }
    } else if (mNoButton->IsPressed()) {
        data->mCallback = mCallbacks[1];
    } else if (mCancelButton->IsPressed() && mKind == VHUIFErrorKind::kCancel) {
        data->mCallback = mCallbacks[0];
    }
    // The entry leaves the box with the record.
    mPasswordBox->DeleteText();
    if (gUserInterface != nullptr)
        gUserInterface->PostErrorClosed(this, data);
    else
        delete data;
    UIForm::Close();
}

namespace {

// The design edges of the controls, in pixels of 1024 x 768: left, right, top, bottom.
struct DesignEdges
{
    // The order is left, right, top, bottom, unlike GERectangle::FromEdges, which takes left, top,
    // right, bottom.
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
    // Each button is 122 by 26 with gaps of 4, and each row is centred on x 512; three buttons
    // exactly fill the label's width. The password label ends at 420 instead of 460 to make room
    // for the entry row.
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
        // Edges are rounded, not widths, so controls sharing a design edge still line up. On a
        // design 1280 wide starting at 0, OK's edges 451 and 573 become 563.75 and 716.25, rounded
        // to 564 and 716, and the stored right edge is 715.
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
    // Worked in floating point so that the fraction survives until rounding: 20 pixels at window
    // height 1080 give 28.125, hence 28.
    return static_cast<unsigned long>(
        std::lround(static_cast<double>(fontHeight) * static_cast<double>(windowHeight) / 768.0));
}

UIFont* VHUIFError::CreateMessageFont(const unsigned long pixels)
{
    if (UIFont* const font = UIFontTable::CreateClosestFont(kMessageFontRow, pixels))
        return font;
    // Static, so the report appears once per run, however many boxes and resizes ask for the font.
    static bool sReported = false;
    if (!sReported) {
        sReported = true;
        ESDebugOut("The font table has no row %lu for the message box: it uses the standard "
                   "face\n",
                   kMessageFontRow);
    }
    // Pixels become points at 96 per inch, cut to a whole number, plus one: 20 pixels give 15,
    // then 16.
    return UIFontTable::FindOrCreateFont(UWideString("Tahoma"), 0, 0, pixels * 72 / 96 + 1);
}
