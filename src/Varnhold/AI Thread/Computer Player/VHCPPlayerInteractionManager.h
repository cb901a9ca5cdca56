// The computer player's chat manager: it turns a message family into one of the family's ten
// wordings of the text table and puts the line into the chat log under the player's name and
// colour. A family stays silent for 5000 ms after it spoke, and a category never uses the
// wording it used last. The wording is drawn from the game time and the player's chat seed,
// never from the simulation's generator, so the simulation's draws do not depend on what is
// shown. Nothing of it is saved: after a load every family may speak at once.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

class UWideString;
class VHComputerPlayer;

// The message families: the text id of each family's first wording.
constexpr int64_t kVHChatWonderThreat = 12000;
constexpr int64_t kVHChatDefendWonder = 12100;
constexpr int64_t kVHChatCannotDefendWonder = 12200;
constexpr int64_t kVHChatArmySent = 12300;
constexpr int64_t kVHChatAirForceSent = 12330;
constexpr int64_t kVHChatNavySent = 12360;
constexpr int64_t kVHChatOtherSent = 12390;
constexpr int64_t kVHChatNothingToSend = 12400;
constexpr int64_t kVHChatNothingToSendOther = 12430;
constexpr int64_t kVHChatChallengeAnswer = 12500;
// How long a line is shown, as every caller passes it.
constexpr unsigned long kVHChatDisplayTime = 15000;
// How long a family stays silent after it spoke.
constexpr unsigned long kVHChatSilence = 5000;
// The line is meant for every player.
constexpr long kVHChatEveryone = -1;

// A family's record: when it may speak again and who was the local player when it last spoke.
struct VHCPPIMEntry
{
    void Copy(const VHCPPIMEntry& other) { *this = other; }
    void Clear() { *this = VHCPPIMEntry(); }

    int64_t mReserved1 = 0;
    int64_t mSilentUntil = 0;
    int64_t mLocalPlayer = 0;
    int64_t mReserved2[6] = {};
};

class VHCPPlayerInteractionManager
{
public:
    explicit VHCPPlayerInteractionManager(VHComputerPlayer* player);
    virtual ~VHCPPlayerInteractionManager();

    // The category of a family: 1 threats, 2 wonder help, 3 help sent, 4 no help, 5 challenge
    // answers, 0 any other family.
    static int CategoryOf(int64_t family);
    // The wording of the family for the category at the time: (time + seed) modulo 10, one on
    // (9 wrapping to 0) when it is the category's last wording.
    static int64_t WordingAt(unsigned long now, int64_t seed, int64_t last);

    // Picks the family's wording and sends it; false when the family is silent or the text table
    // has no text for the wording. The recipient (a player index, or kVHChatEveryone) decides
    // where the line is shown: only on the machine whose local player it is meant for. Every
    // machine keeps the same silence and wording memory.
    bool SendChat(int64_t family, unsigned long displayTime, long recipient = kVHChatEveryone);
    // Sends the given text under the family and silences it; an empty text sends nothing.
    bool SendChat(int64_t family, unsigned long displayTime, const UWideString& text,
                  long recipient = kVHChatEveryone);

    std::map<int64_t, VHCPPIMEntry> mEntries;
    // The wording last used in each category (0 to 5; the last two are not used).
    std::vector<int64_t> mLastVariant = std::vector<int64_t>(8, -1);
    VHComputerPlayer* mPlayer;
    int64_t mChatSeed = 0;
};

// Says a line of the family through the player's chat manager, shown for the usual display time
// on the machine of the recipient (a player index, or kVHChatEveryone); false when none went out
// (no player, a silent family or no text). The combat manager and the defence commander speak
// through it.
bool VHCPSendChat(const VHComputerPlayer* player, int64_t family, long recipient);
