// The unit AI script reader on any text: stripping, tokens, the grammar and linking. Includes find
// no files (there is no data path), so only the text itself is read. Afterwards every action sits
// under its own id and every outcome with an id points at the action of that id in the same map.
#include <cstdlib>
#include <string>

#include "VHUnitAction.h"
#include "VHUnitScriptReader.h"
#include "VHUnitTrigger.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    text.resize(std::char_traits<char>::length(text.c_str()));
    VHStripScript(text);
    VHUnitScript script;
    VHParseScript(text.c_str(), script);
    VHLinkScript(script);
    for (const auto& [id, action] : script) {
        if (action == nullptr || action->mID != id)
            std::abort();
        for (const VHUnitTrigger* const trigger : action->mTriggers) {
            if (trigger->mConditions.size() != trigger->mConditionNames.size())
                std::abort();
            const auto linked = [&](int64_t outcome, const VHUnitAction* target) {
                return outcome == 0 ? target == nullptr
                                    : script.count(outcome) != 0 && script.at(outcome) == target;
            };
            if (!linked(trigger->mTrueActionID, trigger->mTrueAction) ||
                !linked(trigger->mFalseActionID, trigger->mFalseAction))
                std::abort();
        }
    }
    for (auto& entry : script)
        delete entry.second;
    return 0;
}
