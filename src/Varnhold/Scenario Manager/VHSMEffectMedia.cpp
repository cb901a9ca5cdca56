// The Media effects: the chat message to its recipients. The sound, the text change and the
// dialogue are still to come and do nothing.
#include <vector>

#include "GEColor.h"
#include "VHPresentationHost.h"
#include "VHSMEffect.h"
#include "VHScenarioManager.h"
#include "VHWorld.h"

namespace {

// A chat message shows this long per unit of the effect's duration (ms).
constexpr uint64_t kDurationUnit = 1000;

} // namespace

void VHSMEffect::ExecuteMediaAction()
{
    VHScenarioManager* const manager = VHGetScenarioManager();
    if (manager == nullptr || gWorld == nullptr || mMediaAction != kVHSMMediaSendChat)
        return;
    // Every machine chooses the recipients alike (a random selector draws); only the local player's
    // screen shows the line.
    std::vector<long> recipients;
    manager->ChoosePlayer(mRecipients, &recipients, true);
    for (const long slot : recipients) {
        if (slot < 0 || static_cast<uint64_t>(slot) != gWorld->mLocalPlayer)
            continue;
        if (mDuration != 0)
            VHPresentation().AddChatLogEntry(GEColor{1.0f, 1.0f, 1.0f}, UWideString(), mMessageText,
                                             static_cast<unsigned long>(mDuration * kDurationUnit));
        else
            VHPresentation().DisplayMessage(mMessageText, true);
    }
}
