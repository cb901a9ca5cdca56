// The predefined children of the toolkit's controls: parts a control makes itself, which a layout
// reaches by name (MODIFY Name { ... }, and as the target or reference of layout instructions).
#include "PredefinedChild.h"

#include "BrowserComponent.h"
#include "ControlConfig.h"
#include "MSControlConfig.h"
#include "MSEtchedFrameGroup.h"
#include "MSListCtrl.h"
#include "QORListCtrl.h"
#include "Scrollbar.h"
#include "ScrollArea.h"
#include "TabCtrl.h"
#include "Table.h"

namespace QORAPI {
namespace {

template <class T>
ComponentConfig* MakeConfig()
{
    return new T();
}

struct PredefinedEntry
{
    const char* mName;
    // The part of the owner, or null when the owner is not of the class that has it.
    Component* (*mGet)(Component* owner);
    ComponentConfig* (*mConfigFactory)();
};

template <class Owner>
Owner* As(Component* const owner)
{
    return dynamic_cast<Owner*>(owner);
}

const PredefinedEntry kPredefined[] = {
    {"UPARROW",
     [](Component* o) -> Component* {
         return As<Scrollbar>(o) ? As<Scrollbar>(o)->mUpArrow.get() : nullptr;
     },
     MakeConfig<MSArrowButtonConfig>},
    {"DOWNARROW",
     [](Component* o) -> Component* {
         return As<Scrollbar>(o) ? As<Scrollbar>(o)->mDownArrow.get() : nullptr;
     },
     MakeConfig<MSArrowButtonConfig>},
    {"SCROLLRECT",
     [](Component* o) -> Component* {
         return As<Scrollbar>(o) ? As<Scrollbar>(o)->mScrollRect.get() : nullptr;
     },
     MakeConfig<ButtonConfig>},
    {"THUMB",
     [](Component* o) -> Component* {
         return As<Scrollbar>(o) ? As<Scrollbar>(o)->mThumb.get() : nullptr;
     },
     nullptr},
    {"CONTAINERLAYOUT",
     [](Component* o) -> Component* {
         return As<TabCtrl>(o) ? As<TabCtrl>(o)->GetContainerLayout() : nullptr;
     },
     MakeConfig<ComponentConfig>},
    {"HORZSCROLLBAR",
     [](Component* o) -> Component* {
         return As<ScrollbarScroller>(o) ? As<ScrollbarScroller>(o)->mHorzScrollbar.get() : nullptr;
     },
     MakeConfig<MSScrollbarConfig>},
    {"VERTSCROLLBAR",
     [](Component* o) -> Component* {
         return As<ScrollbarScroller>(o) ? As<ScrollbarScroller>(o)->mVertScrollbar.get() : nullptr;
     },
     MakeConfig<MSScrollbarConfig>},
    {"HEADER",
     [](Component* o) -> Component* {
         return As<MSListCtrl>(o) ? As<MSListCtrl>(o)->GetHeader() : nullptr;
     },
     MakeConfig<MSHeaderControlConfig>},
    {"HEADER",
     [](Component* o) -> Component* {
         return As<QORListCtrl>(o) ? As<QORListCtrl>(o)->GetHeader() : nullptr;
     },
     MakeConfig<ContainerConfig>},
    {"MULTILISTAREA",
     [](Component* o) -> Component* {
         return As<MSListCtrl>(o) ? As<MSListCtrl>(o)->GetListArea() : nullptr;
     },
     MakeConfig<MultiListAreaConfig>},
    {"MULTILISTAREA",
     [](Component* o) -> Component* {
         return As<QORListCtrl>(o) ? As<QORListCtrl>(o)->GetListArea() : nullptr;
     },
     MakeConfig<MultiListAreaConfig>},
    {"LABEL",
     [](Component* o) -> Component* {
         return As<MSEtchedFrameGroup>(o) ? As<MSEtchedFrameGroup>(o)->GetTitleLabel() : nullptr;
     },
     MakeConfig<LabelConfig>},
    {"LEFTBUTTON",
     [](Component* o) -> Component* {
         return As<ButtonScroller>(o) ? As<ButtonScroller>(o)->GetButton(kDirectionLeft) : nullptr;
     },
     MakeConfig<MSArrowButtonConfig>},
    {"RIGHTBUTTON",
     [](Component* o) -> Component* {
         return As<ButtonScroller>(o) ? As<ButtonScroller>(o)->GetButton(kDirectionRight) : nullptr;
     },
     MakeConfig<MSArrowButtonConfig>},
    {"UPBUTTON",
     [](Component* o) -> Component* {
         return As<ButtonScroller>(o) ? As<ButtonScroller>(o)->GetButton(kDirectionUp) : nullptr;
     },
     MakeConfig<MSArrowButtonConfig>},
    {"DOWNBUTTON",
     [](Component* o) -> Component* {
         return As<ButtonScroller>(o) ? As<ButtonScroller>(o)->GetButton(kDirectionDown) : nullptr;
     },
     MakeConfig<MSArrowButtonConfig>},
    {"HTMLVIEW",
     [](Component* o) -> Component* {
         return As<BrowserComponent>(o) ? As<BrowserComponent>(o)->GetPageView() : nullptr;
     },
     MakeConfig<ScrollAreaConfig>},
};

} // namespace

bool FindPredefinedChild(Component* const owner, const std::string& name, PredefinedChild& out)
{
    if (owner == nullptr) {
        return false;
    }
    for (const PredefinedEntry& e : kPredefined) {
        if (!ConfigNameEqual(name, e.mName)) {
            continue;
        }
        Component* const part = e.mGet(owner);
        if (part == nullptr) {
            continue;
        }
        out.mName = e.mName;
        out.mComponent = part;
        if (e.mConfigFactory != nullptr) {
            out.mConfigFactory = e.mConfigFactory;
        } else if (dynamic_cast<Button*>(part) != nullptr) {
            out.mConfigFactory = MakeConfig<ButtonConfig>;
        } else {
            out.mConfigFactory = MakeConfig<ComponentConfig>;
        }
        return true;
    }
    return false;
}

std::vector<std::string> PredefinedChildNames(Component* const owner)
{
    std::vector<std::string> names;
    for (const PredefinedEntry& e : kPredefined) {
        if (owner != nullptr && e.mGet(owner) != nullptr) {
            names.emplace_back(e.mName);
        }
    }
    return names;
}

} // namespace QORAPI
