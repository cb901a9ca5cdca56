// The chat line interpreter on any typed line: the first byte picks the settings (partial names,
// the colon emote, the command character), the rest is the line as UTF-16 little-endian units.
// Parsing never crashes; a success has no error and a failure a known one; a named target is a
// client of the room; the message is a part of the line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ChatCommandParser.h"

using namespace QORAPI;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

const std::vector<ChatParserClient> kRoom = {
    {L"bob", 0x102, false}, {L"bonnie", 0x103, false}, {L"Carl", 0x104, true},
    {L"bob smith", 0x105, false}, {L"", 0x106, false}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t settings = data[0];
    std::wstring line;
    for (size_t i = 1; i + 1 < size; i += 2)
        line.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
    ChatCommandParser parser;
    parser.SetClientList((settings & 1) != 0 ? &kRoom : nullptr);
    parser.SetAllowPartialNameMatch((settings & 2) != 0);
    parser.SetDoColonEmote((settings & 4) != 0);
    parser.SetCommandChar((settings & 8) != 0 ? L'!' : L'/');
    parser.SetReplyTarget((settings & 16) != 0 ? L"bob" : L"");
    const bool ok = parser.HandleInput(line);
    Check(ok == (parser.GetError() == ChatParse_Ok));
    Check(parser.GetError() >= ChatParse_Ok && parser.GetError() <= ChatParse_BadTime);
    Check(parser.GetCommand() >= ChatCommand_None && parser.GetCommand() <= ChatCommand_Last);
    if (ok) {
        Check(line.find(parser.GetMessage()) != std::wstring::npos);
        if (parser.GetTargetClientId() != 0xFFFF) {
            bool known = false;
            for (const ChatParserClient& client : kRoom)
                known = known || (client.mClientId == parser.GetTargetClientId() &&
                                  client.mName == parser.GetTargetFoundName());
            Check(known);
        }
    }
    parser.GetHelp(0x104);
    return 0;
}
