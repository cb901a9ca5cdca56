#include "VHUnitScriptReader.h"

#include <cstring>
#include <vector>

#include "ESErrorLog.h"
#include "FSPath.h"
#include "VHUnitTrigger.h"

namespace {

const char kBlank[] = " ";
const char kListDelimiters[] = ", ";
const char kScriptFolder[] = "Unit AI Scripts\\";
const char kScriptExtension[] = ".tai";
// An include token: "#include(\"" + name + ".tai\")"; the name starts at the eleventh character
// and ends before the sixth from the end.
constexpr long kIncludeNameStart = 10;
constexpr long kIncludeTail = 6;

// The scripts being read, outermost first: an include of one of them is skipped, so a script that
// includes itself, directly or through others, is read once.
std::vector<UString> sReading;

bool IsWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool Contains(const UString& token, const char* text)
{
    return std::strstr(token.GetText(), text) != nullptr;
}

// The id of the action named between an outcome's "true(" or "false(" and the token's last
// character; 0 when nothing lies between.
int64_t OutcomeID(const UString& token, const char* opening)
{
    const char* const text = token.GetText();
    const char* const found = std::strstr(text, opening);
    const long first = static_cast<long>(found - text) + static_cast<long>(std::strlen(opening));
    const long count = token.GetLength() - 1 - first;
    if (count <= 0)
        return 0;
    const UString name =
        token.GetSubstring(static_cast<unsigned long>(first), static_cast<unsigned long>(count));
    return VHUnitAction::GetActionID(name.GetText());
}

// Whether an include names a script inside the script folder: at least one character, no folder
// separator, drive colon or parent reference.
bool IsSafeScriptName(const UString& name)
{
    if (name.GetLength() < 1)
        return false;
    const char* const text = name.GetText();
    return std::strpbrk(text, "\\/:") == nullptr && std::strstr(text, "..") == nullptr;
}

void Include(const UString& token, VHUnitScript& script)
{
    const long count = token.GetLength() - kIncludeNameStart - kIncludeTail;
    if (count < 1) {
        ESDebugOut("Unit AI script include \"%s\" names no script; skipped\n", token.GetText());
        return;
    }
    const UString name = token.GetSubstring(kIncludeNameStart, static_cast<unsigned long>(count));
    if (!IsSafeScriptName(name)) {
        ESDebugOut("Unit AI script include \"%s\" leaves the script folder; skipped\n",
                   name.GetText());
        return;
    }
    VHUnitScript* target = &script;
    VHLoadScript(name, target);
}

// Reads the condition part that starts at `start` (the token just read) into the trigger; false
// when the text ended inside a list.
bool ReadConditions(const UString& token, const char* start, const char*& cursor,
                    VHUnitTrigger& trigger)
{
    const bool anyOf = Contains(token, "anyof(");
    const bool allOf = !anyOf && Contains(token, "allof(");
    if (!anyOf && !allOf) {
        trigger.AddTrigger(VHUnitTrigger::GetTriggerID(token.GetText()));
        return true;
    }
    trigger.mIsAnyOf = anyOf ? 1 : 0;
    trigger.mIsAllOf = allOf ? 1 : 0;
    cursor = start + 6;
    UString name;
    for (;;) {
        if (!VHGetScriptToken(kListDelimiters, cursor, name))
            return false;
        if (name[0] == ')')
            return true;
        trigger.AddTrigger(VHUnitTrigger::GetTriggerID(name.GetText()));
    }
}

} // namespace

void VHStripScript(std::string& text)
{
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '/') {
            plain += text[i];
            continue;
        }
        while (i < text.size() && text[i] != '\n')
            ++i;
    }
    std::string out;
    out.reserve(plain.size() + plain.size() / 8 + 1);
    bool listOpen = false;
    bool pendingBlank = false;
    for (size_t i = 0; i < plain.size(); ++i) {
        const char c = plain[i];
        if (IsWhite(c)) {
            pendingBlank = !out.empty();
            continue;
        }
        if (pendingBlank) {
            out += ' ';
            pendingBlank = false;
        }
        if (plain.compare(i, 6, "anyof(") == 0 || plain.compare(i, 6, "allof(") == 0)
            listOpen = true;
        if (c == ')' && listOpen) {
            out += ',';
            listOpen = false;
        }
        out += c;
    }
    if (pendingBlank)
        out += ' ';
    text.swap(out);
}

