/*
 * Builds picture, page and text fixtures in memory, byte by byte, and hands them out as named
 * lists or writes them to a folder. Small writers put together headers and pixel rows from
 * whatever values they are given, without checking that these agree, so one writer yields both
 * well-formed files and files whose header contradicts their data. The decoder, skin and browser
 * lists are each built on first use, kept in a function-local static and shared by reference from
 * then on. Lookup by name and writing to disk both go through these three lists, so a new fixture
 * has only to be appended where its list is built. The pixel functions at the end both feed the
 * pictures and give callers the expected colours.
 */
#include "VHGUIFixtures.h"

#include "VHFixtureBytes.h"

#include "GEJPEGCodec.h"
#include "VHOpenFormatFiles.h"

#include <cstdio>
#include <filesystem>

namespace VHGUIFixtures {
namespace {

using Bytes = std::vector<uint8_t>;

// What varies between the BMP fixtures. The defaults give an uncompressed 2 x 2 picture of 24
// bits, so a case sets only the fields that it is about. Nothing ties the fields together: rows,
// table and sizes may disagree on purpose.
struct BMPForm
{
    int32_t mWidth = 2;
    // Negative for a picture stored top row first.
    int32_t mHeight = 2;
    uint16_t mBits = 24;
    uint32_t mCompression = 0;
    // Written as it stands, even when mTable holds another number of entries; 0 means the full
    // count for the bit depth.
    uint32_t mColorsUsed = 0;
    // The colour table's entries as 0x00RRGGBB.
    std::vector<uint32_t> mTable;
    // The bit-field masks written after a 40-byte header (compression 3).
    std::vector<uint32_t> mMasks;
    // The stored rows, each already padded.
    Bytes mRows;
    // Replaces the file-size field when set.
    bool mSizeGiven = false;
    uint32_t mFileSize = 0;
};

// Writes the 40-byte header, masks, table and rows into a body first, because the 14-byte file
// header in front needs the body's size. For "bmp1.bmp", with two table entries and 8 bytes of
// rows, the pixel offset is 14 + 40 + 8 = 62 and the file size 70.
Bytes BMP(const BMPForm& f)
{
    Bytes body;
    Put32(body, 40);
    Put32(body, static_cast<uint32_t>(f.mWidth));
    // The cast keeps the bits of a negative height: -2 is written as 0xFFFFFFFE, which a reader
    // taking the field as signed sees as -2 again.
    Put32(body, static_cast<uint32_t>(f.mHeight));
    Put16(body, 1);
    Put16(body, f.mBits);
    Put32(body, f.mCompression);
    Put32(body, static_cast<uint32_t>(f.mRows.size()));
    // Horizontal and vertical resolution in pixels per metre, about 72 to the inch.
    Put32(body, 2835);
    Put32(body, 2835);
    Put32(body, f.mColorsUsed);
    Put32(body, 0);
    for (const uint32_t m : f.mMasks)
        Put32(body, m);
    // Little-endian order turns 0x00RRGGBB into the blue, green, red, zero bytes of a BMP table
    // entry: 0x112233 becomes 33 22 11 00.
    for (const uint32_t c : f.mTable)
        Put32(body, c);
    body.insert(body.end(), f.mRows.begin(), f.mRows.end());

    Bytes file;
    file.push_back('B');
    file.push_back('M');
    Put32(file, f.mSizeGiven ? f.mFileSize : static_cast<uint32_t>(14 + body.size()));
    Put32(file, 0);
    // Counts the masks and entries really written, not those the header claims, so the offset
    // points at the first row even when the table is short.
    Put32(file, static_cast<uint32_t>(14 + 40 + 4 * (f.mMasks.size() + f.mTable.size())));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Two rows of 16- or 32-bit little-endian values, bottom row first as stored.
Bytes Words(const std::vector<uint32_t>& bottom, const std::vector<uint32_t>& top, const int size)
{
    Bytes rows;
    // Pointers are listed rather than the vectors themselves, since an initializer list of vectors
    // would copy both.
    for (const std::vector<uint32_t>* row : {&bottom, &top}) {
        size_t n = 0;
        for (const uint32_t v : *row) {
            if (size == 2)
                Put16(rows, v);
            else
                Put32(rows, v);
            n += size;
        }
        // BMP rows end on a multiple of four bytes. n counts this row alone: three 16-bit values
        // make 6 bytes and get two zeros, two values make 4 and get none.
        while (n % 4 != 0) {
            rows.push_back(0);
            ++n;
        }
    }
    return rows;
}

// Writes a 16-byte header and then exactly pixelBytes bytes, whatever the width and height say.
// This lets a caller declare 2 x 2 pixels and supply 15 bytes, or give negative sides with real
// data behind them.
Bytes QRI(const uint8_t alpha, const int32_t width, const int32_t height, const size_t pixelBytes)
{
    Bytes b = {'Q', 'R', 'I'};
    Put32(b, 32);
    b.push_back(alpha);
    Put32(b, static_cast<uint32_t>(width));
    Put32(b, static_cast<uint32_t>(height));
    // Pixel i's bytes are blue i, green 0x40 + i, red 0x80 + i, alpha 0x10 x i.
    for (size_t i = 0; i < pixelBytes / 4; ++i) {
        // The casts keep the low byte, so a long picture repeats its pattern: blue starts again at
        // 0 with pixel 256, alpha with pixel 16.
        b.push_back(static_cast<uint8_t>(i));
        b.push_back(static_cast<uint8_t>(0x40 + i));
        b.push_back(static_cast<uint8_t>(0x80 + i));
        b.push_back(static_cast<uint8_t>(0x10 * i));
    }
    // The bytes left over after the last whole pixel. For 15 bytes, three pixels fill 12 and the
    // remaining three become 0x55.
    for (size_t i = pixelBytes / 4 * 4; i < pixelBytes; ++i)
        b.push_back(0x55);
    return b;
}

// Writes the 18 bytes of a TGA header; the caller appends the colour map, if there is one, and
// then the pixels. The leading 0 declares an empty identification field, so that data begins right
// after the header. Bit 5 of the descriptor (0x20) says that the top row comes first.
Bytes TGAHeader(const uint8_t type, const uint8_t mapType, const uint16_t mapLength,
                const uint8_t mapBits, const uint16_t width, const uint16_t height,
                const uint8_t bits, const uint8_t descriptor)
{
    Bytes b = {0, mapType, type};
    Put16(b, 0);
    Put16(b, mapLength);
    b.push_back(mapBits);
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, width);
    Put16(b, height);
    b.push_back(bits);
    b.push_back(descriptor);
    return b;
}

// Takes the head by value so that it can be extended in place; a temporary header passed in need
// not be copied.
Bytes Append(Bytes b, const Bytes& tail)
{
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

// Copies by length, so the zero bytes inside a PNG held in a string survive.
Bytes FromString(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Callers pass rows of interleaved samples, width x height x components in all: 64 bytes for 8 x 8
// grey, 192 for the same size in colour.
Bytes Jpeg(const std::vector<uint8_t>& samples, const unsigned long width,
           const unsigned long height, const unsigned long components)
{
    Bytes out;
    GEEncodeJPEG(samples.data(), width, height, 90, out, components);
    return out;
}

// The offset just after the first marker 0xFF code, or the size when there is none.
size_t AfterMarker(const Bytes& b, const uint8_t code)
{
    // Comparing i + 1 with the size keeps b[i + 1] in range and, unlike size() - 1, does not wrap
    // round for an empty buffer.
    for (size_t i = 0; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == code)
            return i + 2;
    return b.size();
}

// A picture of one colour (RGB), for the pages' images.
Bytes SolidPng(const int width, const int height, const uint16_t r, const uint16_t g,
               const uint16_t b)
{
    std::vector<uint16_t> samples;
    // One triple for each pixel: 10 x 7 gives 70 triples, 210 samples.
    for (int i = 0; i < width * height; ++i)
        samples.insert(samples.end(), {r, g, b});
    return FromString(VHDemoRoot::PngOfSamples(width, height, 8, 2, false, samples));
}

// Small pages of the lobby's HTML subset and their pictures; "html-*.htm" are what the page
// tool's dumps are made from.
void AddHtmlPages(std::vector<Fixture>& all)
{
    const auto page = [&all](const char* name, const std::string& text) {
        all.push_back({name, FromString(text)});
    };
    // The pages below name these two pictures in their src and background attributes, so a renamed
    // picture must be renamed there too.
    all.push_back({"html-10x7.png", SolidPng(10, 7, 0x20, 0x40, 0x80)});
    all.push_back({"html-32.png", SolidPng(32, 32, 0xFF, 0x00, 0x00)});
    // Each tag is opened and closed round an "x", including ones such as BR and HR that normally
    // have no end tag.
    std::string tags;
    for (const char* name :
         {"A",        "BR",     "HR",     "P",   "DIV",  "B",     "STRONG", "I",    "EM",
          "U",        "H1",     "H2",     "H3",  "H4",   "H5",    "H6",     "CODE", "TT",
          "KBD",      "SAMP",   "OL",     "UL",  "LI",   "BODY",  "IMG",    "PRE",  "FONT",
          "BASEFONT", "CENTER", "TABLE",  "TR",  "TD",   "TH",    "SMALL",  "BIG",  "NOBR",
          "INPUT",    "SELECT", "OPTION", "MAP", "AREA", "TITLE", "SPAN"})
        tags += std::string("<") + name + ">x</" + name + ">\n";
    page("html-tags.htm", tags + "<script>a</script>\n<style>b</style>\n");
    std::string entities = "<p>";
    // The 32 raw bytes 0x80 to 0x9F, one char each, not UTF-8 sequences. The reference &#150;
    // further on names a code in the same range.
    for (int i = 0x80; i <= 0x9F; ++i)
        entities += static_cast<char>(i);
    entities += "</p>\n&amp;&AMP;&lt;&gt;&quot;&nbsp;&copy;&Agrave;&agrave;&AGRAVE;&euro;"
                "&Dagger;&DAGGER;&hearts;&#65;&#150;&#0;&#-65;&#99999999999;&#x41;&nosuch;"
                "AT&T and more than twenty &copy\n";
    page("html-entities.htm", entities);
    // Covers a ">" inside a comment, an empty comment, a "<" inside a script that opens no tag,
    // and spaces or slashes in odd places within tags.
    page("html-comments.htm",
         "<!DOCTYPE html>\n<!-- a > b <i> -->one<!---->two\n"
         "<script>if (a<b) f();</script>after\n<STYLE>p{}</style>x\n< p>< /p></ p><br/>\n");
    // Mixes quoted, bare and valueless attributes with values that are zero, negative or too
    // large: 70000 does not fit 16 bits and 99999999999 does not fit 32. One paragraph gives align
    // twice, with different values.
    page("html-attributes.htm",
         "<font size=+2 face=\"Arial, Helvetica\" color=maroon>f</font>\n"
         "<hr size=0 width=50% align=left noshade><hr size=99999>\n"
         "<table border cellspacing=999 cellpadding=-3 width=80% bgcolor=#fff>"
         "<tr align=middle valign=top><td colspan=0 rowspan=99999999999 width=25% nowrap>c"
         "<th width=70000 height=12>h</table>\n"
         "<a href='x?a=1&amp;b=2' target=_browser name=top>link</a>\n"
         "<input><input type=submit><input type=password size=0 maxlength=8 readonly>"
         "<select><option>o</select>\n<p align=left align=right><br clear=all>\n");
    // Three items from 3998 in type i run through 3998, 3999 and 4000, crossing the largest number
    // that ordinary Roman numerals write. The unordered lists nest four deep, and the last item
    // stands outside any list.
    page("html-lists.htm",
         "<ol start=3 type=A><li>c<li>d</ol>\n<ol type=i start=3998><li><li><li></ol>\n"
         "<ul><li>1<ul><li>2<ul><li>3<ul><li>4</ul></ul></ul></ul>\n"
         "<ol><li><ul><li></ul></ol><ul type=square><li></ul><li>outside\n");
    // Two images share one map, whose last area has three coordinates instead of four. No fixture
    // is called "missing.png", and the last image points above the page's own folder.
    page("html-images.htm",
         "<body background=html-10x7.png>\n<img src=html-32.png usemap=#m width=16 height=16>"
         "<map name=m><area href=a coords=0,0,8,8><area href=b coords=8,8,16,16 target=_browser>"
         "<area coords=1,2,3></map>\n<img src=html-32.png usemap=#m width=16 height=16>"
         "<img src=missing.png width=20 height=30><img src=../html-32.png></body>\n");
    // Two body tags, each with attributes that the other lacks.
    page("html-bodies.htm",
         "<head><title>t</title></head>\n<body bgcolor=black marginwidth=5>a</body>\n"
         "<body text=red>b</body>\n");
    // Laid-out pages: text with gluing, breaks and a heading, and tables with spans and widths.
    page("html-text.htm",
         "<body leftmargin=4 topmargin=2>\n<h2>Title</h2>\na <b>b</b>c d<br>\n"
         "<p>para one</p><p align=center>centred <i>para</i></p>\n"
         "<pre>x  y\nz</pre><a href=http://a.example/>link text</a> after</body>\n");
    // The message of the day: the system's as plain text (addresses, CR LF, a leading marker
    // character that flags 14 drop) and the game's as HTML.
    page("motd-system.txt",
         "#Welcome to the lobby.\r\nNews at www.varnhold.example. Mail "
         "mailto:help@varnhold.example\r\nand http://status.varnhold.example/now, too.\r\n");
    page("motd-game.htm", "<body bgcolor=#102030><b>Patch 1.1</b> is out.</body>\n");
    page("html-table.htm",
         "<body>\n<table border=1 width=300><tr><td>a<td>b b b</tr>\n"
         "<tr><td colspan=2>a cell spanning two columns</table>\n"
         "<font size=7><table width=50%><tr><td rowspan=2>r<td>1<tr><td>2</table></font>\n"
         "</body>\n");
}

void AddPngJpeg(std::vector<Fixture>& all)
{
    const auto add = [&all](const char* name, Bytes bytes) {
        all.push_back({name, std::move(bytes)});
    };
    // Red fully transparent, green half, blue opaque (past the tRNS entries).
    add("png-palette-trns.png",
        FromString(VHDemoRoot::PalettePng(3, 1, {255, 0, 0, 0, 255, 0, 0, 0, 255}, {0x00, 0x80},
                                          {0, 1, 2})));
    // 16-bit samples keep their high bytes: 0xFF12ABFF and 0xFF008000.
    add("png-rgb16.png",
        FromString(VHDemoRoot::PngOfSamples(2, 1, 16, 2, false,
                                            {0x1234, 0xABCD, 0xFFFF, 0x0000, 0x8000, 0x00FF})));
    // Ten 1-bit grey pixels, across a byte's end: white, black, white, white, black, black,
    // black, white, black, white.
    add("png-grey1.png",
        FromString(VHDemoRoot::PngOfSamples(10, 1, 1, 0, false, {1, 0, 1, 1, 0, 0, 0, 1, 0, 1})));
    std::vector<uint16_t> twin;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const uint32_t p = PngTwinPixel(x, y);
            // PNG stores red, green, blue, alpha while the word holds alpha on top, hence the
            // order of the shifts. At (1, 2) the word is 0xF91C382A and the samples are 1C, 38,
            // 2A, F9.
            for (const int shift : {16, 8, 0, 24})
                twin.push_back(static_cast<uint16_t>((p >> shift) & 0xFF));
        }
    }
    // Kept in a variable because the truncated and over-cap pictures below are made from these
    // same bytes.
    const Bytes plain = FromString(VHDemoRoot::PngOfSamples(9, 9, 8, 6, false, twin));
    add("png-plain.png", plain);
    add("png-adam7.png", FromString(VHDemoRoot::PngOfSamples(9, 9, 8, 6, true, twin)));
    // Keeps half of the file and ten bytes more, so the signature and header are whole and the end
    // is missing.
    add("png-truncated.png", Bytes(plain.begin(), plain.begin() + plain.size() / 2 + 10));
    add("png-empty.png", Bytes());
    // The plain picture's header made to declare 5,000 x 4,000: under the format's side limit,
    // over the decoders' pixel cap.
    Bytes big = plain;
    // After the 8-byte signature and the chunk's 4-byte length and 4-byte type, the width lies at
    // offset 16 and the height at 20, both big-endian: 0x1388 is 5,000 and 0x0FA0 is 4,000.
    big[16] = 0;
    big[17] = 0;
    big[18] = 0x13;
    big[19] = 0x88;
    big[20] = 0;
    big[21] = 0;
    big[22] = 0x0F;
    big[23] = 0xA0;
    add("png-over-cap.png", big);

    const Bytes grey = Jpeg(std::vector<uint8_t>(64, 0x80), 8, 8, 1);
    add("jpeg-grey.jpg", grey);
    std::vector<uint8_t> colour;
    for (int i = 0; i < 64; ++i)
        colour.insert(colour.end(), {200, 40, 90});
    add("jpeg-colour.jpg", Jpeg(colour, 8, 8, 3));
    // Red and green rise by 5 a pixel and reach 235 at the last index, 47, so they stay within a
    // byte; x * y outgrows one and is masked.
    std::vector<uint8_t> gradient;
    for (int y = 0; y < kJpegCutSide; ++y)
        for (int x = 0; x < kJpegCutSide; ++x)
            gradient.insert(gradient.end(),
                            {static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 5),
                             static_cast<uint8_t>((x * y) & 0xFF)});
    const Bytes whole = Jpeg(gradient, kJpegCutSide, kJpegCutSide, 3);
    // Cuts halfway between the start-of-scan marker and the end, leaving the tables and frame
    // header whole. In a file of 1,000 bytes with the scan found at 600, 800 bytes would stay.
    // Without a marker, scan equals the size and nothing is cut.
    const size_t scan = AfterMarker(whole, 0xDA);
    add("jpeg-cut.jpg",
        Bytes(whole.begin(),
              whole.begin() + static_cast<std::ptrdiff_t>(scan + (whole.size() - scan) / 2)));
    add("jpeg-empty.jpg", Bytes());
    // The grey picture's frame header made to declare 65,000 x 65,000.
    Bytes huge = grey;
    // Behind the baseline frame marker come two bytes of length and one of precision, then the
    // height at +3 and the width at +5, big-endian; 0xFDE8 is 65,000. When the marker is absent,
    // frame equals the size, the test below fails and the bytes stay unchanged.
    const size_t frame = AfterMarker(huge, 0xC0);
    if (frame + 7 <= huge.size()) {
        for (const size_t at : {frame + 3, frame + 5}) {
            huge[at] = 0xFD;
            huge[at + 1] = 0xE8;
        }
    }
    add("jpeg-over-cap.jpg", huge);
}

// An RGB PNG of the words (0x..RRGGBB, top row first).
Bytes RgbPng(const int w, const int h, const std::vector<uint32_t>& words)
{
    std::vector<uint16_t> samples;
    samples.reserve(words.size() * 3);
    // The top byte of each word is dropped, so words with 0xFF alpha and words without it give the
    // same picture.
    for (const uint32_t p : words)
        for (const int shift : {16, 8, 0})
            samples.push_back(static_cast<uint16_t>((p >> shift) & 0xFF));
    return FromString(VHDemoRoot::PngOfSamples(w, h, 8, 2, false, samples));
}

Bytes Gradient(const int w, const int h)
{
    std::vector<uint32_t> words;
    words.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Red grows to the right and green downwards, with blue constant. Multiplying before the
    // integer division matters, since x / w alone would be 0 throughout; at x = 639 of 640 the
    // result is 254.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            words.push_back(static_cast<uint32_t>((x * 255 / w) << 16 | (y * 255 / h) << 8 | 0x40));
    return RgbPng(w, h, words);
}

void AddSkinPictures(std::vector<Fixture>& all)
{
    std::vector<uint32_t> nine;
    for (int y = 0; y < kNinePartSide; ++y)
        for (int x = 0; x < kNinePartSide; ++x)
            nine.push_back(NinePartPixel(x, y));
    all.push_back({"skin-nine-part.png", RgbPng(kNinePartSide, kNinePartSide, nine)});
    std::vector<uint32_t> sheet;
    const int sheetWidth = kButtonCellWidth * kButtonStates;
    // Dividing x by the cell width gives the state: columns 0 to 15 belong to state 0 and 144 to
    // 159 to state 9. The sheet is 160 x 12.
    for (int y = 0; y < kButtonCellHeight; ++y)
        for (int x = 0; x < sheetWidth; ++x)
            sheet.push_back(ButtonStatePixel(x / kButtonCellWidth));
    all.push_back({"skin-button-states.png", RgbPng(sheetWidth, kButtonCellHeight, sheet)});
    all.push_back({"skin-back-640x480.png", Gradient(640, 480)});
    all.push_back({"skin-back-320x240.png", Gradient(320, 240)});
}

// Builds the decoder list. Each block starts from a fresh BMPForm so that no setting leaks from
// one case into the next. Names should stay unique across the lists, because lookup returns the
// first match and a later file of the same name would overwrite the earlier one on disk.
std::vector<Fixture> Make()
{
    std::vector<Fixture> all;
    const auto add = [&all](const char* name, Bytes bytes) {
        all.push_back({name, std::move(bytes)});
    };
    {
        // Top row: index 1, 0; bottom row: 0, 1.
        BMPForm f;
        f.mBits = 1;
        f.mTable = {0x112233, 0xAABBCC};
        f.mRows = {0x40, 0, 0, 0, 0x80, 0, 0, 0};
        add("bmp1.bmp", BMP(f));
    }
    {
        BMPForm f;
        f.mBits = 4;
        for (uint32_t i = 0; i < 16; ++i)
            f.mTable.push_back(i * 0x101010);
        // Top row: 3, 15; bottom row: 1, 2.
        f.mRows = {0x12, 0, 0, 0, 0x3F, 0, 0, 0};
        add("bmp4.bmp", BMP(f));
    }
    {
        // Three pixels: two data bytes and two padding bytes per row.
        BMPForm f;
        // The low half of each row's second byte is unused, and the padding is 0xEE rather than
        // zero, so a decoder that took padding for pixels would show colour 14. The bottom row is
        // 1, 2, 3 and the top row 4, 5, 6.
        f.mWidth = 3;
        f.mBits = 4;
        for (uint32_t i = 0; i < 16; ++i)
            f.mTable.push_back(i * 0x000011);
        f.mRows = {0x12, 0x30, 0xEE, 0xEE, 0x45, 0x60, 0xEE, 0xEE};
        add("bmp4-wide.bmp", BMP(f));
    }
    {
        // Sixteen colours in use: the index 200 lies past the table.
        BMPForm f;
        f.mBits = 8;
        f.mColorsUsed = 16;
        for (uint32_t i = 0; i < 16; ++i)
            f.mTable.push_back(0x010203 * i);
        // Index 15 has the last colour, 0x0F1E2D. The two zeros ending each row are padding.
        f.mRows = {1, 2, 0, 0, 15, 200, 0, 0};
        add("bmp8.bmp", BMP(f));
    }
    {
        BMPForm f;
        f.mBits = 16;
        // Without masks a 16-bit pixel has five bits per channel: 0x7C00 is full red, 0x7FFF
        // white, and 0x4210 has 16 of 31 in each channel.
        f.mRows = Words({0x0000, 0x7C00}, {0x7FFF, 0x4210}, 2);
        add("bmp16.bmp", BMP(f));
    }
    {
        BMPForm f;
        f.mBits = 16;
        f.mCompression = 3;
        // Red, green and blue masks, with six bits for green. Their 12 bytes move the pixel offset
        // from 54 to 66.
        f.mMasks = {0xF800, 0x07E0, 0x001F};
        f.mRows = Words({0x07E0, 0x001F}, {0xFFFF, 0xF800}, 2);
        add("bmp16-565.bmp", BMP(f));
    }
    {
        BMPForm f;
        // Each row has 6 bytes of pixels and 2 of padding. The first pixel, 01 02 03 in blue,
        // green, red order, is the bottom left one, 0x030201.
        f.mRows = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0, 0,
                   0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0, 0};
        add("bmp24.bmp", BMP(f));
        // The same form is reused from here, so each change carries on into the later files. With
        // -2 the unchanged rows are read from the top, which turns the picture over; the height
        // must be back at 2 before the file-size cases.
        f.mHeight = -2;
        add("bmp24-topdown.bmp", BMP(f));
        f.mHeight = 2;
        f.mSizeGiven = true;
        f.mFileSize = 0;
        add("bmp24-size0.bmp", BMP(f));
        // The file really has 70 bytes. The field claimed 0 in the case before and claims one byte
        // less than 2 GiB here.
        f.mFileSize = 0x7FFFFFFF;
        add("bmp24-2gb.bmp", BMP(f));
    }
    {
        // Rows of 32,767 pixels claimed with none present.
        BMPForm f;
        // A padded row would take 98,304 bytes and the whole picture 3,221,127,168, more than a
        // signed 32-bit size can hold.
        f.mWidth = 32767;
        f.mHeight = 32767;
        add("bmp24-huge.bmp", BMP(f));
    }
    {
        BMPForm f;
        f.mBits = 32;
        // The fourth bytes are 0x00, 0xFF, 0x80 and 0x00, so a decoder that let them affect the
        // result would give differing pixels.
        f.mRows = Words({0x00010203, 0xFF040506}, {0x80A0B0C0, 0x00FFFFFF}, 4);
        add("bmp32.bmp", BMP(f));
    }
    {
        // 256 colours claimed (colours used 0), four present, then the pixels.
        BMPForm f;
        f.mBits = 8;
        // The pixel offset is 14 + 40 + 16 = 70, right behind the four entries, while a table of
        // 256 would need 1,024 bytes and run over the pixels and past the end.
        f.mTable = {0x000001, 0x000002, 0x000003, 0x000004};
        f.mRows = {0, 1, 0, 0, 2, 3, 0, 0};
        add("bmp8-short-palette.bmp", BMP(f));
    }

