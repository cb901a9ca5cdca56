// The test fixture's replay file on any bytes: a line gives a tick, a word and at least four
// message bytes, never more bytes than its hexadecimal digits make; a tick list gives no more
// ticks than it has commas and one; a whole file read by the fixture skips what it cannot read.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "VHFuzzSupport.h"
#include "VHTestFixture.h"

namespace {

// The replay file of this process, written anew for each input.
const std::string& ReplayPath()
{
    static const std::string path = "/tmp/vh-fuzz-replay-" + std::to_string(::getpid()) + ".txt";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VHFuzz::Input input(data, size);
    const uint8_t which = input.U8();
    const std::vector<uint8_t> rest = input.Rest();
    const std::string text(rest.begin(), rest.end());
    if ((which & 1) == 0) {
        // A line as fgets hands it over: up to its first NUL.
        const std::string line = text.c_str();
        VHTestReplayEntry entry;
        if (VHParseReplayLine(line.c_str(), entry)) {
            if (entry.mBytes.size() < 4 || entry.mBytes.size() > line.size() / 2)
                std::abort();
        }
        std::size_t commas = 0;
        for (const char c : line)
            commas += c == ',' ? 1 : 0;
        if (VHParseTickList(line.c_str()).size() > commas + 1)
            std::abort();
        return 0;
    }
    std::FILE* const file = std::fopen(ReplayPath().c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    VHTestFixture fixture([](const char* name) -> const char* {
        return std::string(name) == "VH_TEST_REPLAY" ? ReplayPath().c_str() : nullptr;
    });
    // The report line goes to standard error; the count is what matters here.
    fixture.LoadReplay();
    std::size_t lines = 1;
    for (const char c : text)
        lines += c == '\n' ? 1 : 0;
    if (fixture.GetReplayPending() > lines)
        std::abort();
    return 0;
}
