// The player messages' world: three named players in network slots 10 to 12 (player 1 this
// machine's), a presentation that records the chat log, the staging chat and the game-control
// posts, and a scenario seam that keeps the last chat text.
#pragma once

#include <string>
#include <vector>

#include "GEColor.h"
#include "VHPresentationHost.h"
#include "VHScenarioHost.h"
#include "VHWorldTestSupport.h"

namespace VHPlayerMessageTest {

struct ChatLine
{
    std::string mTitle;
    std::string mText;
    unsigned long mTime;
    GEColor mColor;
};

class ChatPresentation : public VHPresentationHost
{
public:
    ChatPresentation() { VHSetPresentationHost(this); }
    ~ChatPresentation() override { VHSetPresentationHost(nullptr); }
    void AddChatLogEntry(const GEColor& color, const UWideString& title, const UWideString& text,
                         unsigned long time) override
    {
        mLines.push_back({title.GetText(), text.GetText(), time, color});
    }
    void PostStagingChat(const UWideString& text, bool own) override
    {
        mStaging.push_back({text.GetText(), own});
    }
    void SetMouseShift(bool shift) override { mShifts.push_back(shift); }
    void SetCameraZoom(float zoom) override { mZooms.push_back(zoom); }
    void SetFrameRecording(bool record) override { mRecordings.push_back(record); }
    void PostCivTimerExpired() override { ++mTimerPosts; }

    std::vector<ChatLine> mLines;
    std::vector<std::pair<std::string, bool>> mStaging;
    std::vector<bool> mShifts;
    std::vector<float> mZooms;
    std::vector<bool> mRecordings;
    long mTimerPosts = 0;
};

class ChatScenario : public VHScenarioHost
{
public:
    ChatScenario() { VHSetScenarioHost(this); }
    ~ChatScenario() override { VHSetScenarioHost(nullptr); }
    void SetLastChatText(const UWideString& text) override { mLastChat.push_back(text.GetText()); }

    std::vector<std::string> mLastChat;
};

class PlayerWorld
{
public:
    PlayerWorld() : mWorld(3) { mWorld.mWorld.mLocalPlayer = 1; }

    VHPlayer* Player(long index) const { return mWorld.Player(index); }
    // Runs a message as the turn would for the player's network slot.
    template <class M>
    void Run(M& message, long player = 1)
    {
        message.mSenderSlot = static_cast<uint8_t>(9 + player);
        message.Execute();
    }
    // This machine becomes another player's.
    void SetLocal(long index) { mWorld.mWorld.mLocalPlayer = static_cast<uint64_t>(index); }

    ChatPresentation mPresentation;
    ChatScenario mScenario;
    VHWorldTest::GameWorld mWorld;
};

} // namespace VHPlayerMessageTest
