// Test doubles of the toolkit's tests: a control that records the input operations the base
// calls, a handler that counts its runs and (un)initialisations and can be told to fail them, and
// a trigger queue that keeps what controls fire (giving back the references at the end).
#pragma once

#include <string>
#include <vector>

#include "UIControl.h"
#include "UIEvent.h"
#include "UIEventTrigger.h"

class UITestControl : public UIControl
{
public:
    UITestControl(unsigned long id, const GERectangle& rectangle, UIForm* form,
                  unsigned long formIndex, unsigned long border = 0)
        : UIControl(kUIKindButton, id, rectangle, form, formIndex, border)
    {}

    void MouseLButtonDown() override { mCalls.push_back("left down"); }
    void MouseLButtonUp() override { mCalls.push_back("left up"); }
    void MouseMove(const GE2DPoint&) override { mCalls.push_back("move"); }
    void MouseRButtonDown() override { mCalls.push_back("right down"); }
    void MouseRButtonUp() override { mCalls.push_back("right up"); }
    void HideControl() override { mCalls.push_back("hide"); }
    ESResult MouseWheelTurned(long amount) override
    {
        mCalls.push_back("wheel " + std::to_string(amount));
        return keseOK;
    }
    void TabbedTo() override {}
    void TabbedFrom() override {}
    void UpdateKeyboard() override {}

    std::vector<std::string> mCalls;
};

class UITestEvent : public UIEvent
{
public:
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override
    {
        ++mRuns;
        mLastForm = form;
        mLastEntity = entity;
        return keseOK;
    }
    ESResult InitializeEvent() override
    {
        ++mInitializations;
        return mInitializeResult;
    }
    ESResult UninitializeEvent() override
    {
        ++mUninitializations;
        return mUninitializeResult;
    }

    int mRuns = 0;
    int mInitializations = 0;
    int mUninitializations = 0;
    ESResult mInitializeResult = keseOK;
    ESResult mUninitializeResult = keseOK;
    UIForm* mLastForm = nullptr;
    UIEntity* mLastEntity = nullptr;
};

class UITestTriggerQueue : public UITriggerQueue
{
public:
    ~UITestTriggerQueue() override
    {
        for (const UIEventTrigger& trigger : mTriggers)
            trigger.mEvent->Dereference();
    }
    void AddTrigger(const UIEventTrigger& trigger) override { mTriggers.push_back(trigger); }

    std::vector<UIEventTrigger> mTriggers;
};
