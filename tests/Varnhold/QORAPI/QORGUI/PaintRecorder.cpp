/*
 * Turns drawing into text that tests can compare. GreyScheme gives the colour entries distinct
 * greys and SchemeLetter maps a grey back to its letter; both the recorded calls and the pixels
 * read back depend on that pairing. PaintRecorder writes one line per primitive, NotedImage one
 * per draw, and ArtTarget draws into a real surface and returns its rows as letters. The fixture
 * helpers at the end decode pictures for the same tests.
 */
#include "PaintRecorder.h"

#include "PNGDecoder.h"
#include "Surface.h"
#include "VHGUIFixtures.h"

namespace QORAPI {

namespace {

// The position of a letter is the index of its scheme entry, so the order must follow the entries
// of ColorScheme.
const char kLetters[kColorSchemeSize + 1] = "DFHSsBGhtpqmnkTlL";

std::string Join(std::initializer_list<int> values)
{
    std::string out;
    for (const int v : values) {
        // Text is present from the second value on, so the comma goes between values and never in
        // front: {1, 2} gives "1,2".
        if (!out.empty())
            out += ",";
        out += std::to_string(v);
    }
    return out;
}

} // namespace

SmartPtr<ColorScheme> GreyScheme()
{
    SmartPtr<ColorScheme> scheme(new ColorScheme());
    // Entry 0 is 0x111111, entry 2 is 0x333333 and entry 14 is 0xFFFFFF. Starting at i + 1 leaves
    // 0 free to mean a pixel nothing was drawn on.
    for (int i = 0; i < kColorSchemeSize; ++i)
        scheme->mColors[i] = 0x111111u * static_cast<unsigned int>(i + 1) & 0xFFFFFF;
    return scheme;
}

char SchemeLetter(const unsigned int c)
{
    // Only the lowest byte counts, so alpha is ignored. 0x333333 gives 0x33, 0x33 / 0x11 is 3, and
    // index 2 holds 'H'.
    const unsigned int grey = c & 0xFF;
    if (grey == 0)
        return '.';
    if (grey % 0x11 != 0 || grey / 0x11 > kColorSchemeSize)
        return '?';
    return kLetters[grey / 0x11 - 1];
}

PaintRecorder::PaintRecorder() : mScheme(GreyScheme())
{
    // The base class draws with mColorScheme, while mScheme holds the reference that keeps the
    // scheme alive with the recorder.
    mColorScheme = mScheme.get();
}

// Builds one line of mCalls, such as "F fill 0,0,10,5 clip 2,2,6,6". The clip is read at the time
// of the call, so a later push or pop does not alter lines already recorded.
void PaintRecorder::Note(const char letter, const std::string& what)
{
    std::string call = std::string(1, letter) + " " + what;
    if (GetClipDepth() > 0) {
        const QORRectangle& c = GetCurrentClip();
        call += " clip " + Join({c.x, c.y, c.width, c.height});
    }
    mCalls.push_back(call);
}

void PaintRecorder::DrawLineHook(int x1, int y1, int x2, int y2)
{
    Note(SchemeLetter(GetColor()), "line " + Join({x1, y1, x2, y2}));
}

void PaintRecorder::DrawRectHook(int x, int y, int w, int h)
{
    Note(SchemeLetter(GetColor()), "rect " + Join({x, y, w, h}));
}

void PaintRecorder::FillRectHook(int x, int y, int w, int h)
{
    Note(SchemeLetter(GetColor()), "fill " + Join({x, y, w, h}));
}

void PaintRecorder::DrawEllipseHook(int x, int y, int w, int h)
{
    Note(SchemeLetter(GetColor()), "ellipse " + Join({x, y, w, h}));
}

void PaintRecorder::FillEllipseHook(int x, int y, int w, int h)
{
    Note(SchemeLetter(GetColor()), "fillellipse " + Join({x, y, w, h}));
}

void PaintRecorder::DrawArcHook(int x, int y, int w, int h, int start, int sweep)
{
    Note(SchemeLetter(GetColor()), "arc " + Join({x, y, w, h, start, sweep}));
}

void PaintRecorder::SetPixelHook(int x, int y, unsigned int c)
{
    // The letter comes from the colour passed in, not from the current colour as in the other
    // hooks.
    Note(SchemeLetter(c), "pixel " + Join({x, y}));
}

void PaintRecorder::DrawDottedRectHook(int x, int y, int w, int h)
{
    Note(SchemeLetter(GetColor()), "dotted " + Join({x, y, w, h}));
}

NotedImage::NotedImage(const int w, const int h, const Graphics& g) : Image(w, h), mG(g) {}

// Paints nothing and ignores the source rectangle. The clip is noted by its size only, taken from
// mG and not from the context passed in.
void NotedImage::Draw(DisplayContext*, const int x, const int y, int, int, int, int)
{
    std::string note = std::to_string(x) + "," + std::to_string(y);
    if (mG.GetClipDepth() > 0) {
        const QORRectangle& c = mG.GetCurrentClip();
        note += " clip " + std::to_string(c.width) + "x" + std::to_string(c.height);
    }
    mDraws.push_back(note);
}

void NotedImage::SetSize(const int w, const int h)
{
    // Counts each call, even one that repeats the present size.
    ++mResizes;
    StoreSize(w, h);
}

SmartPtr<Image> NotedImage::Duplicate()
{
    // The copy watches the same Graphics by reference, so that object must outlive the copies too.
    // Its draw list and resize count start empty.
    return SmartPtr<Image>(new NotedImage(GetWidth(), GetHeight(), mG));
}

ArtTarget::ArtTarget(const int w, const int h)
    : mScheme(GreyScheme()), mImage(new PlatNativeImage(nullptr, w, h, 1.0f))
{
    // The image's graphics uses the scheme that mScheme holds. Members are destroyed in reverse
    // order, so the image goes before the scheme.
    G().mColorScheme = mScheme.get();
}

Graphics& ArtTarget::G() const
{
    return *mImage->GetGraphics();
}

std::vector<std::string> ArtTarget::Art() const
{
    const SurfaceBase& surface = *mImage->GetSurface();
    std::vector<std::string> rows;
    for (int y = 0; y < surface.GetHeight(); ++y) {
        std::string row;
        // Reads the surface itself, so the letters show the final pixels after any overdrawing,
        // unlike the call list of PaintRecorder.
        for (int x = 0; x < surface.GetWidth(); ++x)
            row += SchemeLetter(surface.GetPixel(x, y));
        rows.push_back(row);
    }
    return rows;
}

std::string Where(const Component* c)
{
    return std::to_string(c->GetX()) + "," + std::to_string(c->GetY()) + " " +
           std::to_string(c->GetWidth()) + "x" + std::to_string(c->GetHeight());
}

SmartPtr<RawImage> FixturePicture(const char* name)
{
    const std::vector<uint8_t>& bytes = VHGUIFixtures::FixtureBytes(name);
    PNGDecoder decoder;
    return decoder.DecodeRaw(bytes.data(), static_cast<unsigned long>(bytes.size()));
}

SmartPtr<NativeImage> FixtureNative(const char* name)
{
    const SmartPtr<RawImage> raw = FixturePicture(name);
    // A picture that did not decode is passed on as null instead of being dereferenced.
    return raw != nullptr ? raw->GetNative(nullptr) : nullptr;
}

} // namespace QORAPI
