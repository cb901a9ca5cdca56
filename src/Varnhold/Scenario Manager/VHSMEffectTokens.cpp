// The value tokens of scenario texts: "/#OA" (an object's filtered attribute), "/#PA" (a
// condition's player value) and "/#OC" (an object's unit count), each followed by a four-digit
// record id. Positions count characters of the multibyte text, so that a token next to a
// non-ASCII letter never cuts it in two.
#include <cstdlib>
#include <string>
#include <vector>

#include "VHSMCondition.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHScenarioManager.h"

namespace {

constexpr size_t kTokenLength = 4;
constexpr size_t kIDLength = 4;
constexpr const char* kTokens[3] = {"/#OA", "/#PA", "/#OC"};

// The byte that `count` characters after `from` starts at (the text's end at most); a character
// is a lead byte with its continuation bytes.
size_t AdvanceCharacters(const std::string& text, size_t from, size_t count)
{
    size_t at = from;
    for (size_t k = 0; k < count && at < text.size(); ++k) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return at;
}

std::string ObjectAttribute(VHScenarioManager& manager, long id)
{
    VHSMObject* const object = manager.FindObjectByID(static_cast<uint64_t>(id));
    if (object == nullptr || object->mAttributeMode == kVHSMModeOff)
        return std::string();
    object->Evaluate(false);
    if (object->mUnits.empty())
        return std::string();
    VHUnit* const unit = VHSMFindUnit(object->mUnits.front());
    if (unit == nullptr)
        return std::string();
    return std::to_string(object->GetUnitAttribute(static_cast<unsigned long>(object->mTestAttribute),
                                                   object->mAttributeIsPercent, unit, 0, 0));
}

std::string PlayerValue(VHScenarioManager& manager, long id)
{
    const VHSMCondition* const condition = manager.FindConditionByID(static_cast<uint64_t>(id));
    if (condition == nullptr || condition->mKind != kVHSMConditionPlayerValue)
        return std::string();
    std::vector<long> players;
    manager.ChoosePlayer(static_cast<uint64_t>(condition->mPlayer), &players, false);
    if (players.empty())
        return std::string();
    return std::to_string(static_cast<long>(
        VHSMCondition::GetPlayerValue(players.front(), condition->mAttribute)));
}

std::string ObjectCount(VHScenarioManager& manager, long id)
{
    VHSMObject* const object = manager.FindObjectByID(static_cast<uint64_t>(id));
    if (object == nullptr)
        return std::string();
    object->Evaluate(false);
    return std::to_string(object->mUnits.size());
}

} // namespace

void VHSMEffect::ExpandTokens(const UWideString& in, UWideString& out)
{
    std::string text = in.GetText() != nullptr ? in.GetText() : "";
    VHScenarioManager* const manager = VHGetScenarioManager();
    for (size_t kind = 0; kind < std::size(kTokens) && manager != nullptr; ++kind) {
        for (;;) {
            const size_t at = text.find(kTokens[kind]);
            // A token needs at least one character after it.
            if (at == std::string::npos || at + kTokenLength >= text.size())
                break;
            const size_t digits = at + kTokenLength;
            const size_t end = AdvanceCharacters(text, digits, kIDLength);
            const long id = std::atol(text.substr(digits, end - digits).c_str());
            std::string value;
            if (kind == 0)
                value = ObjectAttribute(*manager, id);
            else if (kind == 1)
                value = PlayerValue(*manager, id);
            else
                value = ObjectCount(*manager, id);
            text = text.substr(0, at) + value + text.substr(end);
        }
    }
    out = UWideString(text.c_str());
}
