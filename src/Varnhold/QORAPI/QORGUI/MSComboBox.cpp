/*
 * Builds a combo box out of an input box, an arrow button from a replaceable factory and a list
 * area wrapped in a scroll container. The constructor makes the parts once; Virtual08 then places
 * the input box and the arrow from the current size, and runs again when the frame is switched.
 * Paint adds the frame after the base class has painted.
 */
#include "MSComboBox.h"

#include "MSGraphicsUtil.h"
#include "MSScrollContainer.h"
#include "WindowManager.h"

namespace QORAPI {

namespace {

constexpr int kArrowWidth = 16;
constexpr const char* kFontName = "MSButton";

Font* DefaultNamedFont()
{
    WindowManager* const manager = WindowManager::mDefaultWindowManager;
    return manager != nullptr ? manager->GetNamedFont(kFontName) : nullptr;
}

} // namespace

MSScrollbar::ArrowFactory MSComboBox::ArrowButtonFactory = &DefaultMSArrowButtonFactory;

MSComboBox::MSComboBox()
{
    mButton = ArrowButtonFactory(kDirectionDown);
    // A factory button that comes without a width gets one here, because Virtual08 reserves just
    // the button's own width at the right.
    if (mButton && mButton->GetWidth() == 0)
        mButton->SetSize(kArrowWidth, mButton->GetHeight());
    mInputBox = new InputBox();
    mListArea = new ListArea();
    if (Font* const font = DefaultNamedFont()) {
        mInputBox->SetFont(font);
        mListArea->mFont = font;
    }
    mListArea->SetListFlags(kListSelOver, true);
    const SmartPtr<MSScrollContainer> box(new MSScrollContainer(mListArea.get()));
    box->SetScrollbarConditions(kScrollbarDisable, kScrollbarConditional);
    box->SetDraw3DFrame(false);
    SetListBox(box.get());
    if (mButton)
        mButton->SetButtonFlags(kButtonRepeatFire, false);
}

void MSComboBox::SetDrawFrame(const bool on)
{
    if (on == mDrawFrame)
        return;
    mDrawFrame = on;
    Virtual08();
}

void MSComboBox::Virtual08()
{
    ComboBox::Virtual08();
    const int a = mDrawFrame ? 1 : 0;
    const int w = GetWidth();
    const int h = GetHeight();
    const bool arrowShown = mButton && mButton->IsVisible();
    const int aw = arrowShown ? mButton->GetWidth() : 0;
    // With the frame on, a 100 x 22 box and a 16-wide arrow give the input box 82 x 22 at the
    // origin and the arrow 16 x 18 at (82, 2), which leaves two pixels for the frame.
    if (mInputBox)
        mInputBox->SetPosSize(0, 0, w - 2 * a - aw, h);
    if (arrowShown)
        mButton->SetPosSize(w - 2 * a - aw, 2 * a, aw, h - 4 * a);
}

void MSComboBox::GetDesiredSize(int& w, int& h)
{
    w = 100;
    h = 22;
}

void MSComboBox::Paint(Graphics& g)
{
    ComboBox::Paint(g);
    if (mDrawFrame)
        MSGraphicsUtil::DrawFrame3(g, 0, 0, GetWidth(), GetHeight(), false);
}

} // namespace QORAPI
