/*
 * Exercises ConfigParser on its own: splitting text into lines and tokens, evaluating integer
 * expressions, decoding strings, and following defines and includes. The tests open a text or a
 * file, call NextLine to move to the next line that has content, and then take its tokens with
 * Next, ReadInt or ReadString. NextLine returns false both at the end and on an error, so GetError
 * or HasError has to tell the two apart. Include tests take their files from MemoryFiles instead
 * of the disk.
 */
#include "ConfigParser.h"

#include <gtest/gtest.h>

#include <string>

#include "MemoryFiles.h"

using QORAPI::ConfigParser;
using QORAPI::ConfigTokenKind;

namespace {

// Reads the one value expression of a line "VALUE <expr>".
bool Evaluate(const std::string& expr, int& value, std::string& error)
{
    ConfigParser p;
    p.AddDefine("WIDTH", 640);
    p.OpenText("expr.cfg", "#define HALF WIDTH / 2\nVALUE " + expr + "\n");
    // Some defects, such as a bad string or an unexpected byte, already show while the line is
    // split into tokens, so the message is fetched here too.
    if (!p.NextLine()) {
        error = p.GetError();
        return false;
    }
    p.Next();
    // ReadInt stops after one complete expression, so "1 2" fails only in EndOfString. The &&
    // skips that second check once ReadInt has failed.
    const bool ok = p.ReadInt(value) && p.EndOfString();
    error = p.GetError();
    return ok;
}

struct ExprCase
{
    const char* mExpr;
    int mValue;
};

TEST(ConfigParser, EvaluatesIntegerExpressionsWithDefines)
{
    // Division cuts toward zero, so -7 / 2 is -3, and the remainder keeps the sign of the left
    // side, so -7 % 3 is -1. 0xFFFFFFFF is taken as a 32-bit pattern and stored as -1. ^ is
    // exclusive or: 101 ^ 001 in binary is 100, which is 4. Names match without case, as "width"
    // shows.
    const ExprCase cases[] = {
        {"1 + 2 * 3", 7},    {"(1 + 2) * 3", 9}, {"0x10 | 1", 17}, {"~0 & 0xFF", 255},
        {"-7 / 2", -3},      {"-7 % 3", -1},     {"1 << 4", 16},   {"256 >> 4", 16},
        {"WIDTH - 40", 600}, {"HALF", 320},      {"width", 640},   {"#FF8000", 0xFF8000},
        {"0xFFFFFFFF", -1},  {"5 ^ 1", 4},       {"--3", 3},
    };
    for (const ExprCase& c : cases) {
        int v = 0;
        std::string error;
        ASSERT_TRUE(Evaluate(c.mExpr, v, error)) << c.mExpr << ": " << error;
        EXPECT_EQ(v, c.mValue) << c.mExpr;
    }
}

struct ErrorCase
{
    const char* mExpr;
    const char* mError;
};

TEST(ConfigParser, BadExpressionsNameFileAndLine)
{
    // Sums are not wrapped to 32 bits: 0xFFFFFFFF + 1 must fail rather than give 0. ~1 * ~3 pins
    // the same rule for the complement: with signed operands it would be -2 * -4 = 8, but the
    // unsigned patterns 4294967294 * 4294967292 overflow. A shift count of 32 is refused, as it
    // reaches the width of the value.
    const ErrorCase cases[] = {
        {"1 / 0", "expr.cfg:2: Division by zero in expression"},
        {"5 % (3 - 3)", "expr.cfg:2: Division by zero in expression"},
        {"0xFFFFFFFF + 1", "expr.cfg:2: Integer overflow in expression"},
        {"65536 * 65536", "expr.cfg:2: Integer overflow in expression"},
        {"~1 * ~3", "expr.cfg:2: Integer overflow in expression"},
        {"0xFFFFFFFF << 31", "expr.cfg:2: Integer overflow in expression"},
        {"99999999999", "expr.cfg:2: Number out of range: 99999999999"},
        {"1 << 32", "expr.cfg:2: Shift count out of range"},
        {"NOSUCH + 1", "expr.cfg:2: Unknown name in expression: NOSUCH"},
        {"(1 + 2", "expr.cfg:2: Missing ')' in expression"},
        {"1 +", "expr.cfg:2: Missing number"},
        {"0x", "expr.cfg:2: Bad hexadecimal number: 0x"},
        {"1 2", "expr.cfg:2: Unexpected text at the end of the line: 2"},
        {"\"text\"", "expr.cfg:2: Expected a number, found: text"},
        {"1 @ 2", "expr.cfg:2: Unexpected character '@'"},
    };
    for (const ErrorCase& c : cases) {
        int v = 0;
        std::string error;
        EXPECT_FALSE(Evaluate(c.mExpr, v, error)) << c.mExpr;
        EXPECT_EQ(error, c.mError) << c.mExpr;
    }
}

TEST(ConfigParser, DeepExpressionIsRefusedNotRecursedWithoutEnd)
{
    int v = 0;
    std::string error;
    // The whole line has 6 + 4001 = 4007 bytes, below the line limit of 4096, so the length check
    // is not what refuses it. Only the position is compared, not the wording.
    EXPECT_FALSE(Evaluate(std::string(2000, '(') + "1" + std::string(2000, ')'), v, error));
    EXPECT_NE(error.find("expr.cfg:2:"), std::string::npos) << error;
}

struct StringCase
{
    const char* mText;
    const char* mDecoded;
};

TEST(ConfigParser, QuotedStringsDecodeEscapesToUtf8)
{
    const StringCase cases[] = {
        {R"("plain")", "plain"},
        {R"("a\"b")", "a\"b"},
        {R"("tab\there\n")", "tab\there\n"},
        {R"("back\\slash")", "back\\slash"},
        {R"("\x41\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC"},
        {"\"caf\xC3\xA9 // not a comment\"", "caf\xC3\xA9 // not a comment"},
    };
    for (const StringCase& c : cases) {
        ConfigParser p;
        // The comment appended behind each string must not count as leftover text for EndOfString.
        p.OpenText("s.cfg", std::string("TEXT ") + c.mText + " // a comment\n");
        ASSERT_TRUE(p.NextLine()) << p.GetError();
        p.Next();
        std::string s;
        ASSERT_TRUE(p.ReadString(s)) << c.mText << ": " << p.GetError();
        EXPECT_EQ(s, c.mDecoded);
        EXPECT_TRUE(p.EndOfString()) << c.mText;
    }
}

TEST(ConfigParser, BadStringsAndLinesNameFileAndLine)
{
    // Reused for two texts with different limits; the second message shows that opening a new text
    // replaces the earlier error.
    ConfigParser big;
    const ErrorCase cases[] = {
        {"TEXT \"open", "s.cfg:3: String not closed"},
        {"TEXT \"bad\\q\"", "s.cfg:3: Unknown escape \\q in string"},
        {"TEXT \"\\u00\"", "s.cfg:3: Bad \\u escape in string"},
        {"TEXT \"\\x00\"", "s.cfg:3: Bad \\x escape in string"},
        {"#pragma once", "s.cfg:3: Unknown directive: #pragma"},
        {"#define", "s.cfg:3: Missing name"},
        {"/* never closed", "s.cfg:3: Comment not closed at the end of the file"},
        {"TEXT \"a\" \x02", "s.cfg:3: Unexpected byte 2"},
        {"TEXT \"\x01\"", "s.cfg:3: Control character in string (write it as an escape)"},
    };
    for (const ErrorCase& c : cases) {
        ConfigParser p;
        p.OpenText("s.cfg", std::string("// one\n/* two */\n") + c.mExpr + "\n");
        // No token is read here, so these errors must come from NextLine itself.
        while (p.NextLine()) {
        }
        EXPECT_EQ(p.GetError(), c.mError) << c.mExpr;
    }
    big.OpenText("s.cfg", "TEXT \"" + std::string(5000, 'x') + "\"\n");
    EXPECT_FALSE(big.NextLine());
    EXPECT_EQ(big.GetError(), "s.cfg:1: Line longer than 4096 bytes");
    // With the line limit raised to 10000, the 5007-byte line passes and the separate limit on a
    // string becomes visible.
    big.GetLimits().mMaxLineLength = 10000;
    big.OpenText("s.cfg", "TEXT \"" + std::string(5000, 'x') + "\"\n");
    EXPECT_FALSE(big.NextLine());
    EXPECT_EQ(big.GetError(), "s.cfg:1: String longer than 4096 bytes");
}

TEST(ConfigParser, CommentsAndBlankLinesAreSkippedAndLinesCounted)
{
    ConfigParser p;
    p.OpenText("c.cfg", "\r\n// only a comment\r\n  /* a\n block */ KEY 1 /* x */ , 2\n\n");
    ASSERT_TRUE(p.NextLine());
    EXPECT_EQ(p.GetLine(), 4);
    EXPECT_EQ(p.Next().mText, "KEY");
    int a = 0;
    int b = 0;
    EXPECT_TRUE(p.ReadInt(a) && p.EnsureComma() && p.ReadInt(b) && p.EndOfString());
    EXPECT_EQ(a * 10 + b, 12);
    EXPECT_FALSE(p.NextLine());
    EXPECT_FALSE(p.HasError());
}

TEST(ConfigParser, SystemColourNamesThatStartWithADigitAreNames)
{
    ConfigParser p;
    p.OpenText("n.cfg", "COLOR 3DDarkShadow 42\n");
    ASSERT_TRUE(p.NextLine());
    p.Next();
    // Peek leaves the token in place, so the next call still returns the whole name instead of a
    // number 3 followed by a name.
    EXPECT_EQ(p.Peek().mKind, ConfigTokenKind::kName);
    EXPECT_EQ(p.Next().mText, "3DDarkShadow");
    EXPECT_EQ(p.Next().mKind, ConfigTokenKind::kNumber);
}

TEST(ConfigParser, IncludesAreRelativeToTheIncludingFile)
{
    MemoryFiles files;
    files.mFiles["root/main.cfg"] = "A 1\n#include \"parts/first.cfg\"\nA 4\n";
    files.mFiles["root/parts/first.cfg"] = "A 2\n#include \"../second.cfg\"\n";
    // The name "../second.cfg" is resolved from root/parts and so leads to root/second.cfg; going
    // up is accepted as long as the path stays inside the top file's folder.
    files.mFiles["root/second.cfg"] = "#define FROM_SECOND 3\nA FROM_SECOND\n";
    ConfigParser p;
    files.Install(p);
    ASSERT_TRUE(p.OpenFile("root/main.cfg"));
    std::string seen;
    while (p.NextLine()) {
        p.Next();
        int v = 0;
        ASSERT_TRUE(p.ReadInt(v)) << p.GetError();
        seen += std::to_string(v) + "@" + p.GetFile() + ":" + std::to_string(p.GetLine()) + " ";
    }
    EXPECT_FALSE(p.HasError()) << p.GetError();
    EXPECT_EQ(seen, "1@root/main.cfg:1 2@root/parts/first.cfg:1 3@root/second.cfg:2 "
                    "4@root/main.cfg:3 ");
}

TEST(ConfigParser, ResolverChoosesTheFileOpenedForTopAndIncludes)
{
    MemoryFiles files;
    files.mFiles["mod/main.cfg"] = "#include \"inc.cfg\"\n";
    files.mFiles["root/inc.cfg"] = "A 7\n";
    ConfigParser p;
    files.Install(p);
    // Only the file that is opened changes, not the name the parser works with: the include inside
    // mod/main.cfg is still looked up beside root/main.cfg, giving root/inc.cfg.
    p.SetPathResolver([](const std::string& path) {
        return path == "root/main.cfg" ? std::string("mod/main.cfg") : path;
    });
    ASSERT_TRUE(p.OpenFile("root/main.cfg"));
    ASSERT_TRUE(p.NextLine()) << p.GetError();
    EXPECT_EQ(p.GetFile(), "root/inc.cfg");
    EXPECT_EQ(files.mOpened, (std::vector<std::string>{"mod/main.cfg", "root/inc.cfg"}));
}

TEST(ConfigParser, BadIncludesEndTheReadWithFileAndLine)
{
    MemoryFiles files;
    files.mFiles["r/a.cfg"] = "A 1\n#include \"b.cfg\"\n";
    files.mFiles["r/b.cfg"] = "\n#include \"A.CFG\"\n";
    files.mFiles["r/up.cfg"] = "#include \"sub/../../x.cfg\"\n";
    files.mFiles["r/abs.cfg"] = "#include \"/etc/passwd\"\n";
    files.mFiles["r/drive.cfg"] = "#include \"C:\\\\x.cfg\"\n";
    files.mFiles["r/missing.cfg"] = "\n\n#include \"none.cfg\"\n";
    files.mFiles["r/self.cfg"] = "#include \"./self.cfg\"\n";
    // A.CFG closes the cycle, so names are compared without case, and "./self.cfg" counts as
    // self.cfg. "sub/../../x.cfg" enters one folder but climbs two, ending above r. The drive path
    // is escaped once for C++ and once for the config text. A top file that cannot be opened has
    // no line to report.
    const ErrorCase cases[] = {
        {"r/a.cfg", "r/b.cfg:2: Include cycle: a.cfg -> b.cfg -> A.CFG"},
        {"r/up.cfg", "r/up.cfg:1: File name leaves the layout's folder: sub/../../x.cfg"},
        {"r/abs.cfg", "r/abs.cfg:1: File name leaves the layout's folder: /etc/passwd"},
        {"r/drive.cfg", "r/drive.cfg:1: File name leaves the layout's folder: C:\\x.cfg"},
        {"r/missing.cfg", "r/missing.cfg:3: Cannot open included file: none.cfg"},
        {"r/self.cfg", "r/self.cfg:1: Include cycle: self.cfg -> self.cfg"},
        {"r/nofile.cfg", "r/nofile.cfg: Cannot open file: r/nofile.cfg"},
    };
    for (const ErrorCase& c : cases) {
        ConfigParser p;
        files.Install(p);
        if (p.OpenFile(c.mExpr)) {
            while (p.NextLine()) {
            }
        }
        EXPECT_EQ(p.GetError(), c.mError) << c.mExpr;
    }
}

TEST(ConfigParser, IncludeDepthIsLimited)
{
    MemoryFiles files;
    for (int i = 0; i < 40; ++i) {
        files.mFiles["d/" + std::to_string(i) + ".cfg"] =
            "#include \"" + std::to_string(i + 1) + ".cfg\"\n";
    }
    ConfigParser p;
    files.Install(p);
    ASSERT_TRUE(p.OpenFile("d/0.cfg"));
    // Each file holds nothing but the next include, so a single NextLine walks the whole chain.
    // 0.cfg to 16.cfg use up the 16 levels, and the include of 17.cfg is refused at the place
    // where it is written.
    EXPECT_FALSE(p.NextLine());
    EXPECT_EQ(p.GetError(), "d/16.cfg:1: Includes nested deeper than 16: 17.cfg");
}

} // namespace
