// The staging messages that keep every machine's copy of the game options and the player entries
// equal while a game is set up: one changed option, all options, one changed field of an entry, a
// whole entry, and the ping quality the host measured. Their lobby slots come from the wire and
// are bounded to the 16 entries before use.
#pragma once

#include "UWideString.h"
#include "VHMessage.h"

class VHGameOptions;
class VHGameOptionsPlayer;

// Sets one field of a lobby slot's entry: 0 kind, 1 ping (from the float), 2 colour, 3 team,
// 4 citizen bonus, 5 ready.
class VHMPlayerInformation : public VHMessage
{
public:
    VHMPlayerInformation(uint32_t inField = 0, uint32_t inLobbySlot = 0, uint32_t inValue = 0,
                         float inFloatValue = 0.0f)
        : VHMessage(kVHMPlayerInformation), mValue(inValue), mField(inField),
          mFloatValue(inFloatValue), mLobbySlot(inLobbySlot)
    {}
    bool GetCanSendWhilePaused() const override { return true; }
    void Execute() override;
    const char* GetMessageLabel() const override { return "Player Information"; }

    uint32_t mValue;
    uint32_t mField;
    float mFloatValue;
    uint32_t mLobbySlot;

protected:
    void CodeFields(NEWireCoder& coder) override;
};

// A whole player entry; the staging handlers store it (executing it changes nothing).
class VHMFullPlayerInformation : public VHMessage
{
public:
    VHMFullPlayerInformation() : VHMessage(kVHMFullPlayerInformation) {}
    explicit VHMFullPlayerInformation(const VHGameOptionsPlayer& inEntry);
    bool GetCanSendWhilePaused() const override { return true; }
    void Execute() override {}
    const char* GetMessageLabel() const override { return "Full Player Information"; }

    // The entry the message carries; the transfer id and local mark are the receiver's.
    void FillEntry(VHGameOptionsPlayer& outEntry) const;

    uint32_t mSlot = 0;
    uint32_t mType = 0;
    uint32_t mOriginalType = 0;
    UWideString mName;
    float mPing = 0.0f;
    uint32_t mColor = 0;
    uint32_t mTeam = 0;
    uint32_t mCitizenBonus = 0;
    uint8_t mIsReady = 0;
    uint8_t mIsLocal = 0;
    uint8_t mComputerOnly = 0;

protected:
    void CodeFields(NEWireCoder& coder) override;
};

// The ping quality (0.0 to 1.0) the host measured for a lobby slot.
class VHMUpdatePingStat : public VHMessage
{
public:
    VHMUpdatePingStat(uint8_t inLobbySlot = 0, float inQuality = 0.0f)
        : VHMessage(kVHMUpdatePingStat), mLobbySlot(inLobbySlot), mQuality(inQuality)
    {}
    bool GetCanSendWhilePaused() const override { return true; }
    void Execute() override;
    const char* GetMessageLabel() const override { return "Update Ping Stat"; }

    uint8_t mLobbySlot;
    float mQuality;

protected:
    void CodeFields(NEWireCoder& coder) override;
};

// One changed option of the game options: 0 game type, 1 map size, 2 map type (from the text),
// 3 starting resources, 4 starting epoch, 5 ending epoch, 6 unit limit, 7 wonders for victory,
// 8 variant, 9 difficulty, 10 speed; 11 to 17 are flags (record, custom civilizations, reveal map,
// lock teams, lock speed, cheat codes, victory allowed). Any other id changes nothing.
class VHMGameOptions : public VHMessage
{
public:
    VHMGameOptions(uint32_t inOptionId = 0, uint32_t inValue = 0,
                   const UWideString& inText = UWideString())
        : VHMessage(kVHMGameOptions), mOptionId(inOptionId), mValue(inValue), mText(inText)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Game Options"; }
    // Sets the option on the given options (the caller holds their write lock).
    void Apply(VHGameOptions& options) const;

    uint32_t mOptionId;
    uint32_t mValue;
    UWideString mText;

protected:
    void CodeFields(NEWireCoder& coder) override;
};

// All options of the game options, which the host sends to a joining machine. The constant flag
// byte travels but is never applied.
class VHMFullGameOptions : public VHMessage
{
public:
    VHMFullGameOptions() : VHMessage(kVHMFullGameOptions) {}
    explicit VHMFullGameOptions(const VHGameOptions& inOptions);
    void Execute() override;
    const char* GetMessageLabel() const override { return "Full Game Options"; }
    // Sets every carried field on the given options (the caller holds their write lock).
    void Apply(VHGameOptions& options) const;

    uint8_t mAllowCustomCivs = 0;
    uint8_t mConstantFlag = 1;
    uint8_t mCheatCodes = 0;
    uint32_t mDifficultyLevel = 0;
    uint32_t mEndingEpoch = 0;
    uint32_t mGameSpeed = 0;
    uint32_t mGameType = 0;
    uint32_t mGameVariant = 0;
    uint8_t mLockSpeed = 0;
    uint8_t mLockTeams = 0;
    uint32_t mMapSize = 0;
    uint8_t mRecordGame = 0;
    uint32_t mStartingResources = 0;
    uint8_t mRevealMap = 0;
    uint32_t mStartingEpoch = 0;
    uint32_t mUnitLimit = 0;
    uint8_t mVictoryAllowed = 0;
    uint32_t mWondersForVictory = 0;
    UWideString mMapType;

protected:
    void CodeFields(NEWireCoder& coder) override;
};
