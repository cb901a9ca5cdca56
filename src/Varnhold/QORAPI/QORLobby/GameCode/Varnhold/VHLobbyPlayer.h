// The seats of a game staged in the lobby and the game's player record of a seated person. A seat
// is open, a computer player, closed, a connected person, or kept for a named person of a saved
// game who has not joined yet; it carries five further options (team, colour, citizen bonus,
// observer, how much of the game file its person has). The player record knows its seat.
#pragma once

#include "GUIString.h"
#include "LobbyData.h"
#include "RefCount.h"

#include <cstdint>
#include <vector>

namespace QORAPI {

class VHLobbyPlayer;

// Seat states (option 0).
enum VHLobbySeatState : uint8_t
{
    VHSeat_Open = 0,
    VHSeat_Computer = 1,
    VHSeat_Closed = 2,
    VHSeat_Player = 3,
    VHSeat_Named = 4,
    VHSeat_LastState = 4,
};

// Seat options.
enum VHLobbySeatOption : int
{
    VHSeatOpt_State = 0,
    VHSeatOpt_Team = 1,
    VHSeatOpt_Color = 2,
    VHSeatOpt_CitizenBonus = 3,
    VHSeatOpt_Observer = 4,
    VHSeatOpt_Percent = 5,
    VHSeatOpt_Count = 6,
};

constexpr int kVHLobbySeats = 8;
constexpr int kVHLobbyColors = 16;

class VHLobbyPlayerSlot
{
public:
    VHLobbyPlayerSlot();
    virtual ~VHLobbyPlayerSlot();
    VHLobbyPlayerSlot(const VHLobbyPlayerSlot&) = delete;
    VHLobbyPlayerSlot& operator=(const VHLobbyPlayerSlot&) = delete;

    // The client's name when a client sits here, the awaited name of a named seat, else empty.
    GUIString GetName() const;
    // 0 for an option outside 0 to 5.
    uint8_t GetOption(int option) const;
    // Options 1 to 5 as given; option 0 through SetState for 0 to 4 (larger values are ignored).
    void SetOption(int option, uint8_t value);
    uint8_t GetState() const { return mOptions[VHSeatOpt_State]; }
    // Any state but 3 lets go of the person; the name stays only in state 4.
    void SetState(uint8_t state);
    void SetOpen() { SetState(VHSeat_Open); }
    void SetComputer() { SetState(VHSeat_Computer); }
    void SetClosed() { SetState(VHSeat_Closed); }
    // A named seat waiting for that person.
    void SetName(const GUIString& name);
    // Seats the person (state 3) when both are given; otherwise only empties the seat.
    void SetPlayer(LobbyClient* client, VHLobbyPlayer* player);
    void ClearPlayer();
    // Options 1 to 5 back to 0, 0, 5, 0, 100.
    void Reset();
    bool IsObserver() const { return mOptions[VHSeatOpt_Observer] != 0; }
    // A seat whose colour counts as taken: a person or a named seat, not observing.
    bool HoldsColor() const;

    // The six option bytes; a state other than 3 lets go of the person (the name stays).
    bool ReadData(const uint8_t* bytes, size_t size);
    void WriteData(std::vector<uint8_t>& out) const;

    LobbyClient* GetClient() const { return mClient.get(); }
    VHLobbyPlayer* GetPlayer() const { return mPlayer.get(); }

    uint8_t mIndex = 0;

private:
    uint8_t mOptions[VHSeatOpt_Count];
    SmartPtr<LobbyClient> mClient;
    SmartPtr<VHLobbyPlayer> mPlayer;
    GUIString mName;
};

class VHLobbyPlayer : public LobbyPlayer
{
public:
    static LobbyPlayer* Create();

    bool ReadData(const uint8_t* bytes, size_t size, size_t& used) override;
    void WriteData(std::vector<uint8_t>& out) const override;
    // A non-zero team equal to the other's (a player without a seat has team 0).
    bool IsTeammate(const LobbyPlayer* other) const override;

    uint8_t GetSlot() const { return mSlotNumber; }
    uint8_t GetTeam() const;

    // Not owning: the seat holds this record.
    VHLobbyPlayerSlot* mSlot = nullptr;
    uint8_t mSlotNumber = 0;
};

} // namespace QORAPI
