// A container that shows one of its child screens at a time, each kept the container's size.
#pragma once

#include "Container.h"

namespace QORAPI {

class ScreenContainer : public Container
{
public:
    ScreenContainer();
    ~ScreenContainer() override;

    // The layout key "ADDSCREEN": the screen joins hidden, sized with the container.
    void AddScreen(Component* screen);
    // The layout key "SHOWSCREEN": hides the shown screen and shows this one (nothing when it is
    // already shown); focus asks the focus for it.
    void ShowScreen(Component* screen, bool focus);
    Component* GetCurScreen() const { return mCurScreen; }

    Component* mCurScreen = nullptr;
};

} // namespace QORAPI