    // This file and the next hold the same pixels and differ only in the alpha byte of the header.
    add("qri-alpha.qri", QRI(1, 2, 2, 16));
    add("qri-opaque.qri", QRI(0, 2, 2, 16));
    add("qri-short.qri", QRI(1, 2, 2, 15));
    // Two negative sides whose product (4 pixels) the data would hold.
    add("qri-negative.qri", QRI(1, -2, -2, 16));
    // 70,000 x 1, with all its pixels: a 16-bit size would cut it to 4,464.
    add("qri-wide.qri", QRI(0, 70000, 1, 70000 * 4));

    // Type 10, 24 bits: the packet 0x81 repeats blue 0x10, green 0x20, red 0x30 twice.
    add("tga24-rle.tga",
        Append(TGAHeader(10, 0, 0, 0, 2, 1, 24, 0x20), Bytes{0x81, 0x10, 0x20, 0x30}));
    // The pixels 0xFFFF and 0x7FFF have the same colour bits and differ in the top bit alone. In
    // the next file that bit is clear in both pixels.
    add("tga16.tga", Append(TGAHeader(2, 0, 0, 0, 2, 1, 16, 0x20), Bytes{0xFF, 0xFF, 0xFF, 0x7F}));
    add("tga16-clear.tga",
        Append(TGAHeader(2, 0, 0, 0, 2, 1, 16, 0x20), Bytes{0xFF, 0x7F, 0x00, 0x00}));
    // Grey pictures (type 3) are not taken.
    add("tga-grey.tga", Append(TGAHeader(3, 0, 0, 0, 1, 1, 8, 0x20), Bytes{0x80}));
    // One column, two rows stored bottom first (descriptor bit 5 clear): the second stored
    // row is the top one.
    add("tga24-bottom.tga",
        Append(TGAHeader(2, 0, 0, 0, 1, 2, 24, 0x00), Bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06}));
    // Colour-mapped: a map of two 24-bit entries, then the indexes 1, 0.
    add("tga8-map.tga", Append(TGAHeader(1, 1, 2, 24, 2, 1, 8, 0x20),
                               Bytes{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 1, 0}));
    // The two alpha values, 0x7F and 0x80, lie on either side of the middle.
    add("tga32.tga", Append(TGAHeader(2, 0, 0, 0, 2, 1, 32, 0x20),
                            Bytes{0x01, 0x02, 0x03, 0x7F, 0x04, 0x05, 0x06, 0x80}));
    // A run-length picture of 32,767 x 32,767 from one packet.
    add("tga24-rle-huge.tga",
        Append(TGAHeader(10, 0, 0, 0, 32767, 32767, 24, 0x20), Bytes{0xFF, 1, 2, 3}));
    AddPngJpeg(all);
    AddGIFFixtures(all);
    AddCollectionFixtures(all);
    AddHtmlPages(all);
    return all;
}

} // namespace

