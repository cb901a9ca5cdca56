// The scenario's texts in their exchange file: the four section blocks, the texts of the effects
// that show or send text, the texts of chat conditions and the player names, each under a token
// line "{...}"; read back with validation messages from the built-in text table.
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "FSFile.h"
#include "VHDbTableFile.h"
#include "VHHumanPlayer.h"
#include "VHPlayer.h"
#include "VHSMCondition.h"
#include "VHSMEffect.h"
#include "VHSMMediaStrings.h"
#include "VHSMTextTokens.h"
#include "VHScenarioManager.h"
#include "VHWorld.h"

namespace {

// The validation messages.
constexpr long kInvalidToken = 10027;
constexpr long kInvalidEffectID = 10028;
constexpr long kInvalidEffectType = 10029;
constexpr long kEffectNameDiffers = 10030;
constexpr long kInvalidConditionType = 10053;
constexpr long kInvalidConditionID = 10054;
constexpr long kConditionNameDiffers = 10055;
constexpr long kInvalidPlayer = 10056;

// A file line holds at most this many bytes, its line end included.
constexpr size_t kLineBytes = 511;

// The message of a table text with its "%d" and "%s" filled in order; a text with fewer
// places than values leaves the rest out.
UWideString Message(long id, std::initializer_list<std::string> values)
{
    // Both "%d" and "%s" take the next value as it stands, since the callers have already turned
    // numbers into strings; a place met after the last value is copied unchanged.
    const std::string format = VHSMText(id).GetText();
    std::string text;
    auto value = values.begin();
    for (size_t k = 0; k < format.size(); ++k) {
        if (format[k] == '%' && k + 1 < format.size() &&
            (format[k + 1] == 'd' || format[k + 1] == 's') && value != values.end()) {
            text += *value++;
            ++k;
            continue;
        }
        text += format[k];
    }
    return UWideString(text.c_str());
}

// The text an effect carries in the file, null for an effect that carries none.
UWideString* EffectText(VHSMEffect& effect)
{
    // The pointer leads into the effect itself: ExportText reads through it, ValidateText only
    // tests it for null and ImportText assigns through it. A kind of effect added here is
    // therefore exported, accepted and imported alike.
    if (effect.mType == kVHSMEffectObject && effect.mObjectAction == kVHSMObjectClassName)
        return &effect.mClassName;
    if (effect.mType == kVHSMEffectMedia && effect.mMediaAction == kVHSMMediaChangeText)
        return &effect.mTextLine;
    if (effect.mType == kVHSMEffectMedia && (effect.mMediaAction == kVHSMMediaSendDialogue ||
                                             effect.mMediaAction == kVHSMMediaSendChat))
        return &effect.mMessageText;
    return nullptr;
}

// "<id><marker><name>": the id before the marker (which must not start the token) and the rest.
ESResult ParseToken(const UWideString& token, const char* marker, long& id, UWideString& name)
{
    // "12_Effect:Burn" with the marker "_Effect:" gives id 12 and the name "Burn". When the marker
    // is missing or nothing stands before it, id and name stay as they were, so that
    // VHSMParseToken can go on to the next kind.
    const char* const text = token.GetText();
    const char* const at = std::strstr(text, marker);
    if (at == nullptr || at == text)
        return keseBadData;
    // atol gives 0 for an id part that does not start with a number, so such a token is still
    // parsed, with id 0.
    id = std::atol(std::string(text, static_cast<size_t>(at - text)).c_str());
    name = UWideString(at + std::strlen(marker));
    return keseOK;
}

// The name a player shows: a human's own, else its player name.
UWideString PlayerName(VHPlayer* player)
{
    if (const VHHumanPlayer* const human = dynamic_cast<VHHumanPlayer*>(player))
        return human->GetName();
    return player->GetName();
}

long PlayerCount()
{
    // With no world the count is 0: the export loop then visits no slot, and every player id fails
    // the range tests, which stand before gWorld is used.
    return gWorld != nullptr ? static_cast<long>(gWorld->mNumPlayers) : 0;
}

// Whether the line holds braces, each of them one of a doubled pair ("{{" or "}}"), and then the
// line with every pair made one brace.
bool DoubledBraces(const std::string& line, std::string& halved)
{
    // "a {{b}} c" is halved to "a {b} c". A token line such as "{12_Effect:Burn}" fails at its
    // first brace, and a line with no braces gives false too; `halved` is of use only when the
    // result is true.
    bool braces = false;
    halved.clear();
    for (size_t k = 0; k < line.size(); ++k) {
        const char c = line[k];
        if (c == '{' || c == '}') {
            if (k + 1 >= line.size() || line[k + 1] != c)
                return false;
            braces = true;
            ++k;
        }
        halved += c;
    }
    return braces;
}

// A text collected after a token: the separator's two line ends come off.
UWideString FinishText(std::string text)
{
    if (text.size() < 2)
        return UWideString();
    // The exporter puts "\n\n" behind each text, so "Hello\n\n" comes back as "Hello". No more
    // than two characters come off: blank lines that belong to the text before the separator stay.
    for (int k = 0; k < 2; ++k)
        if (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
    return UWideString(text.c_str());
}

} // namespace

// Tries the kinds in turn and takes the first whose marker fits; a section is known by its whole
// key and sets neither id nor name. The order matters for version 0, where "5_Condition:Talk"
// would also parse as effect 5 with the name "Condition:Talk".
VHSMTokenKind VHSMParseToken(const UWideString& token, long version, long& id, UWideString& name)
{
    if (VHSMMediaStrings::IsSectionKey(token))
        return VHSMTokenKind::Section;
    // A version 0 effect token has only an underscore after its id, which the condition and
    // player tokens have too: those are told first.
    if (version != 0 && VHSMParseEffectID(token, version, id, name) == keseOK)
        return VHSMTokenKind::Effect;
    if (VHSMParseConditionID(token, version, id, name) == keseOK)
        return VHSMTokenKind::Condition;
    if (VHSMParsePlayerName(token, version, id, name) == keseOK)
        return VHSMTokenKind::Player;
    // Only a version 0 token can be found here; for other versions this repeats the test that has
    // already failed above.
    if (VHSMParseEffectID(token, version, id, name) == keseOK)
        return VHSMTokenKind::Effect;
    return VHSMTokenKind::Invalid;
}

// In version 0 the first underscore ends the id, so "12_Burn_Down" gives id 12 and the name
// "Burn_Down".
ESResult VHSMParseEffectID(const UWideString& token, long version, long& id, UWideString& name)
{
    return ParseToken(token, version != 0 ? "_Effect:" : "_", id, name);
}

ESResult VHSMParseConditionID(const UWideString& token, long, long& id, UWideString& name)
{
    return ParseToken(token, "_Condition:", id, name);
}

ESResult VHSMParsePlayerName(const UWideString& token, long, long& id, UWideString& name)
{
    return ParseToken(token, "_Player Name:", id, name);
}

// Cuts the file into lines and sorts each as text with doubled braces, a token line, or plain text
// for the token above it. Each token gets one text, empty if no lines follow, so texts[k] belongs
// to tokens[k]. The results are appended, so callers pass empty vectors.
ESResult VHSMReadTextTokens(FSFile& file, std::vector<UWideString>& tokens,
                            std::vector<UWideString>& texts)
{
    // The rest of the file, read at once when its length is known, else a byte at a time.
    std::string bytes;
    uint64_t remaining = 0;
    if (VHDbRemainingBytes(&file, remaining)) {
        bytes.resize(static_cast<size_t>(remaining));
        unsigned long count = 0;
        if (remaining > 0 &&
            file.Read(bytes.data(), static_cast<unsigned long>(remaining), count) != keseOK)
            return keseBadData;
        // Cut to what was really read; for an empty rest the read is skipped and the count is
        // still 0.
        bytes.resize(count);
    } else {
        unsigned char byte = 0;
        // The length is unknown here, so the first read that does not succeed is taken as the end
        // of the file.
        while (file.Read(byte) == keseOK)
            bytes += static_cast<char>(byte);
    }
    bool collecting = false;
    std::string text;
    size_t at = 0;
    while (at < bytes.size()) {
        // One line as a line reader of 511 bytes gives it.
        size_t end = bytes.find('\n', at);
        // The line end stays part of the line, because the texts keep their inner line breaks. A
        // longer line is taken in parts: 600 bytes become one line of 511 and one of 89.
        end = end == std::string::npos ? bytes.size() : end + 1;
        end = std::min(end, at + kLineBytes);
        const std::string line = bytes.substr(at, end - at);
        at = end;
        // A line of text whose braces the writer doubled: one of each pair is the text's.
        std::string halved;
        // This has to come before the split below: "{{a}}\n" would split into "a" and "\n", two
        // pieces, and pass for a token line. Text ahead of the first token belongs to nothing and
        // is dropped.
        if (DoubledBraces(line, halved)) {
            if (collecting)
                text += halved;
            continue;
        }
        std::vector<std::string> pieces;
        std::string piece;
        for (const char c : line) {
            if (c == '{' || c == '}') {
                if (!piece.empty())
                    pieces.push_back(piece);
                piece.clear();
            } else {
                piece += c;
            }
        }
        if (!piece.empty())
            pieces.push_back(piece);
        // "{12_Effect:Burn}\n" splits into the token and the line end, which counts as the second
        // piece; "Hello\n" stays one piece and is text. A line of three or more pieces is neither
        // and is left out.
        if (pieces.size() == 2) {
            // A new token closes the text of the one before it; the last text has no token behind
            // it and is closed after the loop.
            if (collecting)
                texts.push_back(FinishText(text));
            tokens.push_back(UWideString(pieces[0].c_str()));
            text.clear();
            collecting = true;
        } else if (pieces.size() < 2 && collecting) {
            text += line;
        }
    }
    if (collecting)
        texts.push_back(FinishText(text));
    return keseOK;
}

// Writes the sections, effects, conditions and players in that order, in the token forms that
// VHSMParseToken reads for versions other than 0. Any failure is returned as keseBadData.
ESResult VHScenarioManager::ExportText(FSFile& file)
{
    if (VHSMMediaStrings(mMediaStrings).Export(file) != keseOK)
        return keseBadData;
    ESResult result = keseOK;
    for (VHSMEffect* const effect : mEffects) {
        const UWideString* const text = effect != nullptr ? EffectText(*effect) : nullptr;
        // An empty text gets no token, so importing the file again leaves that effect as it is.
        if (text == nullptr || text->IsEmpty())
            continue;
        // Effect 12 named "Burn" with the text "Hello" becomes "{12_Effect:Burn}", "Hello" and a
        // blank line. FinishText depends on exactly these two line ends.
        result = VHSMWriteText(file, "{" + std::to_string(effect->mID) +
                                         "_Effect:" + effect->mName.GetText() + "}\n" +
                                         VHSMEscapeTextBraces(text->GetText()) + "\n\n");
        if (result != keseOK)
            break;
    }
    for (size_t k = 0; result == keseOK && k < mConditions.size(); ++k) {
        const VHSMCondition* const condition = mConditions[k];
        if (condition == nullptr || condition->mKind != kVHSMConditionChat ||
            condition->mText.IsEmpty())
            continue;
        result = VHSMWriteText(file, "{" + std::to_string(condition->mID) +
                                         "_Condition:" + condition->mName.GetText() + "}\n" +
                                         VHSMEscapeTextBraces(condition->mText.GetText()) + "\n\n");
    }
    // Slot 0 is left out, and validation and import refuse it as well. A player's name stands in
    // the token itself, so no text and no blank line follow.
    for (long slot = 1; slot < PlayerCount(); ++slot) {
        VHPlayer* const player = gWorld->GetPlayer(slot);
        if (player == nullptr)
            continue;
        if (VHSMWriteText(file, "{" + std::to_string(slot) + "_Player Name:" +
                                    PlayerName(player).GetText() + "}\n") != keseOK)
            result = keseBadData;
    }
    return result == keseOK ? keseOK : keseBadData;
}

// With `validate`, all tokens are checked before the first one is applied, so a token that fails
// leaves the scenario's texts alone and its message in mTextErrors. Without it, ImportText is the
// only check.
ESResult VHScenarioManager::ImportTriggerText(FSFile& file, long version, bool validate)
{
    std::vector<UWideString> tokens;
    std::vector<UWideString> texts;
    VHSMReadTextTokens(file, tokens, texts);
    if (validate && ValidateText(tokens, version) != keseOK)
        return keseBadData;
    return ImportText(tokens, version, texts);
}

// Goes through all tokens instead of stopping at the first bad one, so mTextErrors ends with one
// message for each token that failed. The tests run from id to type to name, and the first that
// fails gives the message.
ESResult VHScenarioManager::ValidateText(const std::vector<UWideString>& tokens, long version)
{
    mTextErrors.clear();
    for (const UWideString& token : tokens) {
        const std::string quoted = token.GetText();
        long id = 0;
        UWideString name;
        const VHSMTokenKind kind = VHSMParseToken(token, version, id, name);
        if (kind == VHSMTokenKind::Section)
            continue;
        if (kind == VHSMTokenKind::Effect) {
            // The sign is tested before the cast, which would turn -1 into the largest 64-bit id.
            VHSMEffect* const effect =
                id >= 0 ? FindEffectByID(static_cast<uint64_t>(id)) : nullptr;
            if (effect == nullptr)
                mTextErrors.push_back(Message(kInvalidEffectID, {std::to_string(id), quoted}));
            else if (EffectText(*effect) == nullptr)
                mTextErrors.push_back(Message(kInvalidEffectType, {quoted}));
            else if (effect->mName != name)
                mTextErrors.push_back(
                    Message(kEffectNameDiffers, {quoted, effect->mName.GetText()}));
        } else if (kind == VHSMTokenKind::Condition) {
            VHSMCondition* const condition =
                id >= 0 ? FindConditionByID(static_cast<uint64_t>(id)) : nullptr;
            if (condition == nullptr)
                mTextErrors.push_back(Message(kInvalidConditionID, {std::to_string(id), quoted}));
            else if (condition->mKind != kVHSMConditionChat)
                mTextErrors.push_back(Message(kInvalidConditionType, {quoted}));
            else if (condition->mName != name)
                mTextErrors.push_back(
                    Message(kConditionNameDiffers, {quoted, condition->mName.GetText()}));
        } else if (kind == VHSMTokenKind::Player) {
            // With a player count of 4, ids 1 to 3 pass. The name is not compared, since a changed
            // name is just what a player token brings in.
            if (id < 1 || id >= PlayerCount())
                mTextErrors.push_back(Message(kInvalidPlayer, {std::to_string(id)}));
        } else {
            mTextErrors.push_back(Message(kInvalidToken, {quoted}));
        }
    }
    return mTextErrors.empty() ? keseOK : keseBadData;
}

// Applies the tokens in file order and stops at the first it can't apply; the changes made up to
// then stay. Callers that need all or nothing have to run ValidateText first.
ESResult VHScenarioManager::ImportText(const std::vector<UWideString>& tokens, long version,
                                       const std::vector<UWideString>& texts)
{
    VHSMMediaStrings media(mMediaStrings);
    for (size_t k = 0; k < tokens.size(); ++k) {
        const UWideString& token = tokens[k];
        // A token without an entry in `texts` imports as an empty text.
        const UWideString text = k < texts.size() ? texts[k] : UWideString();
        long id = 0;
        UWideString name;
        const VHSMTokenKind kind = VHSMParseToken(token, version, id, name);
        if (kind == VHSMTokenKind::Section) {
            media.Import(token, version, text);
        } else if (kind == VHSMTokenKind::Effect) {
            VHSMEffect* const effect =
                id >= 0 ? FindEffectByID(static_cast<uint64_t>(id)) : nullptr;
            if (effect == nullptr)
                return keseBadData;
            // The name is taken over along with the text. After validation the two names are equal
            // already, so this renames only in an import without it.
            effect->mName = name;
            UWideString* const target = EffectText(*effect);
            // An object or media effect whose action carries no text is refused, while an effect
            // of any other type is accepted with only its name set.
            if (target != nullptr)
                *target = text;
            else if (effect->mType == kVHSMEffectObject || effect->mType == kVHSMEffectMedia)
                return keseBadData;
        } else if (kind == VHSMTokenKind::Condition) {
            VHSMCondition* const condition =
                id >= 0 ? FindConditionByID(static_cast<uint64_t>(id)) : nullptr;
            if (condition == nullptr || condition->mKind != kVHSMConditionChat)
                return keseBadData;
            condition->mName = name;
            condition->mText = text;
        } else if (kind == VHSMTokenKind::Player) {
            // A player number outside this game is passed over, so names for more players than the
            // game has do not stop the import. A slot within the range but without a player does.
            if (id < 1 || id >= PlayerCount())
                continue;
            VHPlayer* const player = gWorld->GetPlayer(id);
            if (player == nullptr)
                return keseBadData;
            player->SetName(name);
        } else {
            return keseBadData;
        }
    }
    return keseOK;
}
