// The civilization builder's control events on its forms: each event id of the builder's
// buttons, lists and dialogs makes an event of the form manager that carries out the builder's
// action of that id (VHCivBuilderEvents.h) when the manager processes it.
#pragma once

#include <memory>

#include "VHCivBuilderEvents.h"
#include "VHUIEventFactories.h"

class VHUIECBControlEvent final : public VHUINamedEvent
{
public:
    VHUIECBControlEvent(const char* className, std::unique_ptr<VHUIECBEvent> action);
    const char* GetClassName() const override { return mClassName; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

private:
    const char* mClassName;
    std::unique_ptr<VHUIECBEvent> mAction;
};

// The event of a builder's event id (51 to 66, 105, 118 to 121 and 123), one reference for the
// caller; null for any other id.
UIEvent* VHCreateCivBuilderControlEvent(unsigned long id);
