// Test doubles of the form stack's tests: a form that writes its stack calls into a shared log,
// controls that fire their click trigger or stand in a radio run, a manager that makes such
// controls from the rows of the controls table (the control factory comes later), and a sound
// manager that records the music it is asked to load, play, stop and unload.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "SESoundManager.h"
#include "UIControlsTable.h"
#include "UIForm.h"
#include "UIManager.h"
#include "UITestControls.h"

class UILoggingForm : public UIForm
{
public:
    UILoggingForm(const std::string& name, long id, const GERectangle& rectangle,
                  std::vector<std::string>& log)
        : UIForm(id), mName(name), mLog(log)
    {
        SetRectangle(rectangle);
    }

    void Open() override
    {
        mLog.push_back(mName + ".Open");
        UIForm::Open();
    }
    void Close() override
    {
        mLog.push_back(mName + ".Close");
        UIForm::Close();
    }
    void Activate() override
    {
        mLog.push_back(mName + ".Activate");
        UIForm::Activate();
    }
    void Deactivate() override
    {
        mLog.push_back(mName + ".Deactivate");
        UIForm::Deactivate();
    }

private:
    std::string mName;
    std::vector<std::string>& mLog;
};

// A button that fires its click trigger (1008) when the left button is let go over it.
class UIClickControl : public UITestControl
{
public:
    using UITestControl::UITestControl;
    void MouseLButtonUp() override
    {
        UITestControl::MouseLButtonUp();
        FireTriggerEvent(1008);
    }
    void TabbedTo() override { ++mTabbedTo; }
    int mTabbedTo = 0;
};

class UIRadioControl : public UITestControl
{
public:
    UIRadioControl(unsigned long id, const GERectangle& rectangle, UIForm* form,
                   unsigned long formIndex, bool checked)
        : UITestControl(id, rectangle, form, formIndex), mChecked(checked)
    {}
    uint64_t GetType() const override { return kUIKindRadioButton; }
    bool GetChecked() const override { return mChecked; }
    bool mChecked;
};

// Makes a click control of every row: slot s of a form lies at (10 + 60 s, 10)-(60 + 60 s, 40).
class UITestManager : public UIManager
{
public:
    UITestManager() = default;
    UITestManager(GERasterizer* rasterizer, SESoundManager* sounds)
        : UIManager(rasterizer, sounds, 2, 0, nullptr, 0)
    {}
    UIControl* CreateControl(const UIControlsTable& row, UIForm* form) override
    {
        const float left = 10.0f + 60.0f * static_cast<float>(row.mFormIndex);
        UIClickControl* const control =
            new UIClickControl(static_cast<unsigned long>(row.mID),
                               GERectangle::FromEdges(left, 10.0f, left + 50.0f, 40.0f), form,
                               static_cast<unsigned long>(row.mFormIndex));
        ++mMade;
        return control;
    }
    int mMade = 0;
};

class UIRecordingSounds : public SESoundManager
{
public:
    UIRecordingSounds() = default;
    ~UIRecordingSounds() override
    {
        for (SESMInstanceNode* const node : mPlaying)
            node->Dereference();
    }
    long Load(const UString& name, unsigned long category, unsigned long instances) override
    {
        mCalls.push_back("Load " + std::string(name.GetText()) + " " + std::to_string(category) +
                         " " + std::to_string(instances));
        const auto known = mSamples.find(name.GetText());
        return known != mSamples.end() ? known->second : -1;
    }
    ESResult Unload(unsigned long sound) override
    {
        mCalls.push_back("Unload " + std::to_string(sound));
        return keseOK;
    }
    SESMInstanceNode* PlayAndReturnReferencedNode(unsigned long sound, float volume, float, float,
                                                  bool looping, char*) override
    {
        mCalls.push_back("Play " + std::to_string(sound) + (looping ? " looping" : "") + " " +
                         std::to_string(volume));
        SESMInstanceNode* const node = new SESMInstanceNode();
        node->Reference();
        mPlaying.push_back(node);
        return node;
    }
    void Stop(SESMInstanceNode*, bool) override { mCalls.push_back("Stop"); }
    void SetSoundParameters(SESMInstanceNode*, float volume, float, float) override
    {
        mCalls.push_back("Volume " + std::to_string(volume));
    }

    std::map<std::string, long> mSamples;
    std::vector<std::string> mCalls;
    std::vector<SESMInstanceNode*> mPlaying;
};
