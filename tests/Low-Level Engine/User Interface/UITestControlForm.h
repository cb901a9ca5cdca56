// The fixture of the standard controls' tests: a shown form on a UI manager with the recording
// rasterizer and the data root's shared control images, the system keyboard and mouse over driven buffers and a driven clock, a recording
// sound manager installed as the program's, and a log of the triggers the controls fire (but the form's
// pointer entering and leaving), written
// by handlers the manager runs in its interface pass ("name 1007"). Each Pass is one interface
// pass with the pointer at a point.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GEFont.h"
#include "GEMemoryRasterizer.h"
#include "GETextureManager.h"
#include "GERecordingRasterizer.h"
#include "PlatFont.h"
#include "SESoundManager.h"
#include "UIControl.h"
#include "UIEntityGroup.h"
#include "UIEvent.h"
#include "UIFontTable.h"
#include "UIForm.h"
#include "UIManager.h"
#include "UITestForms.h"
#include "UITestInput.h"
#include "UITestTables.h"

class UILogEvent : public UIEvent
{
public:
    UILogEvent(std::vector<std::string>& log, std::string text) : mLog(log), mText(std::move(text))
    {}
    ESResult ProcessEvent(UIForm*, UIEntity*) override
    {
        mLog.push_back(mText);
        return keseOK;
    }

private:
    std::vector<std::string>& mLog;
    std::string mText;
};

class UIControlFormTest : public testing::Test
{
protected:
    UIControlFormTest()
    {
        UIFontTable::RegisterFaces();
        gSoundManager = &mSounds;
        mRasterizer.Activate();
        mManager.SetRasterizer(&mRasterizer, 0);
        // The shared control images of the data root's atlas.
        mTextures.SetScreen(&mScreen);
        GETextureDescription description;
        description.mBitDepth = 32;
        mManager.SetTextureManager(&mTextures);
        mManager.SetTextureDescription(description);
        EXPECT_TRUE(mManager.LoadControlImages());
        mForm.SetRectangle(GERectangle::FromEdges(0.0f, 0.0f, 639.0f, 479.0f));
        mForm.SetControlCount(10);
        mForm.SetEntityGroupCount(1);
        mForm.GetEntityGroup(0)->Enable();
        mManager.Push(&mForm);
    }
    ~UIControlFormTest() override
    {
        mManager.Pop();
        Clear();
        gSoundManager = nullptr;
        if (mFont != nullptr)
            mFont->Dereference();
    }

    // Makes a control of the fixture, puts it in its slot of the form and logs its triggers
    // under `name`.
    template <typename Control, typename... Arguments>
    Control& Make(const std::string& name, Arguments&&... arguments)
    {
        Control* const made = new Control(std::forward<Arguments>(arguments)...);
        mControls.emplace_back(made);
        Log(*made, name);
        mForm.AddControl(made, 0);
        return *made;
    }
    // Takes the fixture's controls off the form and deletes them.
    void Clear()
    {
        mForm.SetMouseOverControl(nullptr);
        mForm.SetMouseCaptured(nullptr);
        mForm.SetKeyboardCaptured(nullptr);
        mManager.ProcessAllEventsForForm(&mForm);
        for (const std::unique_ptr<UIControl>& control : mControls) {
            mForm.SetControl(static_cast<unsigned long>(control->GetFormIndex()), nullptr);
            mForm.GetEntityGroup(0)->RemoveEntity(control.get());
        }
        mControls.clear();
    }
    void Log(UIControl& control, const std::string& name)
    {
        for (uint64_t trigger = kUITriggerValueChanged; trigger <= kUITriggerRightClicked;
             ++trigger) {
            // The form's own entering and leaving triggers are left out.
            if (trigger == kUITriggerMouseEntered || trigger == kUITriggerMouseLeft)
                continue;
            UIEvent* const event = new UILogEvent(mLog, name + " " + std::to_string(trigger));
            control.SetTriggerEvent(trigger, event);
            event->Dereference();
        }
    }
    void Pass(const GE2DPoint& point)
    {
        mInput.Refresh();
        mManager.UpdateUI(point);
    }
    void Left(bool down, const GE2DPoint& point)
    {
        mInput.Button(0, down);
        Pass(point);
    }
    void Right(bool down, const GE2DPoint& point)
    {
        mInput.Button(1, down);
        Pass(point);
    }
    void Key(unsigned long code, bool down, const GE2DPoint& point = GE2DPoint(630.0f, 470.0f))
    {
        if (down)
            mInput.Press(code);
        else
            mInput.Release(code);
        Pass(point);
    }
    // The fixed-advance face of the platform (every character as wide), made once.
    GEFont* Font()
    {
        if (mFont == nullptr)
            mFont = new GEFont(UString("Courier New"), 16, 0, 0);
        return mFont;
    }
    // The width of n characters in Font().
    long Width(unsigned long characters)
    {
        return characters == 0
                   ? 0
                   : PlatFontMeasure(Font()->mPlatformFont, "M", 1) * static_cast<long>(characters);
    }
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log;
        log.swap(mLog);
        return log;
    }

    UITestInput mInput;
    UITestTables mTables;
    GEMemoryScreen mScreen;
    GETextureManager mTextures{mTables.mPath};
    UIRecordingSounds mSounds;
    GERecordingRasterizer mRasterizer;
    UIManager mManager;
    UIForm mForm{1};
    std::vector<std::string> mLog;
    GEFont* mFont = nullptr;
    std::vector<std::unique_ptr<UIControl>> mControls;
};
