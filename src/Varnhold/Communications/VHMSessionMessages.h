// The messages of the session around a running game: a request to save the game on every machine
// and its answer, where each human player's machine can be reached (sent before the game starts,
// so that any machine can take over as host), the network slots after a host migration and the
// end of that migration, the host's lag report, and the unit class of the unit placement tool.
#pragma once

#include "UWideString.h"
#include "VHMessage.h"
#include "VHPhysics.h"

// The last lag report: in a multiplayer game bit (player index - 1) marks a lagging player.
extern uint16_t gLagStatus;

// A human player's machine: its network slot, firewall flag and address. The staging handlers
// store it; executing it changes nothing.
class VHMPlayerSlotInfo : public VHMessage
{
public:
    VHMPlayerSlotInfo(uint8_t inPlayer = 0, uint8_t inNetworkSlot = 255, uint8_t inFirewall = 0,
                      const UWideString& inAddress = UWideString())
        : VHMessage(kVHMPlayerSlotInfo, true), mPlayer(inPlayer), mNetworkSlot(inNetworkSlot),
          mBehindFirewall(inFirewall), mAddress(inAddress)
    {}
    void Execute() override {}
    const char* GetMessageLabel() const override { return "Player Slot Info"; }

    uint8_t mPlayer;
    uint8_t mNetworkSlot;
    uint8_t mBehindFirewall;
    UWideString mAddress;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U8(mPlayer);
        coder.U8(mNetworkSlot);
        coder.U8(mBehindFirewall);
        coder.Text(mAddress);
    }
};

// A player's network slot after a host migration (255: its machine did not come back).
class VHMMigrationSlotInfo : public VHMessage
{
public:
    VHMMigrationSlotInfo(uint8_t inPlayer = 0, uint8_t inNetworkSlot = 255)
        : VHMessage(kVHMMigrationSlotInfo, true), mPlayer(inPlayer), mNetworkSlot(inNetworkSlot)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Migration Slot Info"; }

    uint8_t mPlayer;
    uint8_t mNetworkSlot;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U8(mPlayer);
        coder.U8(mNetworkSlot);
    }
};

// The end of a host migration: the communications object takes all input again.
class VHMGameRestarting : public VHMessage
{
public:
    VHMGameRestarting() : VHMessage(kVHMGameRestarting, true) {}
    bool GetCanSendWhilePaused() const override { return true; }
    void Execute() override;
    const char* GetMessageLabel() const override { return "Game Restarting"; }

protected:
    void CodeFields(NEWireCoder&) override {}
};

// The host's lag report: a mask of lagging players (multiplayer) or the number of lagging
// machines, and whether the host is resending the last turn.
class VHMLagStatus : public VHMessage
{
public:
    VHMLagStatus(uint16_t inValue = 0, uint8_t inResending = 0)
        : VHMessage(kVHMLagStatus, true), mValue(inValue), mResending(inResending)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Lag Status"; }

    uint16_t mValue;
    uint8_t mResending;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U16(mValue);
        coder.U8(mResending);
    }
};

// Whether a saved game's file name from a request may be written or read: a bare base name (no
// folder separator, drive, ".." or control character) of a bounded length with the saved-game
// extension. The name comes from a peer, and every machine would write that file.
bool VHIsAcceptableSavedGameName(const char* name);

// A request to save (or load) the game on every machine between two turns. Only the host sends
// it, to every machine through send-to-all-and-wait; each machine's simulation serves it after
// the last tick of the turn and answers with its request id.
class VHMLoadOrSaveGame : public VHMessage, public VHLoadOrSaveRequest
{
public:
    VHMLoadOrSaveGame() : VHMessage(kVHMLoadOrSaveGame, true) {}
    VHMLoadOrSaveGame(const UWideString& inName, uint32_t inSaveTime, uint8_t inLoad,
                      bool inNoInterface, int32_t inRequestId, uint8_t inTrim)
        : VHMessage(kVHMLoadOrSaveGame, true), mLoad(inLoad), mNoInterface(inNoInterface ? 1 : 0),
          mRequestId(inRequestId), mSaveTime(inSaveTime), mTrim(inTrim), mName(inName)
    {}
    bool GetCanSendWhilePaused() const override { return true; }
    bool IsResponse(const NEMessage* other) const override;
    bool GetSendToAllAndWaitMessageID(unsigned long& id) const override
    {
        id = mWaitId;
        return true;
    }
    void SetSendToAllAndWaitMessageID(unsigned long id) override
    {
        mWaitId = static_cast<uint32_t>(id);
    }
    void Execute() override;
    const char* GetMessageLabel() const override { return "Load or Save"; }
    // Saves the game (and trims the autosaves); the request id. On the simulation thread.
    long LoadOrSave() override;

    uint8_t mLoad = 0;
    uint8_t mNoInterface = 0;
    int32_t mRequestId = 0;
    uint32_t mSaveTime = 0;
    uint8_t mTrim = 0;
    uint32_t mWaitId = 0;
    UWideString mName;

protected:
    void CodeFields(NEWireCoder& coder) override;
};

// The answer to a save request: its request id.
class VHMLoadOrSaveGameResponse : public VHMessage
{
public:
    explicit VHMLoadOrSaveGameResponse(int32_t inRequestId = 0)
        : VHMessage(kVHMLoadOrSaveGameResponse, true), mRequestId(inRequestId)
    {}
    bool GetCanSendWhilePaused() const override { return true; }
    void Execute() override {}
    const char* GetMessageLabel() const override { return "Load or Save Repsponse"; }

    int32_t mRequestId;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        uint32_t id = static_cast<uint32_t>(mRequestId);
        coder.U32(id);
        mRequestId = static_cast<int32_t>(id);
    }
};

// The unit class the sender's unit placement tool uses from now on: every machine unloads the
// old class's media and loads the new one's.
class VHMLoadUnitData : public VHMessage
{
public:
    VHMLoadUnitData(int32_t inUnitClass = 0, uint8_t inFlag = 1)
        : VHMessage(kVHMLoadUnitData), mUnitClass(inUnitClass), mFlag(inFlag)
    {}
    bool GetCanSendWhilePaused() const override { return true; }
    void Execute() override;
    const char* GetMessageLabel() const override { return "Load Unit Data"; }

    int32_t mUnitClass;
    uint8_t mFlag;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        uint32_t id = static_cast<uint32_t>(mUnitClass);
        coder.U32(id);
        mUnitClass = static_cast<int32_t>(id);
        coder.U8(mFlag);
    }
};

// Builds the answer of served save requests (sender: the local machine's network slot) and hands
// it on: the host logs it for its send-to-all-and-wait, a client sends it to the host.
void VHAnswerLoadOrSave(long requestId);
