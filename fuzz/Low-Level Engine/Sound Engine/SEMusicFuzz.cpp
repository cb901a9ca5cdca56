// The music player's readers from any bytes: segments, styles and bands of its RIFF format, the
// instrument collection sniff, and the loader that joins a segment to the style it names. Whatever
// the bytes, a reader refuses them with a reason or gives an object whose values are in range.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DMLoader.h"
#include "DMMusic.h"

namespace {

struct Served
{
    const std::uint8_t* mData;
    std::size_t mSize;
};

// Serves the input under every name.
void* Serve(void* context, const char*, std::size_t* size)
{
    const Served& served = *static_cast<Served*>(context);
    *size = 0;
    if (served.mSize == 0)
        return nullptr;
    void* const block = std::malloc(served.mSize);
    std::memcpy(block, served.mData, served.mSize);
    *size = served.mSize;
    return block;
}

void CheckNotes(const std::vector<DMNote>& notes)
{
    for (std::size_t i = 0; i < notes.size(); ++i)
        if (notes[i].mChannel > 15 || notes[i].mKey > 127 || notes[i].mVelocity > 127 ||
            (i > 0 && notes[i - 1].mTick > notes[i].mTick))
            std::abort();
}

void CheckBand(const DMBand* band)
{
    if (band == nullptr)
        return;
    if (band->mCollectionName.empty())
        std::abort();
    for (const DMBandEntry& entry : band->mEntries)
        if (entry.mChannel > 15 || entry.mProgram > 127 || entry.mBank > 128)
            std::abort();
}

void CheckStyle(const DMStyle* style)
{
    if (style == nullptr)
        return;
    if (style->mSignature.MeasureTicks() == 0)
        std::abort();
    CheckBand(style->mBand.get());
    for (const DMPattern& pattern : style->mPatterns) {
        if (pattern.mMeasures == 0 || pattern.mGrooveLow > pattern.mGrooveHigh)
            std::abort();
        CheckNotes(pattern.mNotes);
    }
    for (int groove = 0; groove < 256; groove += 17)
        for (std::uint8_t embellishment = 0; embellishment < 7; ++embellishment) {
            const DMPattern* const pattern =
                style->ChoosePattern(static_cast<std::uint8_t>(groove), embellishment);
            if (pattern != nullptr &&
                (pattern < style->mPatterns.data() ||
                 pattern >= style->mPatterns.data() + style->mPatterns.size()))
                std::abort();
        }
}

void CheckSegment(const DMSegment* segment)
{
    if (segment == nullptr)
        return;
    if (segment->mLength == 0 || segment->LoopEnd() > segment->mLength ||
        segment->mLoopStart >= segment->LoopEnd() || segment->mSignature.MeasureTicks() == 0)
        std::abort();
    CheckNotes(segment->mNotes);
    CheckBand(segment->mBand.get());
    CheckStyle(segment->mStyle.get());
    const float tempo = segment->TempoAt(segment->mLength);
    if (!(tempo >= 10.0f && tempo <= 400.0f))
        std::abort();
    const DMCommand command = segment->CommandAt(3);
    if (command.mGroove < 1 || command.mGroove > 100)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 65536)
        return 0;
    // An exact copy, so that a read past the end is one past the block.
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::string error;
    const auto check = [&error](const void* object) {
        if ((object == nullptr) == error.empty())
            std::abort(); // a refusal always has a reason, a success none
    };
    const std::shared_ptr<DMSegment> segment = DMReadSegment(bytes.data(), bytes.size(), error);
    check(segment.get());
    CheckSegment(segment.get());
    const std::shared_ptr<DMStyle> style = DMReadStyle(bytes.data(), bytes.size(), error);
    check(style.get());
    CheckStyle(style.get());
    const std::shared_ptr<DMBand> band = DMReadBand(bytes.data(), bytes.size(), error);
    check(band.get());
    CheckBand(band.get());
    const DMCollectionKind kind = DMSniffCollection(bytes.data(), bytes.size());
    if (kind != DMCollectionKind::Unknown && (size < 12 || std::memcmp(data, "RIFF", 4) != 0))
        std::abort();

    // The loader without its collections: a segment whose style is the same bytes.
    Served served{bytes.data(), bytes.size()};
    DMLoader loader(0);
    loader.SetResolver(Serve, &served);
    CheckSegment(loader.GetSegment("input.sgt").get());
    return 0;
}
