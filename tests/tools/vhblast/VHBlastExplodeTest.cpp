/*
 * Checks vhblast_explode against hand-built streams with known results, against data packed by
 * BlastImplode, and against ReferenceExplode on cut, damaged and random input. The helpers return
 * the result together with the whole output buffer, prefilled with a sentinel, so one comparison
 * covers the bytes written and those that must stay untouched. Where reads matter too, input and
 * output end at an inaccessible page and an overrun crashes the test. The last tests look at the
 * built library itself: first calls from many threads at once, its exported names and the
 * libraries it needs.
 */
#include "VHBlastImplode.h"
#include "VHBlastReference.h"
#include "vhblast.h"

#include <gtest/gtest.h>

#include <barrier>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

using namespace vhblast_test;

namespace {

constexpr uint8_t kSentinel = 0xA5;

// Memory whose usable part ends exactly at an inaccessible page, so any access past the end of
// the placed bytes faults.
class GuardedBuffer
{
public:
    // The size is rounded up to whole pages and one more page is added as the guard. With
    // 4096-byte pages, 4096 bytes give one usable page and 4097 give two. Size 0 gives none, which
    // is why the callers here ask for one byte more than they place.
    explicit GuardedBuffer(size_t size)
    {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        mUsable = (size + page - 1) / page * page;
        mLength = mUsable + page;
        void* p =
            mmap(nullptr, mLength, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // mmap reports failure with MAP_FAILED, which is not a null pointer.
        if (p == MAP_FAILED)
            throw std::runtime_error("mmap failed");
        mBase = static_cast<uint8_t*>(p);
        if (mprotect(mBase + mUsable, page, PROT_NONE) != 0)
            throw std::runtime_error("mprotect failed");
    }
    // One call gives back both the usable pages and the guard, since they come from one mapping.
    ~GuardedBuffer() { munmap(mBase, mLength); }
    // A copy would unmap the same range a second time.
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    // The last `size` usable bytes, filled with a copy of data (or the sentinel when data is null).
    uint8_t* Place(const uint8_t* data, size_t size)
    {
        // The byte after the placed ones is the first of the guard page. The size must not exceed
        // mUsable. For size 0 the result points at the guard itself, so even a single read through
        // it faults.
        uint8_t* const start = mBase + mUsable - size;
        if (data)
            std::memcpy(start, data, size);
        else
            std::memset(start, kSentinel, size);
        return start;
    }

private:
    uint8_t* mBase = nullptr;
    size_t mUsable = 0;
    size_t mLength = 0;
};

struct Decoded
{
    int64_t result;
    std::vector<uint8_t> output; // the whole output buffer after the call
};

// The decoder is told a capacity one smaller than the buffer. The spare byte reveals a write one
// past the end, and keeps the vector from being empty at capacity 0.
Decoded Explode(const std::vector<uint8_t>& in, size_t capacity)
{
    std::vector<uint8_t> out(capacity + 1, kSentinel);
    const int64_t r = vhblast_explode(in.data(), in.size(), out.data(), capacity);
    return {r, out};
}

// Takes a pointer and a size so that a prefix of a stream can be decoded without copying it.
Decoded ReferenceDecode(const uint8_t* in, size_t size, size_t capacity)
{
    std::vector<uint8_t> out(capacity + 1, kSentinel);
    const int64_t r = ReferenceExplode(in, size, out.data(), capacity);
    return {r, out};
}

// Decodes with both input and output ending at a guard page; the output buffer is returned
// with one sentinel byte appended for comparison with ReferenceDecode.
Decoded GuardedExplode(const uint8_t* in, size_t size, size_t capacity)
{
    GuardedBuffer inBuf(size + 1);
    GuardedBuffer outBuf(capacity + 1);
    const uint8_t* const placed = inBuf.Place(in, size);
    uint8_t* const out = outBuf.Place(nullptr, capacity);
    const int64_t r = vhblast_explode(placed, size, out, capacity);
    // Copied out because outBuf unmaps its memory on return. The appended sentinel is not a check
    // here: an overrun has already faulted at the guard, and the byte only makes the length equal
    // to ReferenceDecode's.
    std::vector<uint8_t> copy(out, out + capacity);
    copy.push_back(kSentinel);
    return {r, copy};
}

std::vector<uint8_t> Bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::vector<uint8_t> Repeat(uint8_t byte, size_t n)
{
    return std::vector<uint8_t>(n, byte);
}

std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Streams of the edge-case table.
std::vector<uint8_t> EndOnly(int mode, int dict)
{
    // The shortest complete stream: the header and the end code, which decodes to zero bytes.
    BlastStreamWriter w(mode, dict);
    w.End();
    return w.Bytes();
}

std::vector<uint8_t> LiteralsThenCopy(int mode, const std::string& text, int length, int distance,
                                      bool end)
{
    BlastStreamWriter w(mode, 6);
    w.Literals(text);
    w.Copy(length, distance);
    if (end)
        w.End();
    return w.Bytes();
}

// A result of zero or more is the number of bytes written. The failures used in the table are -1
// for input that ends too early, -2 for a bad literal mode, -3 for a bad dictionary size, -4 for a
// distance reaching before the output's start and -5 for an output without room.
struct EdgeCase
{
    const char* name;
    std::vector<uint8_t> input;
    size_t capacity;
    int64_t result;
    std::vector<uint8_t> written; // expected start of the output; the rest must be untouched
};

std::vector<EdgeCase> EdgeCases()
{
    std::vector<EdgeCase> cases;
    cases.push_back({"empty input", {}, 16, -1, {}});
    cases.push_back({"one byte", {0}, 16, -1, {}});
    cases.push_back({"literal mode 2", {2, 6}, 16, -2, {}});
    // Both header bytes are bad, so the result tells which one is checked first.
    cases.push_back({"literal mode checked before dictionary", {2, 3}, 16, -2, {}});
    cases.push_back({"dictionary 3", {0, 3}, 16, -3, {}});
    cases.push_back({"dictionary 7", {0, 7}, 16, -3, {}});
    for (int mode = 0; mode <= 1; ++mode)
        for (int dict = 4; dict <= 6; ++dict)
            cases.push_back({"accepted header", EndOnly(mode, dict), 16, 0, {}});
    cases.push_back({"header only", {0, 4}, 16, -1, {}});
    // The end code needs no room, so capacity 0 succeeds here, while the literal in the next case
    // fails for want of one byte.
    cases.push_back({"end first with capacity 0", EndOnly(1, 6), 0, 0, {}});
    {
        BlastStreamWriter w(1, 6);
        w.Literal('x');
        w.End();
        cases.push_back({"literal with capacity 0", w.Bytes(), 0, -5, {}});
    }
    {
        BlastStreamWriter w(0, 4);
        w.Copy(3, 1);
        w.End();
        // Nothing has been written yet, so even distance 1 reaches before the start of the output.
        cases.push_back({"copy first, distance 1", w.Bytes(), 64, -4, {}});
    }
    {
        BlastStreamWriter w(0, 6);
        w.Copy(200, 4096);
        w.End();
        // The capacity is far above the 200 bytes of the copy, so room cannot be the reason for
        // the failure.
        cases.push_back({"copy first, distance 4096", w.Bytes(), 8192, -4, {}});
    }
    // Four literals and a copy of five would make 9 bytes in a room of 8. No part of the copy may
    // be written: the output stays at the four literals.
    cases.push_back(
        {"copy one past the room", LiteralsThenCopy(1, "abcd", 5, 4, true), 8, -5, Bytes("abcd")});
    cases.push_back(
        {"copy exactly filling", LiteralsThenCopy(1, "abcd", 4, 4, true), 8, 8, Bytes("abcdabcd")});
    // The longest copy from the nearest distance: every byte copied is the one just written, so 1
    // + 518 = 519 bytes come from a single literal. A copy that reads its whole source before
    // writing gets this wrong.
    cases.push_back({"distance 1, length 518", LiteralsThenCopy(0, "q", 518, 1, true), 519, 519,
                     Repeat('q', 519)});
    cases.push_back({"distance 4, length 12", LiteralsThenCopy(1, "wxyz", 12, 4, true), 64, 16,
                     Bytes("wxyzwxyzwxyzwxyz")});
    // Three bytes are written and the distance is 4, one byte too far back.
    cases.push_back({"distance greater than written", LiteralsThenCopy(1, "abc", 3, 4, true), 64,
                     -4, Bytes("abc")});
    // 256 is the farthest a copy of length 2 can reach. The first two bytes differ from the rest,
    // so a distance off by one would not yield XY.
    cases.push_back({"length 2, distance 256",
                     LiteralsThenCopy(0, std::string(256, 'a').replace(0, 2, "XY"), 2, 256, true),
                     300, 258,
                     Join(Bytes(std::string(256, 'a').replace(0, 2, "XY")), Bytes("XY"))});
    // The end code stops the decoder: two literals and a copy of two give 4, whatever follows.
    cases.push_back({"bytes after the end are ignored",
                     Join(LiteralsThenCopy(1, "hi", 2, 2, true), Repeat(0xFF, 1000)), 64, 4,
                     Bytes("hihi")});
    // Given as plain bytes and not through BlastStreamWriter, so that a mistake shared by the
    // writer and the decoders would show.
    cases.push_back({"known stream",
                     {0x00, 0x04, 0x82, 0x24, 0x25, 0x8F, 0x80, 0x7F},
                     64,
                     13,
                     Bytes("AIAIAIAIAIAIA")});
    {
        // The input ends inside a literal while the output is full: the missing bits come first.
        BlastStreamWriter w(0, 6);
        w.Literal('a');
        // A 0 bit announces a literal, but only three of its eight bits are put. The output is
        // already full, so both -1 and -5 could apply, and the case fixes that the missing input
        // is what gets reported.
        w.Bits().PutBit(0);
        w.Bits().Put(0x3, 3);
        cases.push_back(
            {"input ends inside a literal at full output", w.Bytes(), 1, -1, Bytes("a")});
    }
    {
        // A copy that would be -4 but whose distance bits are cut off.
        BlastStreamWriter w(1, 6);
        // A 1 bit announces a copy. Its length code follows but no distance, so the decoder must
        // report the short input before it can judge the distance.
        w.Bits().PutBit(1);
        w.Bits().PutCode(GetBlastCodes().length[0]);
        cases.push_back({"input ends before a bad distance", w.Bytes(), 64, -1, {}});
    }
    return cases;
}

TEST(VHBlastExplode, EdgeCases)
{
    for (const EdgeCase& c : EdgeCases()) {
        SCOPED_TRACE(c.name);
        const Decoded d = Explode(c.input, c.capacity);
        EXPECT_EQ(d.result, c.result);
        std::vector<uint8_t> expected = c.written;
        // The untouched part is checked as well. For "copy one past the room" that is the four
        // literals followed by five sentinels, 9 bytes for capacity 8.
        expected.resize(c.capacity + 1, kSentinel);
        EXPECT_EQ(d.output, expected);
        // The plain decoder agrees on every case.
        const Decoded r = ReferenceDecode(c.input.data(), c.input.size(), c.capacity);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.output, expected);
    }
}

struct Sample
{
    const char* name;
    std::vector<uint8_t> data;
};

// The fixed seeds give the same data on every run. The last sample is three parts of size / 3, so
// 40000 yields only 39999 bytes; callers must use data.size() and not the size they asked for.
std::vector<Sample> Samples(size_t size)
{
    return {{"text", MakeWordText(size, 1)},
            {"binary", MakeLowEntropyBinary(size, 2)},
            {"random", MakeRandomBytes(size, 3)},
            {"runs",
             Join(Join(Repeat('z', size / 3), MakeWordText(size / 3, 4)), Repeat(0, size / 3))}};
}

TEST(VHBlastExplode, RoundTripsEveryModeAndDictionary)
{
    for (const Sample& s : Samples(40000)) {
        for (int mode = 0; mode <= 1; ++mode) {
            for (int dict = 4; dict <= 6; ++dict) {
                SCOPED_TRACE(std::string(s.name) + " mode " + std::to_string(mode) + " dict " +
                             std::to_string(dict));
                const std::vector<uint8_t> packed = BlastImplode(s.data, mode, dict);
                std::vector<uint8_t> out(s.data.size());
                // The output has exactly the room needed, so a decoder that wants slack at the end
                // fails here.
                ASSERT_EQ(vhblast_explode(packed.data(), packed.size(), out.data(), out.size()),
                          static_cast<int64_t>(s.data.size()));
                EXPECT_EQ(out, s.data);
                // One byte short of room: the same failure and bytes as the plain decoder.
                const Decoded shortOut = Explode(packed, s.data.size() - 1);
                const Decoded shortRef =
                    ReferenceDecode(packed.data(), packed.size(), s.data.size() - 1);
                EXPECT_EQ(shortOut.result, -5);
                EXPECT_EQ(shortOut.result, shortRef.result);
                EXPECT_EQ(shortOut.output, shortRef.output);
            }
        }
    }
}

TEST(VHBlastExplode, EveryTruncationFailsWithoutReadingPastTheInput)
{
    for (const Sample& s : Samples(600)) {
        for (int variant = 0; variant < 6; ++variant) {
            // Six variants cover both modes with the three dictionaries: variant 0 is mode 0 with
            // dictionary 4, variant 5 is mode 1 with dictionary 6.
            const int mode = variant % 2;
            const int dict = 4 + variant / 2;
            SCOPED_TRACE(std::string(s.name) + " mode " + std::to_string(mode) + " dict " +
                         std::to_string(dict));
            const std::vector<uint8_t> packed = BlastImplode(s.data, mode, dict);
            const size_t capacity = s.data.size();
            // The uncut stream must decode first; otherwise failures of its prefixes would prove
            // nothing.
            const Decoded whole = GuardedExplode(packed.data(), packed.size(), capacity);
            ASSERT_EQ(whole.result, static_cast<int64_t>(capacity));
            // Compared over the data's length only, as the output carries one sentinel more.
            ASSERT_TRUE(std::equal(s.data.begin(), s.data.end(), whole.output.begin()));
            for (size_t n = 0; n < packed.size(); ++n) {
                // Only n bytes are placed before the guard page, so reading a single byte past the
                // cut faults. The capacity fits the whole output, so no prefix can run out of room
                // and -1 is the only right answer.
                const Decoded cut = GuardedExplode(packed.data(), n, capacity);
                const Decoded ref = ReferenceDecode(packed.data(), n, capacity);
                ASSERT_EQ(cut.result, -1) << "length " << n;
                ASSERT_EQ(cut.output, ref.output) << "length " << n;
            }
        }
    }
}

TEST(VHBlastExplode, MatchesPlainDecoderOnDamagedAndRandomStreams)
{
    // A fixed seed, so that an iteration number from a failure leads to the same stream when the
    // same build runs again.
    std::mt19937 rng(12345);
    std::vector<std::vector<uint8_t>> valid;
    for (const Sample& s : Samples(3000))
        for (int mode = 0; mode <= 1; ++mode)
            for (int dict = 4; dict <= 6; ++dict)
                valid.push_back(BlastImplode(s.data, mode, dict));
    std::set<int64_t> seen;
    for (int iteration = 0; iteration < 6000; ++iteration) {
        std::vector<uint8_t> in;
        const unsigned kind = iteration % 3;
        if (kind == 0) {
            // Random bytes behind a valid header.
            in = MakeRandomBytes(2 + rng() % 300, rng());
            // The header is made valid, since random bytes would mostly be refused there and never
            // reach the decoding loop.
            in[0] = static_cast<uint8_t>(rng() % 2);
            in[1] = static_cast<uint8_t>(4 + rng() % 3);
        } else {
            // A valid stream with a few flipped bits, sometimes cut short.
            in = valid[rng() % valid.size()];
            const int flips = 1 + static_cast<int>(rng() % 4);
            for (int f = 0; f < flips; ++f) {
                // Bits are counted from 16 to leave the two header bytes alone. A stream of 10
                // bytes allows bits 16 to 79, the last being bit 7 of byte 9.
                const size_t bit = 16 + rng() % ((in.size() - 2) * 8);
                in[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
            }
            if (kind == 2)
                in.resize(2 + rng() % (in.size() - 2));
        }
        // A quarter of the runs get fewer than 64 bytes of room, which provokes the full-output
        // failure. The rest go up to 3999, on both sides of the 3000 bytes the valid streams stand
        // for.
        const size_t capacity = rng() % 4 == 0 ? rng() % 64 : rng() % 4000;
        const Decoded got = GuardedExplode(in.data(), in.size(), capacity);
        const Decoded want = ReferenceDecode(in.data(), in.size(), capacity);
        ASSERT_EQ(got.result, want.result) << "iteration " << iteration;
        ASSERT_EQ(got.output, want.output) << "iteration " << iteration;
        // Successes return differing byte counts and are folded into 0. Neither -2 nor -3 can
        // appear, because the headers stay valid.
        seen.insert(want.result < 0 ? want.result : 0);
    }
    // The inputs reached every failure that input can produce, and success.
    EXPECT_TRUE(seen.count(-1) && seen.count(-4) && seen.count(-5) && seen.count(0));
}

// Loads a private copy of the library, so that its tables are unbuilt whatever ran before in
// this process, and makes many threads call it for the first time at once.
TEST(VHBlastExplode, ConcurrentFirstCallsDecodeCorrectly)
{
    const std::vector<uint8_t> text = MakeWordText(20000, 9);
    const std::vector<uint8_t> packed = BlastImplode(text, 1, 6);
    // An array and not a pointer to a literal, because mkdtemp writes the final name into it.
    char dirTemplate[] = "/tmp/vhblast-XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    const std::filesystem::path dir(dirTemplate);
    constexpr int kRounds = 8;
    constexpr int kThreads = 16;
    for (int round = 0; round < kRounds; ++round) {
        // A new file for each round: dlopen on a file that is already loaded returns the loaded
        // library, with its tables already built.
        const std::filesystem::path copy = dir / ("libvhblast-" + std::to_string(round) + ".so");
        std::filesystem::copy_file(VHBLAST_LIBRARY_PATH, copy);
        void* const lib = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib, nullptr) << dlerror();
        using ExplodeFn = int64_t (*)(const void*, size_t, void*, size_t);
        const auto fn = reinterpret_cast<ExplodeFn>(dlsym(lib, "vhblast_explode"));
        ASSERT_NE(fn, nullptr);
        // Makes sure the function comes from the private copy and not from the library this
        // program is linked with, whose tables earlier tests may have built.
        ASSERT_NE(reinterpret_cast<void*>(fn), reinterpret_cast<void*>(&vhblast_explode));
        // Holds the threads until all have arrived, so that their first calls overlap. Its count
        // must equal the number of threads started, or they would wait forever.
        std::barrier start(kThreads);
        // Outputs and results get their full size before the first thread starts, so no element
        // moves while threads write, and each thread writes only to its own.
        std::vector<std::vector<uint8_t>> outputs(kThreads, std::vector<uint8_t>(text.size()));
        std::vector<int64_t> results(kThreads, 0);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // The thread number is captured by value because the loop goes on changing it.
            // Everything else is captured by reference and outlives the threads, which are joined
            // within the round.
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                results[t] = fn(packed.data(), packed.size(), outputs[t].data(), outputs[t].size());
            });
        }
        for (std::thread& th : threads)
            th.join();
        for (int t = 0; t < kThreads; ++t) {
            EXPECT_EQ(results[t], static_cast<int64_t>(text.size())) << "round " << round;
            EXPECT_TRUE(outputs[t] == text) << "round " << round << " thread " << t;
        }
        // Only after the joins: a thread still inside the function would lose the code it is
        // running.
        dlclose(lib);
    }
    std::filesystem::remove_all(dir);
}