bool VHGetScriptToken(const char* delimiters, const char*& cursor, UString& token)
{
    const char* const start = cursor;
    const char* end = cursor;
    bool quoted = false;
    while (*end != '\0') {
        if (*end == '"')
            quoted = !quoted;
        else if (!quoted && std::strchr(delimiters, *end) != nullptr)
            break;
        ++end;
    }
    const unsigned long length = static_cast<unsigned long>(end - start);
    token = std::string(start, length).c_str();
    cursor = *end != '\0' ? end + 1 : end;
    return length > 0;
}

void VHParseScript(const char* text, VHUnitScript& script)
{
    const char* cursor = text;
    UString token;
    for (;;) {
        if (!VHGetScriptToken(kBlank, cursor, token))
            return;
        if (Contains(token, "#include(")) {
            Include(token, script);
            continue;
        }
        const int64_t id = VHUnitAction::GetActionID(token.GetText());
        VHUnitAction*& action = script[id];
        if (action == nullptr)
            action = new VHUnitAction(id);
        do {
            if (!VHGetScriptToken(kBlank, cursor, token))
                return;
        } while (token[0] != '{');
        // An empty state ("{ }" or "{}") has no triggers; the states after it are read on.
        if (std::strcmp(token.GetText(), "{}") == 0)
            continue;

        const char* start = cursor;
        if (!VHGetScriptToken(kBlank, cursor, token))
            return;
        if (token[0] == '}')
            continue;
        for (;;) {
            VHUnitTrigger* const trigger = new VHUnitTrigger();
            if (!ReadConditions(token, start, cursor, *trigger)) {
                delete trigger;
                return;
            }
            for (;;) {
                start = cursor;
                if (!VHGetScriptToken(kBlank, cursor, token)) {
                    delete trigger;
                    return;
                }
                if (Contains(token, "true("))
                    trigger->mTrueActionID = OutcomeID(token, "true(");
                else if (Contains(token, "false("))
                    trigger->mFalseActionID = OutcomeID(token, "false(");
                else if (!Contains(token, "remove()"))
                    break;
            }
            action->AddTrigger(trigger);
            if (token[0] == '}')
                break;
        }
    }
}

void VHLoadScript(const UString& name, VHUnitScript*& script)
{
    for (const UString& reading : sReading) {
        if (reading == name) {
            ESDebugOut("Unit AI script \"%s\" includes itself; the include is skipped\n",
                       name.GetText());
            return;
        }
    }
    if (gDataPath == nullptr || script == nullptr)
        return;
    FSFileSpec* file = nullptr;
    const UString path = UString(kScriptFolder) + name + kScriptExtension;
    if (gDataPath->FindFile(path, file) != keseOK || file == nullptr) {
        delete file;
        return;
    }
    std::string text;
    unsigned long length = 0;
    if (file->Open(kfsaRead) == keseOK) {
        if (file->GetLength(length) == keseOK) {
            text.resize(length);
            unsigned long count = 0;
            if (length > 0 && (file->Read(text.data(), length, count) != keseOK))
                count = 0;
            text.resize(count);
        }
        file->Close();
    }
    delete file;
    // A NUL inside the file ends its text, as it would in a buffer read whole.
    text.resize(std::strlen(text.c_str()));
    VHStripScript(text);
    sReading.push_back(name);
    VHParseScript(text.c_str(), *script);
    sReading.pop_back();
}

void VHLinkScript(VHUnitScript& script)
{
    // Linking may add actions; the map's order keeps the walk valid, and an added action has no
    // triggers to link.
    for (auto entry = script.begin(); entry != script.end(); ++entry)
        entry->second->Link(script);
}
