// The CSV and YAML readers: what they accept, the tree it becomes, and every refusal's message.
#include "VHDataText.h"
#include "VHDbTestPacker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

namespace {

using namespace VHDbTest;

// Pins down which CSV and YAML texts VHDataText::Compile accepts, what they turn into and the
// message for each one it refuses. The readers are reached through Compile alone. An accepted text
// is therefore judged by the image it yields, read back with TextAt and Read32, and a refused one
// by the string CompileError returns, which is "(compiled)" if the text went through after all.
// Larger sets of refusals are kept as lists of ErrorCase and run in a loop.
std::string CompileError(const char* table, const std::string& text)
{
    std::vector<uint8_t> image;
    std::string error;
    if (VHDataText::Compile(table, text.data(), text.size(), image, error)) {
        return "(compiled)";
    }
    return error;
}

// A failed compile marks the test as failed but does not end it. Compile leaves the image alone on
// failure, so an empty vector comes back; several callers assert the size before they read the
// count.
std::vector<uint8_t> CompileOk(const char* table, const std::string& text)
{
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(VHDataText::Compile(table, text.data(), text.size(), image, error)) << error;
    return image;
}

// The text field at `offset` of record `row` of a kind-0 table image, up to its first NUL.
std::string TextAt(const std::vector<uint8_t>& image, size_t recordSize, size_t row, size_t offset)
{
    // The count takes the first 4 bytes. In dbbuttons, with 224-byte records, the field at 100 of
    // row 1 starts at 4 + 224 + 100 = 328.
    const size_t at = 4 + row * recordSize + offset;
    // An image that is too short gives a word that matches no expected text, so the test fails
    // instead of reading past the end.
    if (at >= image.size()) {
        return "(outside)";
    }
    return std::string(reinterpret_cast<const char*>(image.data() + at));
}

// The text and the message own their characters because some cases are joined from pieces at run
// time, such as the one with the long label.
struct ErrorCase
{
    const char* table;
    std::string text;
    std::string message;
};

// The messages count in different ways. "line" is a line of the text and "CSV row" a data row,
// both from 1. "item" is a record in the order given and "row" an index in the table, both from 0.
// A record at item 1 can thus be row 4.
TEST(VHDataTextGrammarTest, RefusalsNameTheirCause)
{
    // One byte more than the label field takes beside its NUL.
    const std::string longLabel(100, 'a');
    // Blank lines do not count as CSV rows and a quoted cell may span lines, so in the text ending
    // in d,2,3 that record is row 3 although it stands on the sixth line. A tab does not end a
    // directive's name, and a blank before '#' turns the line into a header. Of the two unknown
    // directives alpha is named, though zeta comes first. The name a file gives for itself must
    // match in case, unlike the table name passed to Compile: dbObjects is refused for dbobjects.
    const ErrorCase cases[] = {
        // CSV structure and preamble.
        {"dbbuttons", "# only a comment\n\n  \t\n", "CSV: no header row"},
        {"dbbuttons", "", "CSV: no header row"},
        {"dbbuttons", "#rows\t5\nlabel\n", "dbbuttons: unknown directive rows\t5"},
        {"dbbuttons", "#rows 1\n#rows 2\nlabel\n", "line 2: directive #rows twice"},
        {"dbbuttons", "#zeta 1\n#alpha 2\nlabel\n", "dbbuttons: unknown directive alpha"},
        {"dbbuttons", " #x\n", "dbbuttons: unknown column  #x"},
        {"dbbuttons", "label\n\"\"x\n", "CSV: text after a closing quote"},
        {"dbbuttons", "label\n\"abc\n", "CSV: unterminated quoted field"},
        {"dbbuttons", "label,label\n", "CSV: duplicate column names"},
        {"dbbuttons", "label,mID\nok\n", "CSV row 1: 1 cells, the header has 2"},
        {"dbbuttons", "label,mID\na,1\n\n\"b\nc\",2\nd,2,3\n",
         "CSV row 3: 3 cells, the header has 2"},
        {"dbbuttons", "label,nope\n", "dbbuttons: unknown column nope"},
        {"dbbuttons", "mID[0]\n", "dbbuttons: unknown column mID[0]"},
        {"dbworld", "label\n", "dbworld: unknown column label"},
        {"dbbuttons", "#vhdata dbmusic\nlabel\n", "dbbuttons: the file says it is 'dbmusic'"},
        {"dbbuttons", "#vhdata\nlabel\n", "dbbuttons: the file says it is ''"},
        {"dbbuttons", "#format 3\nlabel\n", "dbbuttons: format 3, this loader reads format 2"},
        {"dbbuttons", "#rows null\nlabel\n", "dbbuttons: rows: 'null' is not an integer"},
        {"dbbuttons", "#rows -1\nlabel\n", "dbbuttons: rows: '-1' out of range"},
        // Rows and fields.
        {"dbbuttons", "row,label\n5,a\n5,b\n",
         "dbbuttons item 1: row 5 is not after the previous row (5)"},
        {"dbbuttons", "row,label\nx,a\n", "dbbuttons item 0: row: 'x' is not an integer"},
        {"dbbuttons", "label,mID\nok,2147483648\n",
         "dbbuttons row 0: mID: '2147483648' out of range"},
        {"dbbuttons", "label,mID\nok,99999999999\n",
         "dbbuttons row 0: mID: '99999999999' out of range"},
        {"dbbuttons", "label,mID\nok,0x100000000\n",
         "dbbuttons row 0: mID: '0x100000000' does not fit the field"},
        {"dbbuttons", "label,mID\nok, 12x\n", "dbbuttons row 0: mID: ' 12x' is not an integer"},
        {"dbbuttons", "label\n" + longLabel + "\n",
         "dbbuttons row 0: label: 100 bytes, the field holds 99 (+ NUL)"},
        {"dbbuttons", "label\n\xE4\xB8\x80\n",
         "dbbuttons row 0: label: character U+4E00 has no CP-1252 byte"},
        {"dbbuttons", "label\n\xFF\n", "dbbuttons row 0: label: not UTF-8 text"},
        {"dbbuttons", "label\n\xC3\n", "dbbuttons row 0: label: not UTF-8 text"},
        {"dbbuttons", "label\n\xC3x\n", "dbbuttons row 0: label: not UTF-8 text"},
        {"dbanimals", "mBreeds\nTrue\n", "dbanimals row 0: mBreeds: 'True' is not an integer"},
        {"dbanimals", "mBreeds\nyes\n", "dbanimals row 0: mBreeds: 'yes' is not an integer"},
        {"dbanimals", "mBreeds\n256\n", "dbanimals row 0: mBreeds: '256' out of range"},
        {"dbunitset", "mFamilies[0]\n-1\n", "dbunitset row 0: mFamilies: '-1' out of range"},
        {"dbcalamity", "mUnitSet\n-1\n", "dbcalamity row 0: mUnitSet: '-1' out of range"},
        {"dbworld", "mFloatValue\n1e\n", "dbworld row 0: mFloatValue: '1e' is not a number"},
        {"dbworld", "mFloatValue\n0x\n", "dbworld row 0: mFloatValue: '0x' is not a number"},
        {"dbworld", "mFloatValue\n+infinity\n",
         "dbworld row 0: mFloatValue: '+infinity' is not a number"},
        {"dbworld", "mFloatValue\n1e-50\n",
         "dbworld row 0: mFloatValue: '1e-50' is outside the float range"},
        {"dbworld", "mFloatValue\n1e39\n",
         "dbworld row 0: mFloatValue: '1e39' is outside the float range"},
        {"dbworld", "mFloatValue\n0x1FFFFFFFF\n",
         "dbworld row 0: mFloatValue: '0x1FFFFFFFF': more than 32 bits"},
        {"dbrandommap", "label\n", "dbrandommap: not a db table with a text form"},
        {"dbObjectz", "", "dbObjectz: not a db table with a text form"},
        // YAML lines and structure.
        {"dbobjects", "- - x\n", "line 1: nested \"- -\" sequences are not allowed"},
        {"dbobjects", "records:\n  - - x\n", "line 2: nested \"- -\" sequences are not allowed"},
        {"dbobjects", "records:\n\t- a\n", "line 2: tab in indentation"},
        {"dbobjects", "  \t\n", "line 1: tab in indentation"},
        {"dbobjects", "records:\n  - mName: a\n   mHitPoints: 1\n",
         "line 3: unexpected indentation"},
        {"dbobjects", "  records:\nvhdata: dbobjects\n", "line 2: unexpected indentation"},
        {"dbobjects", "mName:x\n", "line 1: expected \"key: value\""},
        {"dbobjects", "records:\nrecords:\n", "line 2: duplicate key 'records'"},
        {"dbobjects", "records: [a, ]\n", "line 1: trailing comma in a flow sequence"},
        {"dbobjects", "records: [,a]\n", "line 1: empty item in a flow sequence"},
        {"dbobjects", "records: [a\n",
         "line 1: unterminated [ (flow sequences must close on their line)"},
        {"dbobjects", "records: [\n",
         "line 1: unterminated [ (flow sequences must close on their line)"},
        {"dbobjects", "records: [a] b\n", "line 1: text after ]"},
        {"dbobjects", "records: [{a}]\n", "line 1: flow mappings are not allowed"},
        {"dbobjects", "records: [\"a\" b]\n", "line 1: expected , or ] in a flow sequence"},
        {"dbobjects", "vhdata: \"a\\x4\"\n", "line 1: bad \\x escape"},
        {"dbobjects", "vhdata: \"\\u00g9\"\n", "line 1: bad \\u escape"},
        {"dbobjects", "vhdata: \"a\\q\"\n", "line 1: unknown escape \\q"},
        {"dbobjects", "vhdata: \"a\\\n", "line 1: unknown escape \\"},
        {"dbobjects", "vhdata: \"\\U00110000\"\n", "line 1: escape out of range"},
        {"dbobjects", "vhdata: \"abc\n", "line 1: unterminated string"},
        {"dbobjects", "vhdata: 'abc' x\n", "line 1: text after the closing quote"},
        {"dbobjects", "vhdata: &anchor\n",
         "line 1: &anchor: anchors, aliases, tags, block scalars and flow mappings are not "
         "allowed"},
        {"dbobjects", "vhdata: |\n",
         "line 1: |: anchors, aliases, tags, block scalars and flow mappings are not allowed"},
        {"dbobjects", "vhdata: {a: 1}\n",
         "line 1: {a: 1}: anchors, aliases, tags, block scalars and flow mappings are not allowed"},
        {"dbobjects", "vhdata: a: b\n",
         "line 1: a: b: a mapping inside a value (quote the string)"},
        {"dbobjects", "vhdata: ab:\n", "line 1: ab:: a mapping inside a value (quote the string)"},
        {"dbobjects", "vhdata: dbobjects\n---\n", "line 2: only one document per file"},
        {"dbobjects", "...\n", "line 1: only one document per file"},
        // YAML document checks.
        {"dbobjects", "- a\n", "dbobjects: the document is not a mapping"},
        {"dbobjects", "stuff: 1\n", "dbobjects: unknown top-level key stuff"},
        {"dbobjects", "vhdata: dbObjects\n", "dbobjects: the file says it is 'dbObjects'"},
        {"dbobjects", "vhdata:\n", "dbobjects: the file says it is ''"},
        {"dbobjects", "format: 1\n", "dbobjects: format 1, this loader reads format 2"},
        {"dbobjects", "format: [2]\n", "dbobjects: format ?, this loader reads format 2"},
        {"dbobjects", "rows: [1]\n", "dbobjects: rows: not a number"},
        {"dbobjects", "rows: ''\nrecords: 5\n", "dbobjects: must be a list"},
        {"dbobjects", "records:\n- 5\n", "dbobjects item 0: not a mapping"},
        {"dbobjects", "records:\n- a:b\n", "dbobjects item 0: not a mapping"},
        {"dbobjects", "records:\n- row: [1]\n", "dbobjects item 0: row: not a number"},
        {"dbobjects", "records:\n- mName: a\n  bogus: 1\n  mHitPoints: 2\n",
         "dbobjects row 0: unknown key(s) bogus"},
        {"dbobjects",
         "records:\n- {}\n- k1: 1\n  k2: 2\n  k3: 3\n  mName: x\n  k4: 4\n  k5: 5\n  k6: 6\n",
         "dbobjects row 1: unknown key(s) k1, k2, k3, k4, k5"},
        {"dbobjects", "records:\n- mHitPoints: [1]\n",
         "dbobjects row 0: mHitPoints: a list where a number belongs"},
        {"dbobjects", "records:\n- mHitPoints: ''\n",
         "dbobjects row 0: mHitPoints: '' is not an integer"},
        {"dbobjects", "records:\n- mName: [a]\n",
         "dbobjects row 0: mName: a list where a string belongs"},
        {"dbobjects", "records:\n- mAttributes: 5\n",
         "dbobjects row 0: mAttributes must be a list"},
        {"dbobjects", "records:\n- mAttributes: [[5]]\n",
         "dbobjects row 0: mAttributes: a list where a number belongs"},
        {"dbgraphics", "records:\n- mTextureNames: [a, b, c, d, e, f, g, h, i, j, k, l, m, n, o]\n",
         "dbgraphics row 0: mTextureNames has 15 elements, the field has 14"},
        {"dbcivilization", "records:\n- mLevels: [[1, 2, 3]]\n",
         "dbcivilization row 0: mLevels has 3 elements, the field has 2"},
        {"dbcivilization", "records:\n- mLevels: [1]\n",
         "dbcivilization row 0: mLevels must be a list"},
        {"dbevents", "records:\n- effects: 5\n", "dbevents row 0: effects must be a list"},
        {"dbevents", "records:\n- effects: [[1]]\n",
         "dbevents row 0: effects: a list where a number belongs"},
        {"dbevents", "records:\n- effects: [x]\n",
         "dbevents row 0: effects: 'x' is not an integer"},
        {"dbtechtree", "", "dbtechtree: epochs must be a list"},
        {"dbtechtree", "epochs: 3\n", "dbtechtree: epochs must be a list"},
        {"dbtechtree", "epochs:\n- nodes: []\n", "dbtechtree epoch 0: needs an epoch: mapping"},
        {"dbtechtree", "epochs:\n- epoch: 1\n", "dbtechtree epoch 0: needs an epoch: mapping"},
        {"dbtechtree", "epochs:\n- epoch: {}\n  extra: 1\n",
         "dbtechtree epoch 0: unknown key extra"},
        {"dbtechtree", "epochs:\n- epoch: {}\n- epoch: {}\n  slots: x\n",
         "dbtechtree epoch 1: slots: 'x' is not an integer"},
        {"dbtechtree", "epochs:\n- epoch: {}\n  slots: [1]\n",
         "dbtechtree epoch 0: slots: not a number"},
        {"dbtechtree", "epochs:\n- epoch:\n    parents: [-1]\n",
         "dbtechtree epoch 0: parents: '-1' out of range"},
        {"dbtechtree", "epochs:\n- epoch: {}\n  nodes: 4\n", "dbtechtree epoch 0: must be a list"},
        {"dbtechtree", "epochs:\n- epoch: {}\n  nodes:\n  - mID: x\n",
         "dbtechtree epoch 0 row 0: mID: 'x' is not an integer"},
    };
    // The whole message is compared, so rewording one in the readers means changing it here as
    // well. A list of unknown keys stops after five: k6 is left out, and the known mName between
    // them is not listed. A field of the wrong shape is refused too, a list where one value
    // belongs as well as one value where a list belongs. A mismatch does not stop the loop, so one
    // run shows each case that differs.
    for (const ErrorCase& c : cases) {
        EXPECT_EQ(CompileError(c.table, c.text), c.message) << c.table << ": " << c.text;
    }
}

// The CSV reader checks record by record, yet names the failure that a reading of the whole text
// would name first: a record that cannot be split anywhere, then a header naming a column twice, then
// the first record of the wrong width, then any other failure.
TEST(VHDataTextGrammarTest, CsvRefusalsKeepTheirRankAcrossTheText)
{
    // Each text holds a failure that comes early but ranks low, or two of the same rank. In the
    // first, row 0 has a bad integer, yet the broken quote on the last line is named. A record of
    // the wrong width outranks an unknown directive, an unknown column and a wrong table name,
    // even when these stand above it. Of two records of the wrong width the earlier one is named:
    // row 3 with three cells, not row 4 with one.
    const ErrorCase cases[] = {
        {"dbbuttons", "label,mID\nok,x\nok,1\n\"a\"b\n", "CSV: text after a closing quote"},
        {"dbbuttons", "label,mID\nok\nok,1\n\"abc\n", "CSV: unterminated quoted field"},
        {"dbbuttons", "label,label\nok\n\"a\"b\n", "CSV: text after a closing quote"},
        {"dbbuttons", "label,label\nok\n", "CSV: duplicate column names"},
        {"dbbuttons", "#zeta 1\nlabel,mID\nok,1\nok\n", "CSV row 2: 1 cells, the header has 2"},
        {"dbbuttons", "label,nope\nok,1\nok,1,2\n", "CSV row 2: 3 cells, the header has 2"},
        {"dbbuttons", "#vhdata dbother\nlabel\nok,1\n", "CSV row 1: 2 cells, the header has 1"},
        {"dbbuttons", "label,mID\nok,x\nok,1\nok,2,3\nok\n",
         "CSV row 3: 3 cells, the header has 2"},
        {"dbbuttons", "label,mID\nok,x\nok,1\n", "dbbuttons row 0: mID: 'x' is not an integer"},
        {"dbbuttons", "row,mID\n3,1\n2,x\n",
         "dbbuttons item 1: row 2 is not after the previous row (3)"},
        {"dbbuttons", "row,mID\n3,1\n4, 0x1FFFFFFFF\n",
         "dbbuttons row 4: mID: ' 0x1FFFFFFFF' does not fit the field"},
    };
    // The text is printed with a mismatch because many of the cases share a table name.
    for (const ErrorCase& c : cases) {
        EXPECT_EQ(CompileError(c.table, c.text), c.message) << c.table << ": " << c.text;
    }
}

TEST(VHDataTextGrammarTest, CsvDirectivesAndComments)
{
    // Blanks around the value do not matter. A '#' followed by a blank or by another '#' makes a
    // comment, while a name right behind it makes a directive, so the third text has two comments
    // and one directive. Comments and blank lines may stand before the directive and the header.
    for (const char* text :
         {"#rows 5\nlabel\n", "#rows   5  \nlabel\n", "# comment\n## also\n#rows 5\n\nlabel\n"}) {
        const std::vector<uint8_t> image = CompileOk("dbbuttons", text);
        // Read32 needs four bytes, so a failed compile must end the test here.
        ASSERT_GE(image.size(), 4u) << text;
        EXPECT_EQ(Read32(image, 0), 5u) << text;
    }
    // A rows directive without a value, and a format and name that match.
    EXPECT_EQ(CompileOk("dbbuttons", "#rows\n#format 2\n#vhdata dbbuttons\nlabel\n").size(), 4u);
}

TEST(VHDataTextGrammarTest, CsvQuotingAndLineEnds)
{
    // Inside quotes a doubled quote stands for one, and commas and line breaks are data. The text
    // is therefore one header and one record, although it covers three lines.
    const std::vector<uint8_t> lf =
        CompileOk("dbbuttons", "label,mFileName\n\"He said \"\"hi\"\"\",\"a,b\nc\"\n");
    EXPECT_EQ(TextAt(lf, 224, 0, 0), "He said \"hi\"");
    EXPECT_EQ(TextAt(lf, 224, 0, 100), "a,b\nc");
    // The carriage return before a line feed belongs to the line end. Were it kept, the last cell
    // of each line would carry it, and the header would name an unknown column.
    EXPECT_EQ(CompileOk("dbbuttons", "label,mID\r\nok,5\r\n"),
              CompileOk("dbbuttons", "label,mID\nok,5\n"));
    // A carriage return may also follow a closing quote, where other text is refused. The second
    // text shows that the last record needs no line end.
    EXPECT_EQ(CompileOk("dbbuttons", "label,mID\r\n\"ok\",5\r\n"),
              CompileOk("dbbuttons", "label,mID\nok,5"));
    // A carriage return without a line feed does not end a line and stays in the cell.
    const std::vector<uint8_t> cr = CompileOk("dbbuttons", "label\na\rb\n");
    EXPECT_EQ(TextAt(cr, 224, 0, 0), "a\rb");
    // Cells are text as they stand: blanks kept, "~" and "null" are not missing.
    const std::vector<uint8_t> raw = CompileOk("dbbuttons", "label,mFileName\n a ,~\nnull,\n");
    // The second record ends in an empty cell and still has the two cells the header asks for.
    EXPECT_EQ(Read32(raw, 0), 2u);
    EXPECT_EQ(TextAt(raw, 224, 0, 0), " a ");
    // In CSV "~" is ordinary text, whereas the YAML reader takes it as null.
    EXPECT_EQ(TextAt(raw, 224, 0, 100), "~");
    EXPECT_EQ(TextAt(raw, 224, 1, 0), "null");
    // A line of commas is a row of empty cells; a byte order mark is skipped; '#' after the header is data.
    EXPECT_EQ(Read32(CompileOk("dbbuttons", "\xEF\xBB\xBFlabel,mID\n,\n#x,1\n"), 0), 2u);
    // Blank lines do not count as rows, before or after the header.
    EXPECT_EQ(Read32(CompileOk("dbbuttons", "\n\nlabel\n\na\n\r\nb\n\n"), 0), 2u);
}

TEST(VHDataTextGrammarTest, YamlScalars)
{
    const char* objects = "\xEF\xBB\xBF---\n"
                          "# a comment line\n"
                          "vhdata: dbobjects   # trailing comment\n"
                          "format: 2\n"
                          "records:\n"
                          "- mName: don't\n"
                          "- mName: 'it''s #1'\n"
                          "- mName: \"caf\\u00e9 \\x41\\\"\"\n"
                          "- mName: a:b\n"
                          "- mName: \xE2\x82\xAC\n"
                          "- mName: \"\"\n"
                          "- mName: ~\n"
                          "  mHitPoints: null\n"
                          "- mName: abc#def\n"
                          "- \"mName\": quoted key\n";
    const std::vector<uint8_t> image = CompileOk("dbobjects", objects);
    // Nine records without a row key take rows 0 to 8, so the checks below follow the order of the
    // text.
    ASSERT_EQ(Read32(image, 0), 9u);
    EXPECT_EQ(TextAt(image, 1948, 0, 0), "don't");
    EXPECT_EQ(TextAt(image, 1948, 1, 0), "it's #1");
    EXPECT_EQ(TextAt(image, 1948, 2, 0), "caf\xE9 A\"");
    EXPECT_EQ(TextAt(image, 1948, 3, 0), "a:b");
    // The text is stored in CP-1252, where the euro sign is the single byte 0x80.
    EXPECT_EQ(TextAt(image, 1948, 4, 0), "\x80");
    EXPECT_EQ(TextAt(image, 1948, 5, 0), "");
    // A null value ends up like the empty string of row 5. The same record gives mHitPoints a
    // null, which is accepted where '' would be refused as a number.
    EXPECT_EQ(TextAt(image, 1948, 6, 0), "");
    EXPECT_EQ(TextAt(image, 1948, 7, 0), "abc#def");
    EXPECT_EQ(TextAt(image, 1948, 8, 0), "quoted key");
}

TEST(VHDataTextGrammarTest, YamlBlocksAndFlowSequences)
{
    // Nested sequences through a lone dash, compact sequences under a key, flow lists with quotes.
    const char* civilization = "records:\n"
                               "  -\n"
                               "    mLevels:\n"
                               "    -\n"
                               "      - 1\n"
                               "      - 2\n"
                               "    - [3, '4']\n"
                               "    - [ 5 ]\n"
                               "    label: x y\n"
                               "  - label: [\"a\"]\n";
    // The blocks are read to the end before the fields are checked, so this message also shows
    // that the first record passed and that the second one became row 1.
    EXPECT_EQ(CompileError("dbcivilization", civilization),
              "dbcivilization row 1: label: a list where a string belongs");
    // Cuts the text just before the second record. The first record's label has no dash in front
    // of it, so the search cannot stop there.
    const std::string firstOnly(civilization,
                                std::strstr(civilization, "  - label") - civilization);
    const std::vector<uint8_t> image = CompileOk("dbcivilization", firstOnly);
    ASSERT_EQ(image.size(), 4u + 416u);
    // mLevels holds pairs of floats from offset 120: [1, 2], then [3, '4'], then [5]. The quoted 4
    // still reads as a number, and the missing second value of the last pair stays 0 at offset
    // 140.
    const std::vector<uint8_t> expected =
        Record(416, {Txt(8, "x y"), F32(120, 1.0f), F32(124, 2.0f), F32(128, 3.0f), F32(132, 4.0f),
                     F32(136, 5.0f)});
    EXPECT_EQ(std::vector<uint8_t>(image.begin() + 4, image.end()), expected);
    // An empty file is a table without rows.
    EXPECT_EQ(CompileOk("dbobjects", ""), std::vector<uint8_t>(4, 0));
    // Comments and blank lines alone count as an empty file.
    EXPECT_EQ(CompileOk("dbobjects", "# nothing\n\n"), std::vector<uint8_t>(4, 0));
    // "label" is a legal key of every YAML row.
    EXPECT_EQ(Read32(CompileOk("dbobjects", "records:\n- label: x\n  mName: a\n"), 0), 1u);
}

TEST(VHDataTextGrammarTest, DuplicateKeysInLongMappings)
{
    // Rows of many keys, one after another, with the same key names: no row sees another's keys.
    const char* fields[] = {"mName",        "mFamily",     "mEpoch",      "mUnitType",
                            "mHitPoints",   "mWaterKind",  "mMinRange",   "mRange",
                            "mLineOfSight", "mReloadTime", "mAreaEffect", "mMaxVelocity"};
    std::string text = "records:\n";
    for (int row = 0; row < 3; ++row) {
        for (size_t f = 0; f < std::size(fields); ++f) {
            // The dash opens a new record at the first field, and the other eleven are indented to
            // line up with it. The value 1 is accepted for each of these fields, mName included,
            // where it is text.
            text += std::string(f == 0 ? "- " : "  ") + fields[f] + ": 1\n";
        }
    }
    // If the key names of one row were still known in the next, the second record would be refused
    // for repeating mName.
    EXPECT_EQ(Read32(CompileOk("dbobjects", text), 0), 3u);
    // A repeat after the first few keys, and one at the end of a long mapping.
    EXPECT_EQ(CompileError("dbobjects",
                           text + "- mName: x\n  mFamily: 1\n  mEpoch: 1\n  mUnitType: 1\n"
                                  "  mHitPoints: 1\n  mWaterKind: 1\n  mMinRange: 1\n  mRange: 1\n"
                                  "  mLineOfSight: 1\n  mEpoch: 2\n"),
              "line 47: duplicate key 'mEpoch'");
    EXPECT_EQ(CompileError("dbobjects",
                           text + "- mName: x\n  mFamily: 1\n  mEpoch: 1\n  mUnitType: 1\n"
                                  "  mHitPoints: 1\n  mWaterKind: 1\n  mMinRange: 1\n  mRange: 1\n"
                                  "  mLineOfSight: 1\n  mReloadTime: 1\n  mLineOfSight: 2\n"),
              "line 48: duplicate key 'mLineOfSight'");
}

TEST(VHDataTextGrammarTest, DeepNestingIsRefusedWithALineNumber)
{
    // The depth must be checked while the brackets are being opened. A reader that called itself
    // for each of the 100000 would run out of stack, and one that first looked for the closing
    // bracket would name a different failure.
    const std::string flow = "records: " + std::string(100000, '[');
    EXPECT_EQ(CompileError("dbobjects", flow), "line 1: nested more than 64 levels deep");
    std::string blocks = "records:\n";
    for (int i = 1; i <= 200; ++i) {
        blocks += std::string(static_cast<size_t>(i), ' ') + "-\n";
    }
    EXPECT_EQ(CompileError("dbobjects", blocks), "line 65: nested more than 64 levels deep");
    // Legitimate tables nest a handful of levels.
    std::string nested = "records:\n- mLevels: [[1, 2]]\n";
    // Only acceptance matters here, so the word for a compiled text is the expected result.
    EXPECT_EQ(CompileError("dbcivilization", nested), "(compiled)");
}

} // namespace
