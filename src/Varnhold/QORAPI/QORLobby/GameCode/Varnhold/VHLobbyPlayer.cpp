/*
 * Keeps the seats of a staged game and the player records tied to them. A seat owns references to
 * its client and player record, while the record points back at the seat without owning it, so
 * seating and clearing must keep both directions in step. Options travel as raw bytes in index
 * order, and team questions to a player are answered from its seat.
 */
#include "VHLobbyPlayer.h"

namespace QORAPI {

namespace {

// In the order of the seat options. The first entry, the state, is used only by the constructor;
// Reset starts at 1 and so leaves the state and the person alone.
constexpr uint8_t kResetOptions[VHSeatOpt_Count] = {0, 0, 0, 5, 0, 100};

} // namespace

VHLobbyPlayerSlot::VHLobbyPlayerSlot()
{
    for (int i = 0; i < VHSeatOpt_Count; ++i)
        mOptions[i] = kResetOptions[i];
}

VHLobbyPlayerSlot::~VHLobbyPlayerSlot()
{
    // The player record may outlive the seat, so its back pointer must be cleared here.
    ClearPlayer();
}

GUIString VHLobbyPlayerSlot::GetName() const
{
    if (mClient)
        return mClient->mName;
    if (GetState() == VHSeat_Named)
        return mName;
    return GUIString();
}

uint8_t VHLobbyPlayerSlot::GetOption(const int option) const
{
    return option >= 0 && option < VHSeatOpt_Count ? mOptions[option] : 0;
}

void VHLobbyPlayerSlot::SetOption(const int option, const uint8_t value)
{
    // The state goes through SetState because a change of state may also have to drop the person
    // or the name.
    if (option == VHSeatOpt_State) {
        if (value <= VHSeat_LastState)
            SetState(value);
        return;
    }
    if (option > 0 && option < VHSeatOpt_Count)
        mOptions[option] = value;
}

void VHLobbyPlayerSlot::SetState(const uint8_t state)
{
    mOptions[VHSeatOpt_State] = state;
    if (state != VHSeat_Player)
        ClearPlayer();
    if (state != VHSeat_Named)
        mName = GUIString();
}

void VHLobbyPlayerSlot::SetName(const GUIString& name)
{
    mOptions[VHSeatOpt_State] = VHSeat_Named;
    ClearPlayer();
    mName = name;
}

void VHLobbyPlayerSlot::SetPlayer(LobbyClient* const client, VHLobbyPlayer* const player)
{
    ClearPlayer();
    // With either one missing the seat has lost its person, but its state option keeps its old
    // value.
    if (client == nullptr || player == nullptr)
        return;
    mClient = client;
    mPlayer = player;
    player->mSlot = this;
    player->mSlotNumber = mIndex;
    mOptions[VHSeatOpt_State] = VHSeat_Player;
    mName = GUIString();
}

void VHLobbyPlayerSlot::ClearPlayer()
{
    // A person moved from seat 1 to seat 2 already points at seat 2 when seat 1 is cleared;
    // without this check that new link would be wiped.
    if (mPlayer && mPlayer->mSlot == this)
        mPlayer->mSlot = nullptr;
    mPlayer = nullptr;
    mClient = nullptr;
}

void VHLobbyPlayerSlot::Reset()
{
    for (int i = 1; i < VHSeatOpt_Count; ++i)
        mOptions[i] = kResetOptions[i];
}

bool VHLobbyPlayerSlot::HoldsColor() const
{
    return (GetState() == VHSeat_Player || GetState() == VHSeat_Named) && !IsObserver();
}

bool VHLobbyPlayerSlot::ReadData(const uint8_t* const bytes, const size_t size)
{
    if (size < VHSeatOpt_Count)
        return false;
    for (int i = 0; i < VHSeatOpt_Count; ++i)
        mOptions[i] = bytes[i];
    // State 3 arrives without the person, who is linked separately through SetPlayer; until then
    // the seat keeps whoever it had.
    if (GetState() != VHSeat_Player)
        ClearPlayer();
    return true;
}

void VHLobbyPlayerSlot::WriteData(std::vector<uint8_t>& out) const
{
    out.insert(out.end(), mOptions, mOptions + VHSeatOpt_Count);
}

LobbyPlayer* VHLobbyPlayer::Create()
{
    return new VHLobbyPlayer();
}

bool VHLobbyPlayer::ReadData(const uint8_t* const bytes, const size_t size, size_t& used)
{
    if (size < 1)
        return false;
    // Only the number is read; mSlot is set when a seat takes this record. One byte is reported as
    // used, so the caller can go on behind it.
    mSlotNumber = bytes[0];
    used = 1;
    return true;
}

void VHLobbyPlayer::WriteData(std::vector<uint8_t>& out) const
{
    out.push_back(mSlotNumber);
}

uint8_t VHLobbyPlayer::GetTeam() const
{
    return mSlot != nullptr ? mSlot->GetOption(VHSeatOpt_Team) : 0;
}

bool VHLobbyPlayer::IsTeammate(const LobbyPlayer* const other) const
{
    const auto* const them = dynamic_cast<const VHLobbyPlayer*>(other);
    // Team 0 means no team: two players on 0 are not teammates, two on 2 are.
    return them != nullptr && GetTeam() != 0 && GetTeam() == them->GetTeam();
}

} // namespace QORAPI
