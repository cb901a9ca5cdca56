// Which screen of a screen container is shown.
#include "ScreenContainer.h"

#include "ChildLayout.h"

namespace QORAPI {

void ScreenContainer::AddScreen(Component* const screen)
{
    if (screen == nullptr)
        return;
    screen->SetVisible(false);
    Fn2F6140(screen, kLayoutSameSize, this, 0, 0, 0, 0, 0);
    AddChild(screen);
}

void ScreenContainer::ShowScreen(Component* const screen, const bool focus)
{
    if (screen == mCurScreen)
        return;
    if (mCurScreen != nullptr)
        mCurScreen->SetVisible(false);
    if (screen != nullptr)
        screen->SetVisible(true);
    mCurScreen = screen;
    if (focus && screen != nullptr)
        screen->RequestFocus();
    Invalidate();
}

} // namespace QORAPI
