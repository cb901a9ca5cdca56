// The directory's reply decoding against a plain decoder of the same bytes in the same run: a
// multi-entity reply of 10 services (type, name, net address, display name), read by
// DirEntityReplyParser into entity records, and by a loop that copies the same fields into plain
// structures.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "DirEntity.h"
#include "WriteBuffer.h"

using namespace QORAPI;

namespace {

constexpr int kEntities = 10;
constexpr uint32_t kFlags = 0x2 | 0x10 | 0x20 | 0x2000000 | 0x4000000;

std::vector<uint8_t> Reply()
{
    WriteBuffer out;
    out.AppendByte(5);
    out.AppendShort(2);
    out.AppendShort(3);
    out.AppendShort(0);
    out.AppendByte(0x80);
    out.AppendLong(kFlags);
    out.AppendShort(kEntities);
    for (int i = 0; i < kEntities; ++i) {
        out.AppendByte('S');
        out.AppendWString(L"RoutingServer" + std::to_wstring(i), 2);
        const uint8_t address[6] = {0x1F, 0x6D, 127, 0, 0, static_cast<uint8_t>(i + 1)};
        out.AppendByte(sizeof(address));
        out.AppendBytes(address, sizeof(address));
        out.AppendWString(L"Routing server number " + std::to_wstring(i), 2);
    }
    return std::vector<uint8_t>(out.data(), out.data() + out.length());
}

struct Plain
{
    uint8_t mType = 0;
    std::wstring mName;
    std::vector<uint8_t> mAddress;
    std::wstring mDisplayName;
};

uint16_t Short(const uint8_t*& at)
{
    const uint16_t value = static_cast<uint16_t>(at[0] | at[1] << 8);
    at += 2;
    return value;
}

std::wstring Wide(const uint8_t*& at)
{
    const uint16_t count = Short(at);
    std::wstring text(count, L'\0');
    for (uint16_t i = 0; i < count; ++i)
        text[i] = static_cast<wchar_t>(Short(at));
    return text;
}

void BM_DirMultiEntityReply(benchmark::State& state)
{
    const std::vector<uint8_t> reply = Reply();
    for (auto _ : state) {
        DirEntityList entities;
        uint8_t sequence = 0;
        benchmark::DoNotOptimize(DirEntityReplyParser::ParseMultiEntityReply(
            reply.data(), reply.size(), entities, &sequence));
        benchmark::DoNotOptimize(entities.size());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DirMultiEntityReply);

void BM_DirMultiEntityReplyPlainBaseline(benchmark::State& state)
{
    const std::vector<uint8_t> reply = Reply();
    for (auto _ : state) {
        std::vector<Plain> entities;
        const uint8_t* at = reply.data() + 12;
        const uint16_t count = Short(at);
        for (uint16_t i = 0; i < count; ++i) {
            Plain entity;
            entity.mType = *at++;
            entity.mName = Wide(at);
            const uint8_t length = *at++;
            entity.mAddress.assign(at, at + length);
            at += length;
            entity.mDisplayName = Wide(at);
            entities.push_back(std::move(entity));
        }
        benchmark::DoNotOptimize(entities.size());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DirMultiEntityReplyPlainBaseline);

} // namespace
