// The host's session handling in the staging, fed what clients send. The input is a run of
// records [sender u8: network slot][u16 little-endian length][message bytes], each taken as the
// receive path takes a datagram of that slot, followed by the staging turn that carries what the
// host let in. The host's lobby: slot 0 the host, slot 1 Alice (network slot 3), slot 2 Bob
// (network slot 5), slot 3 a computer player. The target's own check: after a record of one
// machine no lobby entry of another machine or of a computer player has changed, no machine holds
// two lobby slots, and the count of machines is the count of machines seated.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "FSFileSpec.h"
#include "NEEngineMessages.h"
#include "NENetworkEngine.h"
#include "NEProtocol.h"
#include "NERecordPlayback.h"
#include "NETestPeers.h"
#include "TMTime.h"
#include "TSScheduler.h"
#include "UShutdown.h"
#include "VHFuzzSupport.h"
#include "VHGameOptions.h"
#include "VHJoinIdentity.h"
#include "VHMessage.h"
#include "VHServer.h"

namespace {

constexpr uint8_t kAlice = 3;
constexpr uint8_t kBob = 5;

bool StartEngine()
{
    static const bool started = []() {
        // A network of this process's own where the system allows one, so that publishing the
        // session binds nothing outside it.
        std::string reason;
        NEEnterPrivateNetwork(reason);
        TSInitialize();
        TMInitialize();
        FSFileSpec folder;
        if (NEInitialize(folder) != keseOK)
            return false;
        NEMessage::RegisterKnownMessages();
        VHMessage::RegisterKnownMessages();
        // The engine's services go with the process, as at the end of the game.
        std::atexit([]() { UShutdown(true, false); });
        return NEProtocol::GetCount() > 0;
    }();
    return started;
}

// A host whose straight answers go nowhere and whose turns are built and handed over by the test.
class FuzzHost : public VHServer
{
public:
    FuzzHost() : VHServer(UWideString("Fuzz Game"), 0, 0, 0, true, false) {}

    uint64_t SendMessageTo(uint8_t, NEMessage*, bool) override { return 0; }
    void Receive(const uint8_t sender, NEMessage* const message)
    {
        message->mSenderSlot = sender;
        mRecorder->Process(message);
    }
    // The next staging turn with every input let in, looped back to the host.
    void RunStagingTurn()
    {
        NEMCommunicationsTick* const turn = new NEMCommunicationsTick();
        turn->mSimulationTicks = 255;
        {
            const TSCriticalSectionLock hold(*mIncomingPlayerInputsLock);
            for (NEMessage* const input : mIncomingInputs)
                turn->AddPlayerInput(input);
            mIncomingInputs.clear();
        }
        HandOverTurn(*turn);
        turn->Dereference();
    }
    void Join(const uint8_t networkSlot, const char* name)
    {
        VHGameOptionsPlayer candidate;
        candidate.mType = kVHSlotHuman;
        candidate.mOriginalType = kVHSlotHuman;
        candidate.mName = UWideString(name);
        ProcessConnectionRequest(networkSlot, candidate, UWideString(gGameVersion), gJoinChecksum);
    }
};

bool SameEntry(const VHGameOptionsPlayer& a, const VHGameOptionsPlayer& b)
{
    const char* const nameA = a.mName.GetText() != nullptr ? a.mName.GetText() : "";
    const char* const nameB = b.mName.GetText() != nullptr ? b.mName.GetText() : "";
    return a.mType == b.mType && a.mOriginalType == b.mOriginalType &&
           std::strcmp(nameA, nameB) == 0 && std::memcmp(&a.mPing, &b.mPing, sizeof a.mPing) == 0 &&
           a.mColor == b.mColor && a.mTeam == b.mTeam && a.mCitizenBonus == b.mCitizenBonus &&
           a.mIsReady == b.mIsReady && a.mIsLocal == b.mIsLocal &&
           a.mComputerOnly == b.mComputerOnly && a.mTransferId == b.mTransferId &&
           a.mSlot == b.mSlot;
}

void CheckOthersUnchanged(FuzzHost& host, const uint8_t sender, const VHGameOptions& before,
                          const std::map<uint8_t, uint8_t>& seatsBefore)
{
    std::set<uint8_t> machines;
    for (const auto& [lobbySlot, networkSlot] : host.mSendToSlots) {
        if (!machines.insert(networkSlot).second)
            std::abort(); // one machine in two lobby slots
    }
    if (host.mNumberOfMachines != machines.size())
        std::abort();
    for (uint8_t s = 0; s < kVHGameOptionsPlayers; ++s) {
        const auto seat = seatsBefore.find(s);
        const bool otherMachine = seat != seatsBefore.end() && seat->second != sender;
        const bool computer = before.mPlayers[s].mType == kVHSlotComputer;
        if ((otherMachine || computer) && !SameEntry(before.mPlayers[s], gGameOptions->mPlayers[s]))
            std::abort();
        if (otherMachine && host.GetSendToSlot(s) != seat->second)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!StartEngine() || gGameOptions == nullptr)
        return 0;
    static const VHGameOptions defaults = *gGameOptions;
    *gGameOptions = defaults;
    gGameOptions->mGameType = kVHGameRandomMap;
    FuzzHost host;
    if (!host.mPublished)
        return 0;
    gCommunications = &host;
    host.Join(kNESlotHost, "Host");
    for (uint8_t s = 1; s < 4; ++s)
        gGameOptions->mPlayers[s].mType = kVHSlotEmpty;
    host.Join(kAlice, "Alice");
    host.Join(kBob, "Bob");
    gGameOptions->mPlayers[3].mType = kVHSlotComputer;
    gGameOptions->mPlayers[3].mName = UWideString("Computer");
    host.RunStagingTurn();

    VHFuzz::Input input(data, size);
    while (!input.AtEnd()) {
        const uint8_t sender = input.U8();
        const uint16_t length = input.U16();
        const std::vector<uint8_t> bytes = input.Bytes(length);
        // The receive path takes no datagram of the host's or nobody's slot.
        if (sender >= kNESlotHost || bytes.empty())
            continue;
        NEMessage* const message = NEMessage::ConvertMemoryToMessage(
            bytes.data(), static_cast<unsigned long>(bytes.size()));
        if (message == nullptr)
            continue;
        const VHGameOptions before = *gGameOptions;
        const std::map<uint8_t, uint8_t> seats = host.mSendToSlots;
        host.Receive(sender, message);
        host.RunStagingTurn();
        CheckOthersUnchanged(host, sender, before, seats);
    }
    gCommunications = nullptr;
    return 0;
}