// Meant for x and y from 0 to 8, where every channel fits its byte: at (8, 8) red, green and blue
// are 224 and alpha is 255 - 192 = 63. From 10 upwards x * 28 would pass 255 and spill into the
// alpha bits, so a larger picture needs other factors.
uint32_t PngTwinPixel(const int x, const int y)
{
    const auto r = static_cast<uint32_t>(x * 28);
    const auto g = static_cast<uint32_t>(y * 28);
    const auto b = static_cast<uint32_t>((x + y) * 14);
    const auto a = static_cast<uint32_t>(255 - x * y * 3);
    return a << 24 | r << 16 | g << 8 | b;
}

uint32_t NinePartPixel(const int x, const int y)
{
    // With a side of 12 and a border of 4, the edge columns are 0 to 3 and 8 to 11, leaving 4 to 7
    // for the middle.
    const bool edgeX = x < kNinePartBorder || x >= kNinePartSide - kNinePartBorder;
    const bool edgeY = y < kNinePartBorder || y >= kNinePartSide - kNinePartBorder;
    // Corners must be tested first, since they would also pass the edge test below. (1, 9) is a
    // corner, (1, 5) an edge and (5, 5) the middle.
    if (edgeX && edgeY)
        return 0xFFC02020;
    if (edgeX || edgeY)
        return 0xFF20C020;
    return 0xFF2020C0;
}

