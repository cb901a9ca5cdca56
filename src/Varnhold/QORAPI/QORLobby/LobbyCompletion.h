// The completions of the online library's operations as the lobby takes them: Complete runs on
// the pump thread and only posts; the member function runs on the lobby window manager's thread
// with the finished operation, once, the object held alive until then. A completion that comes
// after the lobby shut down (or arrives in a later lobby) does nothing.
#pragma once

#include "AsyncOp.h"
#include "RefCount.h"

#include <cstdint>

namespace QORAPI {

class LobbyCompletionBase : public AsyncOpCompletion
{
public:
    LobbyCompletionBase();
    // Posts the delivery to the lobby's window manager; nothing without a running lobby.
    void Complete(SmartPtr<AsyncOp> op) override;
    // Runs on the lobby's thread.
    virtual void Run(AsyncOp* op) = 0;

private:
    uint32_t mGeneration;
};

template <class T>
class LobbyCompletion : public LobbyCompletionBase
{
public:
    using Member = void (T::*)(AsyncOp* op);
    LobbyCompletion(T* object, Member member) : mObject(object), mMember(member) {}
    void Run(AsyncOp* op) override
    {
        if (mObject && mMember != nullptr)
            (mObject.get()->*mMember)(op);
    }

private:
    SmartPtr<T> mObject;
    Member mMember;
};

// The lobby's current run (changes at every start and shutdown); 0 without a lobby.
uint32_t LobbyGetGeneration();

} // namespace QORAPI
