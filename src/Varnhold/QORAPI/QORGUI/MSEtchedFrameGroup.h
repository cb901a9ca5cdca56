// The plain look's group box: an etched frame whose top line passes behind a centred title label,
// around an optional contained component placed inside it.
#pragma once

#include "Container.h"
#include "Label.h"

namespace QORAPI {

class MSEtchedFrameGroup : public Container
{
public:
    MSEtchedFrameGroup();
    ~MSEtchedFrameGroup() override;

    // With a contained component: its size plus the label's height and 20 each way; else 20 x 20.
    void GetDesiredSize(int& w, int& h) override;
    // The first time only: adds the label at x = 5 and the contained component 10 inside the
    // frame below the label.
    void AddedToParent() override;
    void Paint(Graphics& g) override;

    // The layout key "TITLE": the label takes the text and its desired size plus 10 in width.
    void SetLabelText(const GUIString& text);
    // The layout key "CONTAINEDCOMPONENT"; placed when the group joins a parent, or at once when
    // it has joined one already.
    void AddContainedComponent(Component* c);

    Label* GetTitleLabel() const { return mTitleLabel.get(); }

protected:
    void PlaceContainedComponent();

    SmartPtr<Label> mTitleLabel;
    SmartPtr<Component> mContainedComponent;
};

} // namespace QORAPI
