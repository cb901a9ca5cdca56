// An event that runs a function when the message loop performs it: tests post one to act from
// inside a running loop (a dialog's, for example).
#pragma once

#include "WindowEvent.h"

#include <functional>
#include <utility>

namespace QORAPI {

class ScriptEvent : public WindowEventBase
{
public:
    explicit ScriptEvent(std::function<void()> run) : mRun(std::move(run)) {}
    void Deliver() override { mRun(); }
    std::function<void()> mRun;
};

inline WindowEventBase* Script(std::function<void()> run)
{
    return new ScriptEvent(std::move(run));
}

} // namespace QORAPI
