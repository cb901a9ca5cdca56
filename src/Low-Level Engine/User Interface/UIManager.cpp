#include "UIManager.h"

#include "ISEntity.h"
#include "ISKeyboard.h"
#include "TSCriticalSection.h"
#include "UIBackground.h"
#include "UIControl.h"
#include "UIEntityGroup.h"

UIForm::UIForm(const long id) : mID(id), mDrawBackgroundLock(new TSCriticalSection())
{
    if (sTabKey == nullptr && gISKeyboard != nullptr) {
        gISKeyboard->GetEntity(15, sTabKey);
        gISKeyboard->GetEntity(225, sShiftKey);
    }
}

UIForm::UIForm(UIForm&&) = default;

UIForm::~UIForm()
{
    for (UIBackground* const background : mBackgrounds)
        delete background;
    for (UIEntityGroup* const group : mEntityGroups)
        delete group;
}

void UIForm::SetEntityGroupCount(const unsigned long count)
{
    for (UIEntityGroup* const group : mEntityGroups)
        delete group;
    mEntityGroups.clear();
    for (unsigned long i = 0; i < count; ++i)
        mEntityGroups.push_back(new UIEntityGroup());
}

UIEntityGroup* UIForm::GetEntityGroupById(const uint64_t controlID) const
{
    for (auto group = mEntityGroups.rbegin(); group != mEntityGroups.rend(); ++group)
        for (UIEntity* const entity : (*group)->GetEntities())
            if (entity->mEntityKind == kUIEntityControl &&
                static_cast<UIControl*>(entity)->GetID() == controlID)
                return *group;
    return mEntityGroups.empty() ? nullptr : mEntityGroups.front();
}

ESResult UIForm::AddControl(UIControl* const control, const uint64_t group)
{
    if (group >= mEntityGroups.size() || control->GetFormIndex() >= mControls.size())
        return keseOutOfRange;
    mControls[control->GetFormIndex()] = control;
    mEntityGroups[group]->AddEntity(control);
    return keseOK;
}

void UIForm::Tab()
{
    const size_t count = mControls.size();
    for (size_t step = 1; step <= count; ++step) {
        const size_t slot = (mTabIndex + step) % count;
        const UIControl* const control = mControls[slot];
        const UIEntityGroup* const group =
            control != nullptr ? GetEntityGroupById(control->GetID()) : nullptr;
        if (control != nullptr && control->GetDisplayMode() == 1 && control->GetTabable() &&
            (group == nullptr || !group->GetDisabled())) {
            mTabIndex = static_cast<unsigned long>(slot);
            return;
        }
    }
}

void UIForm::RedrawIntersectControls(const GERectangle& area)
{
    for (UIControl* const control : mControls) {
        GERectangle meet;
        if (control != nullptr && control->GetRectangle().And(area, meet))
            control->SetDirty(true);
    }
}

void UIForm::AddBackground(UIBackground* const background)
{
    auto place = mBackgrounds.begin();
    while (place != mBackgrounds.end() &&
           (*place)->GetDrawPriority() < background->GetDrawPriority())
        ++place;
    mBackgrounds.insert(place, background);
}

UIEvent* UIManager::CreateControlEvent(UIForm* const form, const unsigned long eventID) const
{
    for (const UIControlEventFactory factory : mControlEventFactories)
        if (UIEvent* const event = factory(form, eventID))
            return event;
    return nullptr;
}

UIEvent* UIManager::CreateFormEvent(const unsigned long eventID) const
{
    for (const UIFormEventFactory factory : mFormEventFactories)
        if (UIEvent* const event = factory(eventID))
            return event;
    return nullptr;
}

long UIManager::GetMouseWheelScrollAmount()
{
    const long value = sMouseWheel != nullptr ? sMouseWheel->GetNormalizedValue() : 0;
    if (value == 0)
        return 0;
    return value > 0 ? -1 : 1;
}
