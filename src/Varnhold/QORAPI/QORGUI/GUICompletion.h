// A completion of an online-service operation that touches toolkit objects: called on the window
// manager's thread it runs the wrapped completion at once; called on any other thread it posts
// the completion and its result to the default window manager, whose pass runs it there. With no
// window manager left the completion is dropped, so nothing runs against a toolkit that is gone.
#pragma once

#include "AsyncOp.h"
#include "PlatThread.h"
#include "WindowEvent.h"
#include "WindowManager.h"

namespace QORAPI {

// Carries one completion and its result to the window manager's thread.
template <class T>
class GUICompletionEvent : public WindowEventBase
{
public:
    GUICompletionEvent(CompletionBase<T>* completion, const T& result)
        : mCompletion(completion), mResult(result)
    {}

    void Deliver() override
    {
        if (mCompletion)
            mCompletion->Complete(mResult);
    }

    SmartPtr<CompletionBase<T>> mCompletion;
    T mResult;
};

template <class T>
class GUICompletion : public CompletionBase<T>
{
public:
    explicit GUICompletion(CompletionBase<T>* completion) : mCompletion(completion) {}

    void Complete(T result) override
    {
        if (!mCompletion)
            return;
        if (PlatCurrentThreadId() == WindowManager::mThreadId) {
            // The GUI thread itself: run now, unless its window manager is already gone.
            if (WindowManager::mDefaultWindowManager != nullptr)
                mCompletion->Complete(result);
            return;
        }
        // The event holds the completion and the result; the post holds the event and keeps the
        // manager from going away while it is queued, or drops it when there is none.
        WindowManager::PostToDefault(new GUICompletionEvent<T>(mCompletion.get(), result), true);
    }

    SmartPtr<CompletionBase<T>> mCompletion;
};

} // namespace QORAPI
