// A form of the headless screens: its id and its numbered buttons, each with what its click
// (trigger event 1008) does. The screens open such forms on the form manager's stack, where the
// user-interface test fixture finds them; the stack changes and the fixture's passes are kept
// apart by the stack's lock.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "UIManager.h"

class VHHeadlessForm : public UIForm
{
public:
    struct Button
    {
        unsigned long mID = 0;
        std::function<void()> mClick;
    };

    explicit VHHeadlessForm(long id, std::vector<Button> buttons = {})
        : UIForm(id), mButtons(std::move(buttons))
    {}

    const std::vector<Button>& GetButtons() const { return mButtons; }

private:
    std::vector<Button> mButtons;
};

// The lock of the form manager's stack, held by whoever changes or reads it.
std::recursive_mutex& VHFormStackLock();
