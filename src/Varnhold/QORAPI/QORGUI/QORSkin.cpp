/*
 * Keeps one prototype of each control and hands out duplicates that callers own and may change.
 * Composite getters also assemble parts: bars from thumb, track and arrows, and containers, combo
 * boxes and lists from bars and areas. QORMSSkin fills the prototypes with images that are drawn
 * by code from a type and state flags. One skin is in force at a time, and the default one is
 * built at the first request.
 */
#include "QORSkin.h"

#include "Graphics.h"
#include "WindowManager.h"

namespace QORAPI {

namespace {

// Null means that the default skin has yet to be built. Other holders, such as a header control
// made by a skin, can keep a replaced skin alive.
SmartPtr<QORSkin> gSkin;

// The value must fit the low byte of an image value. Types 3 to 6 are the arrows in the order of
// Direction, so 4 and 5 are in use although they have no name here.
enum MSImageType : uint8_t
{
    kMSBevel = 0,
    kMSThinFrame = 1,
    kMSFieldFrame = 2,
    kMSArrowLeft = 3,
    kMSArrowDown = 6,
    kMSPushButton = 7,
    kMSCheck = 8,
    kMSRadio = 9,
    kMSPanel = 10,
    kMSTrack = 11,
    kMSCorner = 12,
    kMSHeader = 13,
    kMSTab = 14,
    kMSTabFrame = 15,
    kMSOutline = 16,
    kMSClose = 17,
};

// The thumb, track, header and corner images take the control's size when painted.
constexpr uint16_t Value(const uint8_t type, const uint8_t flags = 0)
{
    // Type 7 with flags 2 gives 2 * 256 + 7 = 519, which the MSImage constructor splits into 7 and
    // 2 again.
    return static_cast<uint16_t>(type | flags << 8);
}

using MSImage = QORMSSkin::MSImage;

// Callers often pass get() of the returned temporary, which lives only to the end of that
// statement. The receiver has to take its own reference by then, as QORFrame and the SetImage
// methods do.
SmartPtr<Image> MakeImage(const int w, const int h, const uint16_t value)
{
    return SmartPtr<Image>(new MSImage(w, h, value));
}

} // namespace

const char* const kButtonTypeNotFoundText = "Type not found: ";

QORSkin::QORSkin() = default;

QORSkin::~QORSkin()
{
    mButtonTypes.clear();
    mSimpleButtonTypes.clear();
}

// The flag is set on the given button itself, so any button becomes a radio button here. Null
// empties the slot.
void QORSkin::SetRadioButton(QORButton* const b)
{
    mRadioButton = b;
    if (b != nullptr)
        b->SetButtonFlags(kButtonRadio, true);
}

// The prototype must be set before this is called, and the same holds for the getters below. The
// result is a separate object, so changing it leaves the skin as it is.
QORButton* QORSkin::GetPushButton()
{
    return mPushButton->Duplicate();
}

QORButton* QORSkin::GetCheckbox()
{
    return mCheckbox->Duplicate();
}

QORButton* QORSkin::GetRadioButton()
{
    return mRadioButton->Duplicate();
}

QORHeaderButton* QORSkin::GetHeaderButton()
{
    return mHeaderButton->Duplicate();
}

QORButton* QORSkin::GetTabButton()
{
    return mTabButton->Duplicate();
}

// A second button under the same name replaces the first. The button must not be null, because the
// lookups and the click sound setter dereference what is stored.
void QORSkin::AddButtonType(const GUIString& name, QORButton* const b)
{
    mButtonTypes[name] = b;
}

// Styles a button that the caller already has instead of making one. On an unknown name or a null
// button it returns false and changes nothing.
bool QORSkin::CopyButtonType(const GUIString& name, QORButton* const b) const
{
    const auto found = mButtonTypes.find(name);
    if (found == mButtonTypes.end() || b == nullptr)
        return false;
    b->CopyAttributes(*found->second);
    return true;
}

void QORSkin::SetArrowButton(const Direction d, QORSimpleButton* const b)
{
    // The direction is the array index, so a value outside the four is dropped.
    if (d >= kDirectionLeft && d <= kDirectionDown)
        mArrowButton[d] = b;
}

QORSimpleButton* QORSkin::GetArrowPrototype(const Direction d) const
{
    return d >= kDirectionLeft && d <= kDirectionDown ? mArrowButton[d].get() : nullptr;
}

void QORSkin::SetTabCtrl(QORTabCtrl* const t)
{
    mTabCtrl = t;
    // The prototype itself holds no skin; GetTabCtrl sets this skin on each copy it returns.
    if (t != nullptr)
        t->SetSkin(nullptr);
}

QORSimpleButton* QORSkin::GetCloseButton()
{
    return mCloseButton->Duplicate();
}

// The direction must be one of the four and its prototype set, since the lookup gives null
// otherwise.
QORSimpleButton* QORSkin::GetArrowButton(const Direction d)
{
    QORSimpleButton* const b = GetArrowPrototype(d)->Duplicate();
    b->SetDesiredSize(0, 0);
    return b;
}

QORSimpleButton* QORSkin::GetScrollThumb(const bool vertical)
{
    return mScrollThumb[vertical ? 1 : 0]->Duplicate();
}

QORSimpleButton* QORSkin::GetScrollGutter(const bool vertical)
{
    return mScrollGutter[vertical ? 1 : 0]->Duplicate();
}

QORSimpleButton* QORSkin::GetComboButton()
{
    return mComboButton->Duplicate();
}

// The prototype bar gives only its attributes; thumb, track and arrows are new copies for this
// bar. Index 1 is vertical and 0 horizontal, in each of the three arrays.
QORScrollbar* QORSkin::GetScrollbar(const bool vertical)
{
    QORScrollbar* const bar = new QORScrollbar(vertical);
    bar->CopyAttributes(mScrollbar[vertical ? 1 : 0].get());
    bar->mThumb = GetScrollThumb(vertical);
    bar->mScrollRect = GetScrollGutter(vertical);
    bar->mUpArrow = GetArrowButton(vertical ? kDirectionUp : kDirectionLeft);
    bar->mDownArrow = GetArrowButton(vertical ? kDirectionDown : kDirectionRight);
    // The up arrow decides the thickness, its width for a vertical bar and its height for a
    // horizontal one, so it has to be in place before this step.
    if (vertical)
        bar->SetSize(bar->mUpArrow->GetWidth(), bar->GetHeight());
    else
        bar->SetSize(bar->GetWidth(), bar->mUpArrow->GetHeight());
    return bar;
}

QORScrollContainer* QORSkin::GetScrollContainer()
{
    // The duplicate has the frame and the corner image but no bars, which is why both are added
    // here.
    QORScrollContainer* const c = mScrollContainer->Duplicate();
    c->SetScrollbar(GetScrollbar(true));
    c->SetScrollbar(GetScrollbar(false));
    return c;
}

QORInputBox* QORSkin::GetInputBox()
{
    return mInputBox->Duplicate();
}

// Completes a combo box, whose duplicate carries only frame settings, with a drop button and a
// list box of its own.
QORComboBox* QORSkin::GetComboBox()
{
    QORComboBox* const combo = mComboBox->Duplicate();
    const SmartPtr<QORSimpleButton> drop(mComboButton->Duplicate());
    drop->SetDesiredSize(0, 0);
    // The change is made on the copy, so the prototype keeps its own setting.
    drop->SetButtonFlags(kButtonRepeatFire, false);
    const SmartPtr<QORScrollContainer> box(mScrollContainer->Duplicate());
    box->SetScrollbar(GetScrollbar(true));
    box->SetScrollbar(GetScrollbar(false));
    box->SetScrollbarConditions(kScrollbarDisable, kScrollbarConditional);
    // The drop-down list has a dark one-pixel outline whatever the skin.
    box->SetFrame(QORFrame(MakeImage(0, 0, Value(kMSOutline)).get(), 0));
    combo->mButton = drop;
    combo->SetListBox(box.get());
    return combo;
}

QORListCtrl* QORSkin::GetListCtrl()
{
    QORListCtrl* const list = mListCtrl->Duplicate();
    // Duplicating a list control copies just the header height, so frame and corner are taken from
    // the scroll container prototype.
    list->CopyAttributes(mScrollContainer.get());
    const SmartPtr<MultiListArea> area(new MultiListArea(0));
    // The header starts without an area and is connected to it below, once both belong to the
    // list. It receives this skin, so its column buttons match the list even after another skin
    // comes into force.
    const SmartPtr<QORHeaderControl> header(new QORHeaderControl(this, nullptr));
    list->SetHeader(header.get());
    list->SetScrollArea(area.get());
    list->SetScrollbar(GetScrollbar(true));
    list->SetScrollbar(GetScrollbar(false));
    header->SetMultiListArea(area.get());
    return list;
}

QORTabCtrl* QORSkin::GetTabCtrl()
{
    QORTabCtrl* const t = mTabCtrl->Duplicate();
    t->SetSkin(this);
    t->SetTabArrows(GetArrowButton(kDirectionLeft), GetArrowButton(kDirectionRight));
    return t;
}

QORFrameComponent* QORSkin::GetPopupBack()
{
    // Only the frame is taken over, and its copy has its own image. Two popups of different sizes
    // can therefore be open together without resizing each other's background.
    return new QORFrameComponent(mPopupBack->GetFrame());
}

QORFrameComponent* QORSkin::GetDialogBack()
{
    return new QORFrameComponent(mDialogBack->GetFrame());
}

// The sound goes to the prototypes, so buttons handed out earlier are not reached. Arrows, thumbs,
// tracks and the named simple buttons are left out.
void QORSkin::SetButtonClickSound(Sound* const sound)
{
    for (Button* const b :
         {static_cast<Button*>(mPushButton.get()), static_cast<Button*>(mCheckbox.get()),
          static_cast<Button*>(mRadioButton.get()), static_cast<Button*>(mHeaderButton.get()),
          static_cast<Button*>(mTabButton.get()), static_cast<Button*>(mCloseButton.get()),
          static_cast<Button*>(mComboButton.get())}) {
        // A skin may be only partly filled when the sound is set.
        if (b != nullptr)
            b->SetClickSound(sound);
    }
    for (auto& type : mButtonTypes)
        type.second->SetClickSound(sound);
}

void QORSkin::AddSimpleButtonType(const GUIString& name, QORSimpleButton* const b)
{
    // Simple buttons have a map of their own, so one name can stand for a button in each.
    mSimpleButtonTypes[name] = b;
}

bool QORSkin::CopySimpleButtonType(const GUIString& name, QORSimpleButton* const b) const
{
    const auto found = mSimpleButtonTypes.find(name);
    if (found == mSimpleButtonTypes.end() || b == nullptr)
        return false;
    b->CopyAttributes(*found->second);
    return true;
}

MSImage::MSImage(const int width, const int height, const uint16_t value)
    : ProgramImage(width, height, nullptr), mType(static_cast<uint8_t>(value & 0xFF)),
      mFlags(static_cast<uint8_t>(value >> 8))
{}

SmartPtr<Image> MSImage::Duplicate()
{
    // The copy gets the current size and draws itself anew from type and flags. Frames rely on
    // this when they are copied.
    return SmartPtr<Image>(new MSImage(mWidth, mHeight, Value(mType, mFlags)));
}

// Draws the whole image for its present size, with the type choosing the shape and the flags the
// state. Because it works from width and height alone, an image created as 0 x 0 is usable once a
// control has given it a size.
void MSImage::Paint(Graphics& g)
{
    const int w = GetWidth();
    const int h = GetHeight();
    const bool p = (mFlags & kPressed) != 0;
    const bool d = (mFlags & kDisabled) != 0;
    const bool c = (mFlags & kChecked) != 0;
    const auto fillFace = [&] {
        g.SetSysColor(kColor3DFace);
        g.FillRect(0, 0, w, h);
    };
    switch (mType) {
    case kMSBevel: LobbyDraw3DFrame(g, 0, 0, w, h, p); break;
    case kMSThinFrame: LobbyDrawFrame(g, 0, 0, w, h, p); break;
    case kMSFieldFrame: MSGraphicsUtil::DrawFrame3(g, 0, 0, w, h, p); break;
    case kMSArrowLeft:
    case kMSArrowLeft + 1:
    case kMSArrowLeft + 2:
    case kMSArrowDown:
        fillFace();
        LobbyDrawFrame(g, 0, 0, w, h, p);
        // Subtracting the first arrow type gives the direction back: type 6 becomes 3.
        MSGraphicsUtil::DrawArrow(g, static_cast<Direction>(mType - kMSArrowLeft), 0, 0, w, h, d);
        break;
    case kMSPushButton:
        fillFace();
        // A default or pressed button gives its outer pixel to a dark outline, and the bevel moves
        // inside it: on 80 x 24 it is drawn at (1, 1) with 78 x 22. A plain button has the bevel
        // at the very edge.
        if ((mFlags & (kDefault | kPressed)) != 0) {
            g.SetSysColor(kColor3DDarkShadow);
            g.DrawRect(0, 0, w, h);
            if (p)
                LobbyDrawFrame(g, 1, 1, w - 2, h - 2, true);
            else
                LobbyDraw3DFrame(g, 1, 1, w - 2, h - 2, false);
        } else {
            LobbyDraw3DFrame(g, 0, 0, w, h, false);
        }
        break;
    case kMSCheck: MSGraphicsUtil::DrawCheck(g, 0, 0, w, h, p, c); break;
    case kMSRadio: MSGraphicsUtil::DrawRadio(g, 0, 0, w, h, p, c); break;
    case kMSPanel:
    case kMSHeader:
        fillFace();
        LobbyDrawFrame(g, 0, 0, w, h, p);
        break;
    case kMSTrack:
        g.SetSysColor(kColorScrollbar);
        g.FillRect(0, 0, w, h);
        break;
    case kMSCorner: fillFace(); break;
    case kMSTab: MSGraphicsUtil::DrawTab(g, 0, 0, w, h); break;
    case kMSTabFrame:
        fillFace();
        LobbyDraw3DFrame(g, 0, 0, w, h, p);
        break;
    case kMSOutline:
        // Nothing is filled here, so what lies inside the outline stays visible.
        g.SetSysColor(kColor3DDarkShadow);
        g.DrawRect(0, 0, w, h);
        break;
    case kMSClose:
        fillFace();
        LobbyDraw3DFrame(g, 0, 0, w, h, p);
        // The cross moves one pixel right and down while pressed, which makes the button seem to
        // sink.
        MSGraphicsUtil::DrawCloseX(g, p ? 1 : 0, p ? 1 : 0, w, h);
        break;
    default: break;
    }
}

QORMSSkin::QORMSSkin()
{
    WindowManager* const manager = WindowManager::mDefaultWindowManager;
    // The font is looked up once. A skin built before the window manager exists passes null for it
    // in each state, so the first call of GetSkin should come after the manager is set up.
    Font* const font = manager != nullptr ? manager->GetNamedFont("MSButton") : nullptr;
    // The last argument tells whether the image belongs to the checked or the unchecked look of
    // the state. The image is released at the end of the call unless the button keeps a reference.
    const auto setState = [font](QORButton* b, const int state, const int w, const int h,
                                 const uint16_t value, const bool withFont, const bool checked) {
        b->SetButtonState(state, MakeImage(w, h, value).get(), -1, withFont ? font : nullptr,
                          checked);
    };
    // Push button: no hover look, takes the default.
    mPushButton = new QORButton();
    mPushButton->SetButtonFlags(kButtonInvalidateOnMouseOver, false);
    mPushButton->SetButtonFlags(kButtonWantDefault, true);
    setState(mPushButton.get(), QORButton::kNormal, 0, 0, Value(kMSPushButton), true, false);
    setState(mPushButton.get(), QORButton::kPressed, 0, 0, Value(kMSPushButton, MSImage::kPressed),
             false, false);
    setState(mPushButton.get(), QORButton::kDefault, 0, 0, Value(kMSPushButton, MSImage::kDefault),
             false, false);
    // Check box and radio button: a 13 x 13 mark left of the caption.
    for (const uint8_t type : {kMSCheck, kMSRadio}) {
        // Both kinds differ just in the image type and the radio flag, so one loop builds them.
        SmartPtr<QORButton> b(new QORButton());
        b->SetCheckedStates(true);
        // With scaling on, the mark would be stretched over the whole button, caption included.
        b->SetScaleImage(false);
        b->SetPressedTextOffset(0, 0);
        // The 17 pixels clear the 13-pixel mark and leave 4 before the caption.
        b->SetTextPadding(17, 2, 2, 2);
        setState(b.get(), QORButton::kNormal, 13, 13, Value(type), true, false);
        setState(b.get(), QORButton::kPressed, 13, 13, Value(type, MSImage::kPressed), false,
                 false);
        // Checked versions of the two states above; the pressed one carries both flags at once.
        setState(b.get(), QORButton::kNormal, 13, 13, Value(type, MSImage::kChecked), false, true);
        setState(b.get(), QORButton::kPressed, 13, 13,
                 Value(type, MSImage::kChecked | MSImage::kPressed), false, true);
        if (type == kMSRadio) {
            b->SetButtonFlags(kButtonRadio, true);
            mRadioButton = b;
        } else {
            mCheckbox = b;
        }
    }
    // Header button.
    mHeaderButton = new QORHeaderButton();
    mHeaderButton->SetScaleImage(true);
    setState(mHeaderButton.get(), QORButton::kNormal, 0, 0, Value(kMSHeader), true, false);
    setState(mHeaderButton.get(), QORButton::kPressed, 0, 0, Value(kMSHeader, MSImage::kPressed),
             true, false);
    // Tab button: the checked tab is the current one.
    mTabButton = new QORButton();
    mTabButton->SetScaleImage(true);
    mTabButton->SetCheckedStates(true);
    mTabButton->SetPressedTextOffset(0, 0);
    setState(mTabButton.get(), QORButton::kNormal, 0, 0, Value(kMSTab), true, false);
    setState(mTabButton.get(), QORButton::kNormal, 0, 0, Value(kMSTab, MSImage::kChecked), true,
             true);
    // Close button.
    mCloseButton = new QORSimpleButton();
    mCloseButton->SetImage(QORSimpleButton::kNormal, MakeImage(16, 14, Value(kMSClose)).get());
    mCloseButton->SetImage(QORSimpleButton::kPressed,
                           MakeImage(16, 14, Value(kMSClose, MSImage::kPressed)).get());
    // Arrow buttons by direction.
    for (int d = kDirectionLeft; d <= kDirectionDown; ++d) {
        // The sum relies on the arrow types following the directions: d of 3 gives 6,
        // kMSArrowDown.
        const uint8_t type = static_cast<uint8_t>(kMSArrowLeft + d);
        SmartPtr<QORSimpleButton> arrow(new QORSimpleButton());
        arrow->SetImage(QORSimpleButton::kNormal, MakeImage(15, 15, Value(type)).get());
        arrow->SetImage(QORSimpleButton::kPressed,
                        MakeImage(15, 15, Value(type, MSImage::kPressed)).get());
        arrow->SetImage(QORSimpleButton::kDisabled,
                        MakeImage(15, 15, Value(type, MSImage::kDisabled)).get());
        mArrowButton[d] = arrow;
    }
    // Horizontal, then vertical: the bar (only its attributes are used), thumb and track.
    for (int v = 0; v < 2; ++v) {
        // Both are created as vertical, which has no effect later because GetScrollbar gives the
        // bar it builds its own orientation.
        mScrollbar[v] = new QORScrollbar(true);
        SmartPtr<QORSimpleButton> thumb(new QORScrollThumb());
        // With no pressed or hover image, ChooseImage falls back to this one, so the thumb looks
        // the same while it is dragged.
        thumb->SetImage(QORSimpleButton::kNormal, MakeImage(0, 0, Value(kMSPanel)).get());
        mScrollThumb[v] = thumb;
        SmartPtr<QORSimpleButton> track(new QORSimpleButton());
        // The image has no size of its own and depends on being scaled to the track.
        track->SetScaleImage(true);
        track->SetImage(QORSimpleButton::kNormal, MakeImage(0, 0, Value(kMSTrack)).get());
        mScrollGutter[v] = track;
    }
    // Combo button.
    mComboButton = new QORSimpleButton();
    // The image asks for 16 x 18, but the combo box sets the button's height in its layout, so the
    // image has to follow.
    mComboButton->SetScaleImage(true);
    mComboButton->SetImage(QORSimpleButton::kNormal, MakeImage(16, 18, Value(kMSArrowDown)).get());
    mComboButton->SetImage(QORSimpleButton::kPressed,
                           MakeImage(16, 18, Value(kMSArrowDown, MSImage::kPressed)).get());
    mComboButton->SetImage(QORSimpleButton::kDisabled,
                           MakeImage(16, 18, Value(kMSArrowDown, MSImage::kDisabled)).get());
    // Popup and dialog backgrounds.
    for (SmartPtr<QORFrameComponent>* back : {&mPopupBack, &mDialogBack}) {
        *back = new QORFrameComponent(nullptr, 0, 0, 0, 0);
        (*back)->SetFrameImage(MakeImage(0, 0, Value(kMSPanel)).get());
    }
    // Scroll container and tab control with their frames.
    mScrollContainer = new QORScrollContainer();
    // SetFrame copies the temporary frame, image included. The pressed flag selects the sunken
    // look, and the width of 2 keeps bars and area off the drawn edge.
    mScrollContainer->SetFrame(
        QORFrame(MakeImage(0, 0, Value(kMSFieldFrame, MSImage::kPressed)).get(), 2));
    mScrollContainer->SetCornerImage(MakeImage(0, 0, Value(kMSCorner)).get());
    mTabCtrl = new QORTabCtrl(nullptr);
    mTabCtrl->SetFrame(QORFrame(MakeImage(0, 0, Value(kMSTabFrame)).get(), 2));
    // Input box and combo box in sunken field frames; the list control takes the scroll
    // container's frame and corner.
    mInputBox = new QORInputBox();
    mInputBox->SetFrame(
        QORFrame(MakeImage(0, 0, Value(kMSFieldFrame, MSImage::kPressed)).get(), 2));
    mComboBox = new QORComboBox();
    mComboBox->SetFrame(
        QORFrame(MakeImage(0, 0, Value(kMSFieldFrame, MSImage::kPressed)).get(), 2));
    mListCtrl = new QORListCtrl();
    // This has to follow the setup of the scroll container above, or there would be no frame and
    // corner to copy.
    mListCtrl->CopyAttributes(mScrollContainer.get());
}

// Never returns null. The pointer is borrowed: it stays valid while the skin is in force or
// someone else holds a reference to it.
QORSkin* GetSkin()
{
    if (gSkin == nullptr)
        gSkin = new QORMSSkin();
    return gSkin.get();
}

// Takes a reference to the new skin and drops the one to the old. Controls that already exist keep
// their parts, and null brings back a newly built default at the next GetSkin.
void SetSkin(QORSkin* const skin)
{
    gSkin = skin;
}

} // namespace QORAPI