// Runs a shell command and returns its output lines without their line ends. The list is empty if
// the pipe cannot be opened. A line longer than the buffer, 511 characters, arrives as more than
// one entry.
std::vector<std::string> CommandLines(const std::string& command)
{
    std::vector<std::string> lines;
    FILE* const pipe = popen(command.c_str(), "r");
    if (!pipe)
        return lines;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        lines.push_back(line);
    }
    pclose(pipe);
    return lines;
}

#ifdef __linux__
TEST(VHBlastExplode, ExportsOnlyTheExplodeFunction)
{
    const std::string lib = VHBLAST_LIBRARY_PATH;
    std::vector<std::string> names;
    for (const std::string& line : CommandLines("nm -D --defined-only '" + lib + "'")) {
        // The symbol's name is the last word of an nm line. Without a space rfind gives npos, and
        // npos + 1 wraps to 0, which takes the whole line.
        const size_t space = line.rfind(' ');
        if (!line.empty())
            names.push_back(line.substr(space + 1));
    }
    // The whole list is compared, so an additional exported symbol fails the test just as a
    // missing one does.
    EXPECT_EQ(names, std::vector<std::string>{"vhblast_explode"});
}

TEST(VHBlastExplode, NeedsOnlyTheCLibrary)
{
    const std::string lib = VHBLAST_LIBRARY_PATH;
    std::vector<std::string> needed;
    for (const std::string& line : CommandLines("readelf -d '" + lib + "'")) {
        const size_t open = line.find("(NEEDED)");
        if (open == std::string::npos)
            continue;
        const size_t l = line.find('['), r = line.find(']');
        // Takes the text between the brackets: "[libc.so.6]" gives "libc.so.6".
        needed.push_back(line.substr(l + 1, r - l - 1));
    }
    EXPECT_EQ(needed, std::vector<std::string>{"libc.so.6"});
    // readelf shows only the direct dependencies. ldd follows them further and would also show a
    // C++ runtime pulled in through another library.
    for (const std::string& line : CommandLines("ldd '" + lib + "'"))
        EXPECT_EQ(line.find("libstdc++"), std::string::npos) << line;
}
#endif

} // namespace
