// A scroll area that shows one component and keeps it centred while it is smaller than the view.
#pragma once

#include "ScrollArea.h"

namespace QORAPI {

class ComponentScrollArea : public ScrollArea
{
public:
    explicit ComponentScrollArea(Component* c);

    void Virtual08() override;

    // The content's current size becomes the scroll dimension.
    void UpdateComponentSize();
    void SetComponentSize(int w, int h);
    void PositionComponent();
    void SetCenter(const bool horz, const bool vert)
    {
        mCenterHorz = horz;
        mCenterVert = vert;
    }
    Component* GetComponent() const { return mComponent.get(); }

protected:
    void Place();

    SmartPtr<Component> mComponent;
    bool mCenterHorz = true;
    bool mCenterVert = true;
};

} // namespace QORAPI
