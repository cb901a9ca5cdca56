// Damaged text forms: every mangled variant of a good table either compiles or names a failure; none
// crashes, hangs or reads outside the text (the sanitizers watch).
#include "VHDataText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Feeds randomly damaged copies of known good texts to VHDataText::Compile and demands a message
// for each refusal. Each entry of kGood must first compile as it stands. A Mangler with a fixed
// seed then derives 1500 variants from it, and at least one of them has to fail.
struct GoodText
{
    const char* table;
    const char* text;
};

const GoodText kGood[] = {
    {"dbbuttons", "#rows 3\n# comment\nlabel,mFileName,mID\n\"a,\"\"b\"\"\",x.tga,5\nok,,0x10\n"},
    {"dbterrain", "mTextureName,mName,mFirst[0],mFirst[2],row\ngrass.tga,Grass,1,2,4\n"},
    {"dbcivilization",
     "vhdata: dbcivilization\nrecords:\n  - label: 'Rome # 1'\n    mLevels: [[1, 2], [3]]\n"
     "  -\n    label: \"\\u00e9\"\n"},
    {"dbtechtree",
     "epochs:\n- epoch:\n    label: A\n    parents: [1, 2]\n  slots: 3\n  nodes:\n  - row: 1\n"
     "    mCost3: 5\n"},
    {"dbgraphics", "records:\n- rowName: x\n  mTextureNames: [a, \"b\"]\n  label: y # note\n"},
};

// A small deterministic generator, so that a failure can be replayed.
class Mangler
{
public:
    explicit Mangler(uint32_t seed) : mState(seed) {}

    // Makes one to four edits, each a replaced, erased or inserted piece or a cut. The loop ends
    // early once the text is empty, since no position could be drawn from it.
    std::string Mangle(const std::string& text)
    {
        std::string out = text;
        const int edits = 1 + static_cast<int>(Next() % 4);
        for (int e = 0; e < edits && !out.empty(); ++e) {
            const size_t at = Next() % out.size();
            static const char kBytes[] = "-:#[]{},'\"\\ \t\r\n0x9e.~&|>\xC3\xE2\x80";
            switch (Next() % 4) {
            case 0: out[at] = kBytes[Next() % (sizeof kBytes - 1)]; break;
            case 1: out.erase(at, 1 + Next() % 3); break;
            case 2: out.insert(at, 1, kBytes[Next() % (sizeof kBytes - 1)]); break;
            default: out.resize(at); break;
            }
        }
        return out;
    }

private:
    uint32_t Next()
    {
        // The low bits of such a generator repeat after a few calls, so the lowest eight are
        // dropped.
        mState = mState * 1664525u + 1013904223u;
        return mState >> 8;
    }

    uint32_t mState;
};

TEST(VHDataTextDamageTest, MangledTextsCompileOrFailCleanly)
{
    // One generator serves all tables, so a new entry in kGood changes the variants of those after
    // it.
    Mangler mangler(12345);
    for (const GoodText& good : kGood) {
        std::vector<uint8_t> image;
        std::string error;
        const std::string text = good.text;
        ASSERT_TRUE(VHDataText::Compile(good.table, text.data(), text.size(), image, error))
            << good.table << ": " << error;
        int failures = 0;
        for (int i = 0; i < 1500; ++i) {
            const std::string damaged = mangler.Mangle(text);
            // Without this, an earlier message could hide a failure that names no cause.
            error.clear();
            if (!VHDataText::Compile(good.table, damaged.data(), damaged.size(), image, error)) {
                ++failures;
                EXPECT_FALSE(error.empty()) << damaged;
            }
        }
        EXPECT_GT(failures, 0) << good.table;
    }
}

} // namespace
