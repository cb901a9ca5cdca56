// A window with a component standing where the page's view will stand, in charge of the
// segment tree while the scene lives, and a listener noting every event that component sends
// with its link.
#pragma once

#include "ControlScene.h"
#include "SegmentScene.h"

#include <utility>
#include <vector>

namespace QORAPI {

// Notes each hyperlink event: its type and link.
class LinkListener : public ComponentListener
{
public:
    void HandleComponentEvent(ComponentEvent* const event) override
    {
        auto* const link = dynamic_cast<HyperLinkEvent*>(event);
        mEvents.emplace_back(event->mEventType, link != nullptr ? link->mLinkParam.get() : nullptr);
        mSources.push_back(event->mComponent.get());
    }
    std::vector<std::pair<int, TextLinkParam*>> mEvents;
    std::vector<Component*> mSources;
};

// A component standing where the page's view will stand, in a window, in charge of the tree.
struct LinkScene : ControlScene
{
    LinkScene()
        : mTable(new Component()), mLinks(new LinkListener()), mGuard(mTable.get()),
          mBox(MakeBoxFont())
    {
        mWindow->AddComponent(mTable.get());
        mTable->SetPosSize(0, 0, 200, 100);
        mTable->AddListener(mLinks.get());
    }
    SmartPtr<Component> mTable;
    SmartPtr<LinkListener> mLinks;
    SegmentContextGuard mGuard;
    SmartPtr<Font> mBox;
};

} // namespace QORAPI