// Each state has its own colour; state 9 gives 0xFFE83C51. That is the last one that fits: with
// state 10 red would reach 256 and run into the alpha byte, so more states need smaller steps.
uint32_t ButtonStatePixel(const int state)
{
    return 0xFF000000u | static_cast<uint32_t>(0x10 + state * 0x18) << 16 |
           static_cast<uint32_t>(0xF0 - state * 0x14) << 8 | static_cast<uint32_t>(state * 9);
}

const std::vector<Fixture>& DecoderFixtures()
{
    // Built once, on the first call, and kept until the program ends, so references to the list or
    // to its bytes stay valid.
    static const std::vector<Fixture> fixtures = Make();
    return fixtures;
}

const std::vector<Fixture>& SkinFixtures()
{
    static const std::vector<Fixture> fixtures = [] {
        std::vector<Fixture> all;
        AddSkinPictures(all);
        return all;
    }();
    return fixtures;
}

const std::vector<Fixture>& BrowserFixtures()
{
    static const std::vector<Fixture> fixtures = [] {
        std::vector<Fixture> all;
        const std::pair<const char*, uint32_t> pictures[] = {
            {"browser-red.bmp", kBrowserRed},
            {"browser-green.bmp", kBrowserGreen},
            {"browser-blue.bmp", kBrowserBlue},
        };
        for (const auto& [name, color] : pictures) {
            // Three bytes for each of 256 pixels give 768 bytes of rows and 822 bytes for each
            // file, whatever the colour. This is what keeps the three sizes equal.
            BMPForm f;
            f.mWidth = kBrowserPictureSide;
            f.mHeight = kBrowserPictureSide;
            // 24-bit rows of blue, green, red bytes; 16 pixels of 3 bytes need no padding.
            for (int i = 0; i < kBrowserPictureSide * kBrowserPictureSide; ++i) {
                // Lowest byte first: 0xE01010 is stored as 10 10 E0.
                f.mRows.push_back(static_cast<uint8_t>(color & 0xFF));
                f.mRows.push_back(static_cast<uint8_t>((color >> 8) & 0xFF));
                f.mRows.push_back(static_cast<uint8_t>((color >> 16) & 0xFF));
            }
            all.push_back({name, BMP(f)});
        }
        return all;
    }();
    return fixtures;
}

