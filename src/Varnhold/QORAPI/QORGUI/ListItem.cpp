/*
 * Gives a list its rows and the tip that shows a wide row in full. The list measures a row with
 * CalcDimensions, places it with SetPos and then paints and hit-tests it through the size and top
 * stored in the row. The base row answers with neutral defaults, a text row draws its own icon and
 * caption, and a component row hands placement, painting and the mouse to the component it holds.
 * The tip owns no drawing of rows: it sets up a clip and an offset and has the list paint itself.
 */
#include "ListItem.h"

#include "Container.h"
#include "Graphics.h"
#include "ListArea.h"
#include "Window.h"
#include "WindowManager.h"

#include <algorithm>

namespace QORAPI {

// ListItem.

ListItem::ListItem() = default;

ListItem::~ListItem() = default;

void ListItem::Paint(Graphics&, ListArea*) {}

void ListItem::CalcDimensions(ListArea*) {}

void ListItem::SetViewport(ListArea*, Container*) {}

int ListItem::Compare(const ListItem* const other, ListArea*) const
{
    // std::less orders unrelated pointers consistently, which a plain < does not promise. The
    // result is 1 for the lower address and 0 otherwise, never negative.
    return std::less<const ListItem*>()(this, other) ? 1 : 0;
}

bool ListItem::CanSelect(ListArea*, int, int)
{
    return mSelectable != 0;
}

void ListItem::SetPos(int, const int y)
{
    mTop = y;
}

bool ListItem::Contains(int, const int y)
{
    // The bottom is exclusive: a row with top 20 and height 10 takes y 20 to 29, and 30 belongs to
    // the row below. A row of height 0 contains nothing.
    return y >= mTop && y < mTop + mHeight;
}

void ListItem::MouseEnter(ListArea*, int, int) {}

void ListItem::MouseExit(ListArea*) {}

void ListItem::MouseMove(ListArea*, int, int) {}

void ListItem::MouseDrag(ListArea*, int, int) {}

void ListItem::MouseDown(ListArea*, int, int, int) {}

void ListItem::MouseUp(ListArea*, int, int, int) {}

// TextListItem.

TextListItem::TextListItem(const GUIString& text) : mText(text) {}

TextListItem::~TextListItem()
{
    mIcon = nullptr;
    mFont = nullptr;
}

void TextListItem::CalcDimensions(ListArea* const list)
{
    // Font and colour are taken over once, so a later change on the list does not reach a row
    // already measured.
    if (!mFont && list != nullptr)
        mFont = list->mFont;
    if (mColor == -1 && list != nullptr)
        mColor = list->GetTextColor();
    // These gaps must agree with Paint. A 50 wide text with a 16 wide icon gives 50 + 2 + 16 + 2 =
    // 70, and Paint starts that text at 20, so it ends at 70.
    mWidth = (mFont ? mFont->GetStringWidth(mText, 0, mText.length()) : 0) + 2;
    mHeight = mFont ? mFont->GetHeight() : 0;
    if (mIcon) {
        mWidth += mIcon->GetWidth() + 2;
        mHeight = std::max(mHeight, mIcon->GetHeight());
    }
}

int TextListItem::Compare(const ListItem* const other, ListArea*) const
{
    return mText.CompareNoCase(static_cast<const TextListItem*>(other)->mText);
}

void TextListItem::Paint(Graphics& g, ListArea* const list)
{
    auto color = static_cast<unsigned long>(mColor == -1 ? list->GetTextColor() : mColor);
    const int iconSpace = mIcon ? mIcon->GetWidth() + 2 : 0;
    if (mSelected != 0) {
        g.SetColor(static_cast<unsigned int>(list->mSelColor.GetBackgroundColor(g)));
        int x = 0;
        // The bar covers at least the view but never cuts a wide row short: with a paint width of
        // 200, a 70 wide row gets 200 and a 260 wide one keeps 260.
        int width =
            list->HasListFlags(kListFullRowSelect) ? std::max(list->mPaintWidth, mWidth) : mWidth;
        // The bar starts behind the icon and loses the same amount of width, so its right edge
        // stays: a 16 wide icon turns 0 and 200 into 18 and 182.
        if (!list->HasListFlags(kListHilightIcons) && mIcon) {
            x = iconSpace;
            width -= iconSpace;
        }
        g.FillRect(x, 0, width, mHeight);
        color = list->mSelColor.GetForegroundColor(g, color);
    }
    // Set only after the bar is filled, because fill and text share the current colour of the
    // graphics.
    g.SetColor(static_cast<unsigned int>(color));
    Font* const font = mFont ? mFont.get() : list->mFont.get();
    g.SetFont(font);
    int textX = 2;
    if (mIcon) {
        // The clamp counts when the icon was set or grew after the last measurement and is taller
        // than mHeight.
        g.DrawImage(mIcon.get(), 2, std::max(0, (mHeight - mIcon->GetHeight()) / 2));
        textX = mIcon->GetWidth() + 4;
    }
    const int fontHeight = font != nullptr ? font->GetHeight() : 0;
    g.DrawString(mText, textX, (mHeight - fontHeight) / 2);
}

// ComponentListItem.

ComponentListItem::ComponentListItem(Component* const component, const bool fillRow)
    : mComponent(component), mFillRow(fillRow ? 1 : 0)
{}

ComponentListItem::~ComponentListItem()
{
    mComponent = nullptr;
}

// The row takes the component's present size, not its desired one; without a component the old
// values stay.
void ComponentListItem::CalcDimensions(ListArea*)
{
    if (!mComponent)
        return;
    mWidth = mComponent->GetWidth();
    mHeight = mComponent->GetHeight();
}

void ComponentListItem::SetViewport(ListArea*, Container* const viewport)
{
    if (!mComponent)
        return;
    // The parent is set first so that AddedToParent already runs with it in place. On removal the
    // parent is cleared and no such call follows.
    mComponent->SetLayoutParent(viewport);
    if (viewport != nullptr)
        mComponent->AddedToParent();
}

void ComponentListItem::SetPos(const int x, const int y)
{
    // mTop is kept as well as the component's position, since the tool tip places itself by it.
    mTop = y;
    if (mComponent)
        mComponent->SetPos(x, y);
}

bool ComponentListItem::Contains(const int x, const int y)
{
    return mComponent && mComponent->Contains(x, y);
}

void ComponentListItem::Paint(Graphics& g, ListArea* const list)
{
    if (!mComponent)
        return;
    // Only the width is changed, so the row's height and the places of the rows below stay valid.
    if (mFillRow != 0)
        mComponent->SetSize(list->mPaintWidth, mComponent->GetHeight());
    mComponent->MarkInvalid();
    mComponent->Paint(g);
}

void ComponentListItem::MouseEnter(ListArea*, const int x, const int y)
{
    if (mComponent)
        mComponent->MouseEnter(x, y);
}

void ComponentListItem::MouseExit(ListArea*)
{
    if (mComponent)
        mComponent->MouseExit();
}

void ComponentListItem::MouseMove(ListArea*, const int x, const int y)
{
    if (mComponent)
        mComponent->MouseMove(x, y);
}

void ComponentListItem::MouseDrag(ListArea*, const int x, const int y)
{
    if (mComponent)
        mComponent->MouseDrag(x, y);
}

void ComponentListItem::MouseDown(ListArea*, const int x, const int y, const int button)
{
    if (mComponent)
        mComponent->MouseDown(x, y, button);
}

void ComponentListItem::MouseUp(ListArea*, const int x, const int y, const int button)
{
    if (mComponent)
        mComponent->MouseUp(x, y, button);
}

// ListItemClickedEvent.

ListItemClickedEvent::ListItemClickedEvent(ListArea* const list, const int kind, const int button,
                                           const bool doubleClick, ListItem* const item,
                                           const int x, const int y)
    : ComponentEvent(list, kind), mButton(button), mDoubleClick(doubleClick ? 1 : 0), mItem(item),
      mX(x), mY(y)
{}

// The event's own reference has kept the row alive, even if the list dropped it while the event
// was queued.
ListItemClickedEvent::~ListItemClickedEvent()
{
    mItem = nullptr;
}

bool ListItemClickedEvent::IsSelectedItem() const
{
    // Only the row that GetSelItem names counts, so other highlighted rows of a multiple selection
    // give false.
    const auto* const list = dynamic_cast<const ListArea*>(mComponent.get());
    return list != nullptr && mItem && list->GetSelItem() == mItem.get();
}

// ListAreaToolTip.

namespace {

// Closes on any click and on focus loss, keeps inside the screen, tells its owner when it closes
// and leaves the mouse with the list.
constexpr int kToolTipPopupFlags = 0x6247;

} // namespace

// The pointer back to the list is not counted: the list holds a counted one to the tip, and two of
// them would keep each other alive.
ListAreaToolTip::ListAreaToolTip(ListArea* const list) : mListArea(list) {}

ListAreaToolTip::~ListAreaToolTip()
{
    mShownItem = nullptr;
}

void ListAreaToolTip::DoTip(ListItem* const row)
{
    // Repeated calls for the row on show end here, so the popup is not closed and opened again
    // each time.
    if (row != nullptr && row == mShownItem.get() && IsOpen())
        return;
    Window* const root = mListArea->GetRoot();
    if (IsOpen() && root != nullptr)
        root->ClosePopup(this);
    mShownItem = row;
    if (row == nullptr || root == nullptr)
        return;
    int x = 0;
    int y = mListArea->mBorderTop - mListArea->mVertOffset;
    mListArea->LocalToRoot(x, y);
    // The tip starts 2 above the row to make room for its margin. With top border 2, offset 30 and
    // row top 50, the row is at 22 in the list and the tip at 20.
    y += row->mTop - 2;
    const int width = std::max(mListArea->GetWidth(),
                               mListArea->mBorderLeft + row->mWidth + mListArea->mBorderRight);
    SetSize(width, row->mHeight + 4);
    PopupParams params(this, kToolTipPopupFlags, mListArea, x, y);
    root->OpenPopup(params);
}

// mShownItem stays set after closing; DoTip also tests IsOpen, so the same row can be shown again.
void ListAreaToolTip::EndTip()
{
    if (!IsOpen())
        return;
    if (Window* const root = mListArea->GetRoot())
        root->ClosePopup(this);
}

void ListAreaToolTip::Paint(Graphics& g)
{
    Component::Paint(g);
    if (!mShownItem)
        return;
    const int w = GetWidth();
    const int h = GetHeight();
    g.SetSysColor(kColorToolTipBack);
    g.FillRect(0, 0, w, h);
    // The clip leaves just the row's own height between the two margins, so whatever the list
    // paints for neighbouring rows is cut off.
    g.PushClipRect(0, 2, w, h - 4);
    const int dx = mListArea->mBorderLeft;
    // Brings the row's top to y 2 of the tip: a top of 50 gives -48.
    const int dy = 2 - mShownItem->mTop;
    g.Translate(dx, dy);
    mListArea->ScrollPaint(g);
    g.Translate(-dx, -dy);
    g.PopClipRect();
    g.SetSysColor(kColorToolTipText);
    g.DrawRect(0, 0, w - 1, h - 1);
}

} // namespace QORAPI
