// The input the toolkit's tests drive: a system keyboard and mouse over their own buffers, made the
// program's (gISKeyboard, the control and form key statics, the UI manager's mouse entities) for
// the life of the object, a driven clock, and Num Lock set by the test. Each Refresh is one
// interface pass.
#pragma once

#include "ISDeviceInput.h"
#include "ISEntity.h"
#include "ISKeyboard.h"
#include "ISMouse.h"
#include "PlatInput.h"
#include "TMTestClock.h"
#include "UIControl.h"
#include "UIManager.h"

class UITestInput
{
public:
    UITestInput()
    {
        mKeyboard.Resume();
        mMouse.Resume();
        gISKeyboard = &mKeyboard;
        UIControl::LookUpKeys(true);
        UIForm::sTabKey = Key(15);
        UIForm::sShiftKey = Key(225);
        UIManager::sLMouseButton = MouseEntity(3);
        UIManager::sRMouseButton = MouseEntity(4);
        UIManager::sMouseWheel = MouseEntity(2);
        sNumLock = 1;
        UIControl::sKeyToggled = &NumLock;
    }
    ~UITestInput()
    {
        UIControl::sKeyToggled = &PlatKeyIsToggled;
        UIManager::sLMouseButton = nullptr;
        UIManager::sRMouseButton = nullptr;
        UIManager::sMouseWheel = nullptr;
        UIForm::sTabKey = nullptr;
        UIForm::sShiftKey = nullptr;
        gISKeyboard = nullptr;
        UIControl::LookUpKeys(true);
    }
    UITestInput(const UITestInput&) = delete;
    UITestInput& operator=(const UITestInput&) = delete;

    ISEntity* Key(unsigned long code) const
    {
        ISEntity* entity = nullptr;
        mKeyboard.GetEntity(code, entity);
        return entity;
    }
    ISEntity* MouseEntity(unsigned long index) const
    {
        ISEntity* entity = nullptr;
        mMouse.GetEntity(index, entity);
        return entity;
    }
    void Press(unsigned long code) { mKeys.Key(code, true); }
    void Release(unsigned long code) { mKeys.Key(code, false); }
    void Button(unsigned long button, bool down) { mButtons.MouseButton(button, down); }
    void Wheel(long amount) { mButtons.MouseWheel(amount); }
    void Refresh()
    {
        mKeyboard.Refresh();
        mMouse.Refresh();
    }
    void SetNumLock(bool on) { sNumLock = on ? 1 : 0; }

    TMTestClock mClock;

private:
    static int NumLock(uint32_t key) { return key == 144 ? sNumLock : 0; }
    static inline int sNumLock = 1;

    ISDeviceInput mKeys;
    ISDeviceInput mButtons;
    ISKeyboard mKeyboard{&mKeys, UString("System Keyboard"), nullptr, 100};
    ISMouse mMouse{&mButtons, nullptr, UString("System Mouse")};
};