// Searches the decoder, skin and browser lists in that order, and a call builds all three if they
// do not exist yet. An empty result can also be a real fixture such as "png-empty.png", so it does
// not prove that the name is unknown.
const std::vector<uint8_t>& FixtureBytes(const std::string& name)
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<uint8_t> none;
    for (const std::vector<Fixture>* list :
         {&DecoderFixtures(), &SkinFixtures(), &BrowserFixtures()})
        for (const Fixture& f : *list)
            if (f.mName == name)
                return f.mBytes;
    return none;
}

// Stops at the first file that cannot be written, names its path in error and returns false; files
// written before it remain. On success error is left untouched.
bool WriteGUIFixtures(const std::string& folder, std::string& error)
{
    std::error_code ec;
    // The error-code form does not throw. If the folder cannot be made, opening the first file in
    // it fails and reports that path.
    std::filesystem::create_directories(folder, ec);
    std::vector<Fixture> all = DecoderFixtures();
    all.insert(all.end(), SkinFixtures().begin(), SkinFixtures().end());
    all.insert(all.end(), BrowserFixtures().begin(), BrowserFixtures().end());
    for (const Fixture& f : all) {
        const std::string path = (std::filesystem::path(folder) / f.mName).string();
        FILE* const file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) {
            error = "cannot write " + path;
            return false;
        }
        // Empty files are fixtures too.
        const bool written = f.mBytes.empty() || std::fwrite(f.mBytes.data(), 1, f.mBytes.size(),
                                                             file) == f.mBytes.size();
        // The close comes first in the condition so that the file is closed even after a short
        // write. Its result counts too, since buffered bytes may reach the disk only then.
        if (std::fclose(file) != 0 || !written) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

} // namespace VHGUIFixtures
