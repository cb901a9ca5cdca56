// The trigger screen's fixture: the editor form (the program's, with its trigger page) over a
// world whose scenario manager the sub-editors edit, a form manager whose trigger queue the tests
// drain (the selection events that loads queue run after them, as in the program), and recording
// editor services whose texts are the built-in table's.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "UIEditBox.h"
#include "UILBString.h"
#include "UIManager.h"
#include "UIRadioButton.h"
#include "UResourceFile.h"
#include "VHSEPlayerScreen.h"
#include "VHSETSArea.h"
#include "VHSETSBaseObject.h"
#include "VHSETestServices.h"
#include "VHSETriggerScreen.h"
#include "VHScenarioManager.h"
#include "VHUIFScenarioEditor.h"
#include "VHWorld.h"

namespace VHSETest {

inline std::string Str(const UWideString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

// A pass's left button: held, just pressed, just released.
inline VHSETSButton Button(bool held, bool pressed, bool released)
{
    VHSETSButton button;
    button.mHeld = held;
    button.mPressed = pressed;
    button.mReleased = released;
    return button;
}

// The recording services with the built-in texts behind the test's own.
class BuiltInTextServices : public RecordingServices
{
public:
    UWideString GetText(long id) override
    {
        const auto found = mTexts.find(id);
        return found != mTexts.end() ? UWideString(found->second.c_str()) : VHSMText(id);
    }
};

class TriggerScreenTest : public testing::Test
{
protected:
    TriggerScreenTest()
    {
        // A fixture that made a world of units first keeps it; else the test has its own.
        if (gWorld == nullptr) {
            mOwnWorld = std::make_unique<VHWorld>();
            gWorld = mOwnWorld.get();
        }
        mWorld = gWorld;
        mWorld->SetScenarioManager(mManager);
        mWorld->mMaxPlayers = 5;
        mEditor = std::make_unique<VHUIFScenarioEditor>(&mUI);
        mScreen = VHSEGetTriggerScreen(mEditor.get());
        // Four players, as the player page's box says.
        if (VHSEPlayerScreen* const players = VHSEGetPlayerScreen(mEditor.get())) {
            UIComboBox* const box = players->GetMaxPlayersBox();
            for (int count = 2; count <= 16; ++count)
                box->AppendLine(UWideString(std::to_string(count).c_str()));
            box->SetCurrentSelection(2);
        }
        Drain(false);
    }
    ~TriggerScreenTest() override
    {
        Drain(false);
        mEditor.reset();
        if (mOwnWorld != nullptr) {
            gWorld = nullptr;
            mOwnWorld.reset();
        }
        gResource = mSavedResource;
    }

    // Runs the events the controls queued, and those they queue in turn.
    void Drain(bool run = true)
    {
        auto* const queue = dynamic_cast<UILockedTriggerQueue*>(mUI.GetTriggerQueue());
        UIEventTrigger trigger;
        for (int guard = 0; queue != nullptr && guard < 1000 && queue->TakeTrigger(trigger);
             ++guard) {
            if (run)
                trigger.mEvent->ProcessEvent(trigger.mForm, trigger.mEntity);
            trigger.mEvent->Dereference();
        }
    }
    // Enters the page on a tab (its events run).
    void Open(unsigned long tab = 0)
    {
        mScreen->Enter();
        mScreen->Load();
        Drain();
        if (tab != 0) {
            mScreen->GetTabButton(tab)->Check();
            Drain();
        }
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const UWideString& line : mScreen->GetList()->GetDataArray())
            lines.push_back(Str(line));
        return lines;
    }
    int64_t Selected() const
    {
        uint64_t line = 0;
        return mScreen->GetList()->GetCurrentSelection(line) == keseOK ? static_cast<int64_t>(line)
                                                                       : -1;
    }
    void Select(uint64_t line)
    {
        mScreen->GetList()->ChangeSelectionIndex(line, true, false);
        Drain();
    }
    void Name(const std::string& name)
    {
        mScreen->GetNameBox()->SetText(UWideString(name.c_str()));
        mScreen->SelectName();
        Drain();
    }
    // The manager's saved bytes. The manager names object conditions "<name Exists>" when it
    // lists every condition and "name Exists" when an object is renamed; the list is taken first
    // so that both sides of a comparison name them alike.
    std::vector<uint8_t> SavedManager()
    {
        std::vector<UWideString> names;
        mManager->GetAllConditionNames(names);
        FSMemoryFile file(64, true, 1);
        EXPECT_EQ(mManager->Save(0, 231, file), keseOK);
        unsigned long length = 0;
        file.GetLength(length);
        std::vector<uint8_t> bytes(length);
        unsigned long count = 0;
        file.SetPosition(0, 0, false);
        if (length > 0)
            file.Read(bytes.data(), length, count);
        return bytes;
    }

    // The built-in texts stand before the manager is made, which names its fixed records.
    UResourceFile mResource{nullptr};
    UResourceFile* mSavedResource = std::exchange(gResource, &mResource);
    BuiltInTextServices mServices;
    UIManager mUI;
    std::unique_ptr<VHWorld> mOwnWorld;
    VHWorld* mWorld = nullptr;
    VHScenarioManager* mManager = new VHScenarioManager();
    std::unique_ptr<VHUIFScenarioEditor> mEditor;
    VHSETriggerScreen* mScreen = nullptr;
};

} // namespace VHSETest
