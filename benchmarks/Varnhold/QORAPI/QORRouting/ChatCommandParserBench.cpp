// A whisper line naming one of 1,000 room members (the target near the end of the list) parsed by
// the chat line interpreter, against the baseline of a plain case-insensitive scan of the same
// 1,000 names for the same name in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cwctype>
#include <string>
#include <vector>

#include "ChatCommandParser.h"

using namespace QORAPI;

namespace {

constexpr size_t kMembers = 1000;
constexpr size_t kTarget = 997;

const std::vector<ChatParserClient>& Members()
{
    static const std::vector<ChatParserClient> members = [] {
        std::vector<ChatParserClient> made;
        for (size_t i = 0; i < kMembers; ++i) {
            std::wstring number = std::to_wstring(i);
            number.insert(0, 4 - number.size(), L'0');
            made.push_back({L"Member" + number, static_cast<uint16_t>(i), false});
        }
        return made;
    }();
    return members;
}

// The target as a player types it, in another case than the list holds.
const std::wstring& TypedName()
{
    static const std::wstring name = L"mEMBER0" + std::to_wstring(kTarget);
    return name;
}

bool SameIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    }
    return true;
}

void BM_PlainCaseInsensitiveScan1000(benchmark::State& state)
{
    const std::vector<ChatParserClient>& members = Members();
    const std::wstring& name = TypedName();
    for (auto _ : state) {
        uint16_t found = 0xFFFF;
        for (const ChatParserClient& member : members) {
            if (SameIgnoringCase(member.mName, name)) {
                found = member.mClientId;
                break;
            }
        }
        if (found != kTarget)
            std::abort();
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_PlainCaseInsensitiveScan1000);

void BM_WhisperResolvesNameAmong1000(benchmark::State& state)
{
    ChatCommandParser parser;
    parser.SetClientList(&Members());
    const std::wstring line = L"/w " + TypedName() + L" hello there";
    for (auto _ : state) {
        if (!parser.HandleInput(line) || parser.GetCommand() != ChatCommand_Whisper ||
            parser.GetTargetClientId() != kTarget)
            std::abort();
        benchmark::DoNotOptimize(parser.GetTargetClientId());
    }
}
BENCHMARK(BM_WhisperResolvesNameAmong1000);

} // namespace
