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

// The interface thread's hold of the stack: the form manager's lock first, then the stack's, the
// order of its actions (which run under the manager's lock and open forms). The test fixture's
// thread takes the stack's lock first and only tries the manager's, so neither order can wait on
// the other.
class VHFormStackHold
{
public:
    VHFormStackHold();
    ~VHFormStackHold();
    VHFormStackHold(const VHFormStackHold&) = delete;
    VHFormStackHold& operator=(const VHFormStackHold&) = delete;

private:
    TSCriticalSection* mManagerLock;
};
