// The loading handshake of a game start: the host asks every machine to load (with the number of
// humans and the game seed), every machine answers when it has loaded and reports its progress,
// the host asks every machine to show the main screen, every machine answers the host, and the
// host then starts the game. The host counts the answers in its VHServer; the responder of an
// answer is the machine that sent it, and only the host may answer for a machine it booted.
#pragma once

#include "VHMessage.h"

class VHMStartLoading : public VHMessage
{
public:
    VHMStartLoading(uint8_t inHumans = 0, uint32_t inSeed = 0)
        : VHMessage(kVHMStartLoading), mHumans(inHumans), mSeed(inSeed)
    {}
    bool GetCanSendWhilePaused() const override { return true; }
    void Execute() override;
    const char* GetMessageLabel() const override { return "Start Loading"; }

    uint8_t mHumans;
    uint32_t mSeed;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U8(mHumans);
        coder.U32(mSeed);
    }
};

// A machine has loaded: its network slot (254 the host), its local player's index (255 when the
// host answers for a booted machine) and a lobby slot (0; 255 for a booted machine).
class VHMStartLoadingResponse : public VHMessage
{
public:
    VHMStartLoadingResponse(uint8_t inResponder = 255, uint8_t inPlayer = 255,
                            uint8_t inLobbySlot = 0)
        : VHMessage(kVHMStartLoadingResponse, true), mResponder(inResponder), mPlayer(inPlayer),
          mLobbySlot(inLobbySlot)
    {}
    bool GetCanSendWhilePaused() const override { return true; }
    void Execute() override;
    const char* GetMessageLabel() const override { return "Start Loading Response"; }

    uint8_t mResponder;
    uint8_t mPlayer;
    uint8_t mLobbySlot;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U8(mResponder);
        coder.U8(mPlayer);
        coder.U8(mLobbySlot);
    }
};

class VHMLoadMainScreen : public VHMessage
{
public:
    explicit VHMLoadMainScreen(uint8_t inResume = 0)
        : VHMessage(kVHMLoadMainScreen, true), mResume(inResume)
    {}
    bool GetCanSendWhilePaused() const override { return true; }
    void Execute() override;
    const char* GetMessageLabel() const override { return "Load Main Screen"; }

    uint8_t mResume;

protected:
    void CodeFields(NEWireCoder& coder) override { coder.U8(mResume); }
};

class VHMLoadMainScreenResponse : public VHMessage
{
public:
    VHMLoadMainScreenResponse(uint8_t inResponder = 255, uint8_t inPlayer = 255)
        : VHMessage(kVHMLoadMainScreenResponse, true), mResponder(inResponder), mPlayer(inPlayer)
    {}
    bool GetCanSendWhilePaused() const override { return true; }
    void Execute() override;
    const char* GetMessageLabel() const override { return "Load Main Screen Response"; }

    uint8_t mResponder;
    uint8_t mPlayer;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U8(mResponder);
        coder.U8(mPlayer);
    }
};

// One machine's loading progress: its row on the loading screen and the percentage loaded.
class VHMLoadPercent : public VHMessage
{
public:
    VHMLoadPercent(uint32_t inRow = 0, uint32_t inPercent = 0)
        : VHMessage(kVHMLoadPercent), mRow(inRow), mPercent(inPercent)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Load Percent"; }

    uint32_t mRow;
    uint32_t mPercent;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U32(mRow);
        coder.U32(mPercent);
    }
};

// The percentage a load fraction reports (clamped to 0..1, truncated), and whether it starts a
// new fifth of the load after the last reported percentage (so at most five reports per load).
uint32_t VHLoadPercentOf(float fraction);
bool VHLoadPercentIsNewStep(uint32_t percent, uint32_t lastPercent);
// The loading screen's row of this machine: the position of the local entry among the human
// entries of the game options in lobby-slot order; 255 when there is none.
uint32_t VHLocalLoadingRow();
// The number of human entries (humans and observers) of the game options.
uint8_t VHCountHumanEntries();
