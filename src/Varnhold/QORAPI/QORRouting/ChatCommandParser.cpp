#include "ChatCommandParser.h"

#include "StringUtil.h"

#include <cstdlib>
#include <cwctype>

namespace QORAPI {

namespace {

bool IsSpace(const wchar_t c)
{
    return std::iswspace(static_cast<wint_t>(c)) != 0;
}

wchar_t Upper(const wchar_t c)
{
    return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
}

void SkipSpace(const std::wstring& text, size_t& position)
{
    while (position < text.size() && IsSpace(text[position]))
        ++position;
}

bool AllSpace(const std::wstring& text, size_t from)
{
    SkipSpace(text, from);
    return from >= text.size();
}

// The next word from the position: between double quotes when allowed and closed, else up to a
// blank (U+0020) or the end; the position ends after the closing quote or at the blank.
std::wstring GetWord(const std::wstring& text, size_t& position, const bool upper,
                     const bool quotes)
{
    SkipSpace(text, position);
    std::wstring word;
    if (position >= text.size())
        return word;
    if (quotes && text[position] == L'"') {
        const size_t close = text.find(L'"', position + 1);
        if (close != std::wstring::npos) {
            word = text.substr(position + 1, close - position - 1);
            if (upper)
                WStringToUpperCaseInPlace(word);
            position = close + 1;
            return word;
        }
    }
    while (position < text.size() && text[position] != L' ') {
        word += upper ? Upper(text[position]) : text[position];
        ++position;
    }
    return word;
}

// The rest of the line as one name: quoted when closed, else up to its last non-blank.
std::wstring GetRestName(const std::wstring& text, size_t position)
{
    SkipSpace(text, position);
    if (position >= text.size())
        return std::wstring();
    if (text[position] == L'"') {
        const size_t close = text.find(L'"', position + 1);
        if (close != std::wstring::npos)
            return text.substr(position + 1, close - position - 1);
    }
    size_t end = text.size();
    while (end > position && text[end - 1] == L' ')
        --end;
    return text.substr(position, end - position);
}

struct DefaultWord
{
    const wchar_t* mWord;
    int mCommand;
};

// The first word of each command is the one GetCommandString gives.
const DefaultWord kDefaultWords[] = {
    {L"W", ChatCommand_Whisper},
    {L"WHISPER", ChatCommand_Whisper},
    {L"ME", ChatCommand_Emote},
    {L"EMOTE", ChatCommand_Emote},
    {L"BLOCK", ChatCommand_Block},
    {L"I", ChatCommand_Ignore},
    {L"IGNORE", ChatCommand_Ignore},
    {L"AWAY", ChatCommand_Away},
    {L"AFK", ChatCommand_Away},
    {L"MOD", ChatCommand_Moderator},
    {L"SMUTE", ChatCommand_ServerMute},
    {L"SBAN", ChatCommand_ServerBan},
    {L"MUTE", ChatCommand_Mute},
    {L"BAN", ChatCommand_Ban},
    {L"UNMUTE", ChatCommand_Unmute},
    {L"SUNMUTE", ChatCommand_ServerUnmute},
    {L"UNBAN", ChatCommand_Unban},
    {L"SUNBAN", ChatCommand_ServerUnban},
    {L"INVITE", ChatCommand_Invite},
    {L"UNINVITE", ChatCommand_Uninvite},
    {L"R", ChatCommand_Reply},
    {L"REPLY", ChatCommand_Reply},
    {L"CLEAR", ChatCommand_Clear},
    {L"HELP", ChatCommand_Help},
    {L"?", ChatCommand_Help},
    {L"TEAM", ChatCommand_ShowTeam},
    {L"ALERT", ChatCommand_Alert},
    {L"SHUTDOWN", ChatCommand_Shutdown},
    {L"ABORTSHUTDOWN", ChatCommand_AbortShutdown},
    {L"WARN", ChatCommand_Warn},
};

bool IsModeratorCommand(const int command)
{
    switch (command) {
    case ChatCommand_ServerMute:
    case ChatCommand_ServerBan:
    case ChatCommand_Mute:
    case ChatCommand_Ban:
    case ChatCommand_Unmute:
    case ChatCommand_ServerUnmute:
    case ChatCommand_Unban:
    case ChatCommand_ServerUnban:
    case ChatCommand_Alert:
    case ChatCommand_Shutdown:
    case ChatCommand_AbortShutdown:
    case ChatCommand_Warn: return true;
    default: return false;
    }
}

} // namespace

ChatCommandParser::ChatCommandParser()
{
    for (const DefaultWord& word : kDefaultWords)
        AddCommandString(word.mWord, word.mCommand);
}

void ChatCommandParser::AddCommandString(const std::wstring& word, const int command)
{
    mCommands[WStringToUpperCase(word)] = command;
}

void ChatCommandParser::ClearCommandStrings()
{
    mCommands.clear();
}

std::wstring ChatCommandParser::GetCommandString(const int command) const
{
    // The default table's order decides which word is a command's first, then the map's.
    for (const DefaultWord& word : kDefaultWords) {
        const auto found = mCommands.find(word.mWord);
        if (word.mCommand == command && found != mCommands.end() && found->second == command)
            return word.mWord;
    }
    for (const auto& [word, id] : mCommands)
        if (id == command)
            return word;
    return std::wstring();
}

std::wstring ChatCommandParser::GetHelp(const uint16_t myClientId) const
{
    bool moderator = false;
    if (mClients != nullptr)
        for (const ChatParserClient& client : *mClients)
            if (client.mClientId == myClientId)
                moderator = client.mModerator;
    std::wstring help = mHelpHeader;
    for (int command = ChatCommand_Whisper; command <= ChatCommand_Last; ++command) {
        if (IsModeratorCommand(command) && !moderator)
            continue;
        const std::wstring word = GetCommandString(command);
        if (word.empty())
            continue;
        const auto text = mHelp.find(command);
        if (!help.empty())
            help += L"<br>";
        help += static_cast<wchar_t>(mCommandChar);
        help += word;
        if (text != mHelp.end() && !text->second.empty())
            help += L" " + text->second;
    }
    return help;
}

int ChatCommandParser::MatchStep(const std::wstring& searched, const std::wstring& candidate,
                                 int result, bool& chosen)
{
    chosen = false;
    const size_t common = searched.size() < candidate.size() ? searched.size() : candidate.size();
    for (size_t i = 0; i < common; ++i)
        if (Upper(searched[i]) != Upper(candidate[i]))
            return result;
    if (searched.size() == candidate.size()) {
        if (result == Match_Exact)
            return Match_Ambiguous;
        chosen = true;
        return Match_Exact;
    }
    if (searched.size() > candidate.size())
        return result;
    if (result == Match_None) {
        chosen = true;
        return Match_Prefix;
    }
    return result == Match_Prefix ? Match_Ambiguous : result;
}

bool ChatCommandParser::FindTarget()
{
    if (mTargetName.empty()) {
        mError = ChatParse_NameRequired;
        return false;
    }
    if (mClients == nullptr) {
        mError = ChatParse_NoClientList;
        return false;
    }
    int result = Match_None;
    for (const ChatParserClient& client : *mClients) {
        bool chosen = false;
        const int before = result;
        result = MatchStep(mTargetName, client.mName, result, chosen);
        if (chosen) {
            mTargetFound = client.mName;
            mTargetId = client.mClientId;
        }
        // Two exact names end the search; a later exact name wins over prefixes.
        if (before == Match_Exact && result == Match_Ambiguous)
            break;
    }
    if (result < mThreshold) {
        mError = result == Match_Ambiguous ? ChatParse_ClientAmbiguous : ChatParse_ClientNotFound;
        return false;
    }
    return true;
}

bool ChatCommandParser::ReadSeconds(const std::wstring& text, size_t& position,
                                    const bool infiniteAllowed)
{
    const std::wstring word = GetWord(text, position, true, false);
    if (infiniteAllowed && word == L"INFINITE") {
        mSeconds = 0;
        return true;
    }
    if (word.empty()) {
        mSeconds = 3600;
        return true;
    }
    const wchar_t unit = word.back();
    uint32_t scale = 0;
    switch (unit) {
    case L'D': scale = 86400; break;
    case L'H': scale = 3600; break;
    case L'M': scale = 60; break;
    case L'S': scale = 1; break;
    default: break;
    }
    std::string digits;
    for (size_t i = 0; i + 1 < word.size(); ++i)
        digits += word[i] >= L'0' && word[i] <= L'9' ? static_cast<char>(word[i]) : 'x';
    // Only plain decimal digits before the unit, and at most a value that fits the seconds.
    const long value = digits.size() <= 9 ? std::atol(digits.c_str()) : 0;
    if (scale == 0 || value <= 0 || static_cast<uint64_t>(value) * scale > 0xFFFFFFFFull) {
        mError = ChatParse_BadTime;
        return false;
    }
    mSeconds = static_cast<uint32_t>(value) * scale;
    return true;
}

bool ChatCommandParser::HandleInput(const std::wstring& text)
{
    ++mInputs;
    mCommand = ChatCommand_None;
    mError = ChatParse_Ok;
    mTargetName.clear();
    mTargetFound.clear();
    mTargetId = 0xFFFF;
    mMessage.clear();
    mSeconds = 0;

    if (!text.empty() && static_cast<int>(text[0]) == mCommandChar)
        return HandleCommand(text);
    if (!text.empty() && text[0] == L':' && mColonEmote) {
        mCommand = ChatCommand_Emote;
        mMessage = text.substr(1);
    } else {
        mCommand = ChatCommand_Chat;
        mMessage = text;
    }
    if (AllSpace(mMessage, 0)) {
        mError = ChatParse_EmptyInput;
        return false;
    }
    return true;
}

bool ChatCommandParser::HandleCommand(const std::wstring& text)
{
    size_t position = 1;
    const std::wstring word = GetWord(text, position, true, false);
    const auto found = mCommands.find(word);
    if (found == mCommands.end()) {
        mError = ChatParse_InvalidCommand;
        return false;
    }
    mCommand = found->second;

    switch (mCommand) {
    case ChatCommand_Whisper:
    case ChatCommand_ServerMute:
    case ChatCommand_ServerBan:
    case ChatCommand_Mute:
    case ChatCommand_Ban:
    case ChatCommand_Invite:
    case ChatCommand_Uninvite:
    case ChatCommand_Warn:
        mTargetName = GetWord(text, position, false, true);
        if (!FindTarget())
            return false;
        break;
    case ChatCommand_Block:
    case ChatCommand_Unmute:
    case ChatCommand_ServerUnmute:
    case ChatCommand_Unban:
    case ChatCommand_ServerUnban:
        mTargetName = GetRestName(text, position);
        if (!FindTarget())
            return false;
        return true;
    case ChatCommand_Ignore:
        // Without a name the chat control lists the ignored names.
        mTargetName = GetRestName(text, position);
        if (!mTargetName.empty() && !FindTarget())
            return false;
        return true;
    case ChatCommand_Reply:
        mTargetName = mReplyTarget;
        mTargetFound = mReplyTarget;
        if (mTargetName.empty()) {
            mError = ChatParse_NameRequired;
            return false;
        }
        break;
    default: break;
    }

    SkipSpace(text, position);
    const std::wstring rest = position < text.size() ? text.substr(position) : std::wstring();
    switch (mCommand) {
    case ChatCommand_Whisper:
    case ChatCommand_Warn:
    case ChatCommand_Alert:
        if (rest.empty()) {
            mError = ChatParse_EmptyInput;
            return false;
        }
        mMessage = rest;
        break;
    case ChatCommand_Emote:
        if (rest.empty()) {
            mError = ChatParse_EmptyInput;
            return false;
        }
        // The blank before the emote's text stays in it ("/me waves" is " waves").
        mMessage = text.substr(position - 1);
        break;
    case ChatCommand_ServerMute:
    case ChatCommand_ServerBan:
    case ChatCommand_Mute:
    case ChatCommand_Ban:
    case ChatCommand_Shutdown: {
        const bool infinite =
            mCommand == ChatCommand_ServerMute || mCommand == ChatCommand_ServerBan;
        if (!ReadSeconds(text, position, infinite))
            return false;
        // The reason (or the shut-down's text) is the rest of the line.
        SkipSpace(text, position);
        mMessage = position < text.size() ? text.substr(position) : std::wstring();
        break;
    }
    default: mMessage = rest; break;
    }
    return true;
}

} // namespace QORAPI
