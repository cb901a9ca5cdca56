// A text exchange file on any bytes, read into a small fixed scenario (its four story texts, a
// dialogue effect, a chat condition and a world of two players): the first byte chooses whether
// the blocks are checked first. Whatever the bytes, the reading ends, an unchecked or a checked
// import leaves the lists' lengths as they were, and a refused check changes no text.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FSMemoryFile.h"
#include "VHSETextExchange.h"
#include "VHSMCondition.h"
#include "VHSMEffect.h"
#include "VHScenarioManager.h"
#include "VHWorld.h"

namespace {

struct Scenario
{
    Scenario()
    {
        world.SetScenarioManager(manager);
        gWorld = &world;
    }
    void Reset()
    {
        manager->Reset();
        for (int k = 0; k < 4; ++k)
            manager->mMediaStrings[k] = UWideString("story");
        VHSMEffect* const effect = manager->NewEffect();
        effect->mName = UWideString("Greeting");
        effect->mType = kVHSMEffectMedia;
        effect->mMediaAction = 2;
        effect->mMessageText = UWideString("Welcome");
        VHSMCondition* const condition = manager->NewCondition();
        condition->mName = UWideString("Password");
        condition->mKind = kVHSMConditionChat;
        condition->mText = UWideString("open");
    }

    VHWorld world;
    VHScenarioManager* manager = new VHScenarioManager();
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Scenario scenario;
    if (size < 1)
        return 0;
    scenario.Reset();
    const bool validate = (data[0] & 1) != 0;
    auto* const bytes = new unsigned char[size];
    std::memcpy(bytes, data + 1, size - 1);
    FSMemoryFile image(bytes, static_cast<unsigned long>(size - 1), 1, false);
    VHScenarioManager& manager = *scenario.manager;
    const size_t effects = manager.mEffects.size();
    const size_t conditions = manager.mConditions.size();
    UWideString message;
    const ESResult result = VHSEImportTextImage(
        manager, image, static_cast<unsigned long>(size - 1), validate, message);
    if (manager.mEffects.size() != effects || manager.mConditions.size() != conditions)
        std::abort();
    if (validate && result != keseOK && !manager.mTextErrors.empty() &&
        std::strcmp(manager.mEffects[1]->mMessageText.GetText(), "Welcome") != 0)
        std::abort();
    return 0;
}
