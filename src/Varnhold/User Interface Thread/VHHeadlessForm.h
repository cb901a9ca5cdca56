// A form of the headless screens: a form of an id with no controls, standing for a screen the
// interface tables do not give. The screens open such forms on the form manager's stack, where
// the user-interface test fixture finds them; the stack changes and the fixture's passes are kept
// apart by the stack's lock.
#pragma once

#include <mutex>

#include "UIManager.h"

class VHHeadlessForm : public UIForm
{
public:
    explicit VHHeadlessForm(long id) : UIForm(id) {}
};

// The lock of the form manager's stack, held by whoever changes or reads it.
std::recursive_mutex& VHFormStackLock();
