/*
 * Decodes a GIF stream into a list of frames and an Animation, and returns the first frame's
 * picture. BaseDecode reads the header and then loops over the introducer bytes: extensions fill
 * in the pending mFrame, and an image block completes it, stores it and starts the next one.
 * Pixels pass from SubBlocks through the LZW decoder in DecodeCodes to ReadImageData, which puts
 * interlaced rows in place. DoDecode and DoDecodeRaw share all of this and differ in mRawMode,
 * which decides whether frames hold native or raw pictures. The reader must stand at the start of
 * the stream.
 */
#include "GIFDecoder.h"

#include "FileReader.h"
#include "StringUtil.h"

#include <cstring>

namespace QORAPI {
namespace {

constexpr uint8_t kExtensionIntroducer = 0x21;
constexpr uint8_t kImageIntroducer = 0x2C;
constexpr uint8_t kTrailer = 0x3B;
constexpr uint8_t kApplicationLabel = 0xFF;
constexpr uint8_t kGraphicControlLabel = 0xF9;
constexpr int kTableSize = 4096;
constexpr int kMaxCodeBits = 12;
constexpr int kMaxMinimumCodeSize = 8;

// The data sub-blocks of one image as a stream of bytes: a block size of 0 ends them. Each block
// is read whole, so a decode costs one reader call per block.
class SubBlocks
{
public:
    // firstSize is the size byte the caller has already read, so the first block's bytes come next
    // in the stream.
    SubBlocks(FileReader& in, const int firstSize) : mIn(in), mPending(firstSize) {}

    // The next data byte, or -1 when the blocks have ended (their terminator read).
    int Next()
    {
        if (mEnded)
            return -1;
        while (mNext == mHeld) {
            if (mPending == 0)
                mPending = mIn.ReadByte();
            if (mPending == 0) {
                mEnded = true;
                return -1;
            }
            mIn.ReadBytes(mBlock, static_cast<uint64_t>(mPending));
            mHeld = mPending;
            mPending = 0;
            mNext = 0;
        }
        return mBlock[mNext++];
    }

    // Passes over the blocks not read yet up to their terminator.
    void SkipToTerminator()
    {
        if (mEnded)
            return;
        if (mPending != 0)
            mIn.SkipBytes(static_cast<uint64_t>(mPending));
        for (int size = mIn.ReadByte(); size != 0; size = mIn.ReadByte())
            mIn.SkipBytes(static_cast<uint64_t>(size));
        mEnded = true;
    }

private:
    FileReader& mIn;
    uint8_t mBlock[255];
    // The size of the block whose bytes are still in the stream (0: the next size byte is).
    int mPending;
    int mHeld = 0;
    int mNext = 0;
    bool mEnded = false;
};

} // namespace

GIFDecoder::GIFDecoder()
{
    std::memset(mTable, 0, sizeof(mTable));
}

GIFDecoder::~GIFDecoder() = default;

void GIFDecoder::Add(MultiImageDecoder* const registry)
{
    registry->AddDecoder(new GIFDecoder(), "gif");
}

SmartPtr<NativeImage> GIFDecoder::DoDecode(DisplayContext* const context)
{
    // Must be set before BaseDecode, since the static_cast below relies on the frames being of the
    // matching kind.
    mRawMode = false;
    mContext = context;
    mLastImage = BaseDecode();
    mContext = nullptr;
    return SmartPtr<NativeImage>(static_cast<NativeImage*>(mLastImage.get()));
}

SmartPtr<RawImage> GIFDecoder::DoDecodeRaw()
{
    mRawMode = true;
    const SmartPtr<Image> result = BaseDecode();
    return SmartPtr<RawImage>(static_cast<RawImage*>(result.get()));
}

bool GIFDecoder::DoGetAttrib(ImageAttributes& attributes)
{
    if (!ReadSignature())
        return false;
    ReadScreenDescriptor();
    attributes.mWidth = mScreenWidth;
    attributes.mHeight = mScreenHeight;
    return true;
}

void GIFDecoder::InitStringTable()
{
    // One-character strings: a prefix of -1 ends the chain that DecodeCodes follows, and first and
    // last character are the same.
    for (int i = 0; i < 256; ++i)
        mTable[i] = StringEntry{-1, static_cast<uint8_t>(i), static_cast<uint8_t>(i), 1};
}

bool GIFDecoder::ReadSignature()
{
    mReader->ReadRawString(mSignature, 6);
    // The three version characters are read but not checked, so "GIF87a" and "GIF89a" both pass.
    return mSignature.size() == 6 && StringCompareNoCase(mSignature.substr(0, 3), "GIF") == 0;
}

void GIFDecoder::ReadScreenDescriptor()
{
    mScreenWidth = mReader->ReadShort();
    mScreenHeight = mReader->ReadShort();
    const uint8_t packed = mReader->ReadByte();
    mReader->ReadByte(); // background colour index, not used
    mReader->ReadByte(); // pixel aspect, ignored
    // The low three bits hold the exponent less one: 7 gives 8, a table of 256 colours.
    mGlobalTableExponent = static_cast<uint8_t>((packed & 7) + 1);
    mGlobalTable = (packed & 0x80) != 0;
    if (mGlobalTable)
        mGlobalPalette = ReadColorMap(1 << mGlobalTableExponent);
}

SmartPtr<Palette> GIFDecoder::ReadColorMap(const int count)
{
    // count is at most 256 for both callers: 1 << 8 for the global table and 2 << 7 for a local
    // one.
    uint8_t rgb[256 * 3];
    mReader->ReadBytes(rgb, static_cast<uint64_t>(count) * 3);
    SmartPtr<Palette> palette(new Palette(count));
    uint32_t* const colors = palette->GetColors();
    for (int i = 0; i < count; ++i)
        colors[i] = static_cast<uint32_t>(rgb[i * 3]) << 16 |
                    static_cast<uint32_t>(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
    return palette;
}

void GIFDecoder::ReadExtension()
{
    const uint8_t label = mReader->ReadByte();
    uint8_t size = mReader->ReadByte();
    if (label == kApplicationLabel) {
        uint8_t id[11];
        mReader->ReadBytes(id, sizeof(id));
        size = mReader->ReadByte();
        if (std::memcmp(id, "NETSCAPE2.0", sizeof(id)) == 0) {
            mReader->ReadByte(); // sub-block id
            mLoopCount = mReader->ReadShort();
            size = mReader->ReadByte();
        }
    } else if (label == kGraphicControlLabel) {
        const uint8_t packed = mReader->ReadByte();
        const uint16_t delay = mReader->ReadShort();
        const uint8_t transparent = mReader->ReadByte();
        // Only disposal codes 0 to 3 are kept; the user-input bit clears it.
        mFrame->mDisposal = (packed & 0x10) != 0 ? 0 : (packed >> 2) & 7;
        // The stream counts hundredths of a second; a delay of 7 becomes 70 milliseconds.
        mFrame->mDelay = static_cast<int32_t>(delay) * 10;
        if (delay == 0)
            mLoopCount = 1;
        // Kept until ReadImageData applies it to the next image; NextImage then resets it.
        mTransparentIndex = (packed & 1) != 0 ? transparent : -1;
        size = mReader->ReadByte();
    }
    // Skips what is left of the extension block by block, unknown kinds included, so the stream
    // stops after its terminator.
    while (size != 0) {
        mReader->SkipBytes(size);
        size = mReader->ReadByte();
    }
}

void GIFDecoder::ReadImage()
{
    mFrame->mOffsetX = mReader->ReadShort();
    mFrame->mOffsetY = mReader->ReadShort();
    mImageWidth = mReader->ReadShort();
    mImageHeight = mReader->ReadShort();
    // Two 16-bit sides can multiply to about 4.29 billion, too much for 32 signed bits. The limits
    // are checked before ReadImageData allocates the pixels.
    const int64_t pixels = static_cast<int64_t>(mImageWidth) * mImageHeight;
    // Beside the format's own limit, the frames of one stream stay under the animation cap.
    if (pixels > kGIFImageMaxPixels || mFramePixels + pixels > kAnimationMaxPixels)
        throw FileReaderException("Image too big.");
    if (pixels == 0)
        throw FileReaderException("Image too small.");
    if (mFrames.size() >= kGIFMaxFrames)
        throw FileReaderException("Too many images.");
    const uint8_t packed = mReader->ReadByte();
    mInterlaced = (packed & 0x40) != 0;
    if ((packed & 0x80) != 0)
        mPalette = ReadColorMap(2 << (packed & 7));
    else
        mPalette = mGlobalPalette;
    // If this throws, the frame is neither counted nor stored, and BaseDecode keeps the earlier
    // ones.
    ReadImageData();
    mFramePixels += pixels;
    if (mImageWidth != mScreenWidth || mImageHeight != mScreenHeight)
        mPartialFrames = true;
    mFrames.push_back(mFrame);
    NextImage();
}

void GIFDecoder::NextImage()
{
    mImageWidth = 0;
    mImageHeight = 0;
    mTransparentIndex = -1;
    mInterlaced = false;
    mPalette = nullptr;
    mFrame = new AnimationFrame(nullptr, 0);
}

void GIFDecoder::DecodeCodes(const int minimumCodeSize, const int firstBlockSize,
                             std::vector<uint8_t>& pixels)
{
    SubBlocks in(*mReader, firstBlockSize);
    // A code size the format cannot have (its literals are bytes) leaves the image as it is.
    if (minimumCodeSize < 1 || minimumCodeSize > kMaxMinimumCodeSize) {
        in.SkipToTerminator();
        return;
    }
    // Earlier images may have overwritten the one-character strings above their own clear code.
    InitStringTable();
    // With a minimum code size of 2, codes 0 to 3 are literals, 4 clears the table, 5 ends the
    // data, and 6 is the first free entry. Codes start 3 bits wide, one more than the minimum, to
    // make room for the two special ones.
    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    int nextFree = clear + 2;
    int codeSize = minimumCodeSize + 1;
    int mask = (1 << codeSize) - 1;
    int previous = -1;
    uint32_t buffer = 0;
    int bits = 0;
    const size_t total = pixels.size();
    size_t count = 0;
    for (;;) {
        bool ended = false;
        while (bits < codeSize) {
            const int byte = in.Next();
            if (byte < 0) {
                ended = true;
                break;
            }
            // Codes are packed from the lowest bit up and may cross bytes and blocks. At most 11
            // bits are left over when a byte is added, so 32 bits suffice.
            buffer |= static_cast<uint32_t>(byte) << bits;
            bits += 8;
        }
        if (ended)
            break;
        const int code = static_cast<int>(buffer & static_cast<uint32_t>(mask));
        buffer >>= codeSize;
        bits -= codeSize;
        // A code beyond the next free entry refers to a string that does not exist yet; the pixels
        // decoded so far are kept.
        if (code > nextFree)
            break;
        if (code == clear) {
            nextFree = clear + 2;
            codeSize = minimumCodeSize + 1;
            mask = (1 << codeSize) - 1;
            // After a clear the next code has no predecessor, so it outputs its string without
            // adding one.
            previous = -1;
            continue;
        }
        if (code == end)
            break;
        if (code == nextFree) {
            // A string not yet in the table: the previous one followed by its own first character.
            if (previous < 0 || nextFree >= kTableSize)
                break;
            // A previous string of 5 6 yields 5 6 5, written before the lookup below needs it.
            const StringEntry& p = mTable[previous];
            mTable[code] = StringEntry{static_cast<int16_t>(previous), p.mFirst, p.mFirst,
                                       static_cast<uint16_t>(p.mLength + 1)};
        }
        const StringEntry& s = mTable[code];
        // A string that would run past the image ends the decode; pixels not reached keep index 0.
        if (count + s.mLength > total)
            break;
        // Written backwards from the string's last pixel along the prefix links.
        size_t at = count + s.mLength;
        for (int e = code; e >= 0 && at > count; e = mTable[e].mPrefix)
            pixels[--at] = mTable[e].mLast;
        count += s.mLength;
        // The table grows by the previous string plus this one's first character. In the case
        // above where code equals nextFree, this rewrites the entry with the same values. A full
        // table stays as it is until a clear code.
        if (previous >= 0 && nextFree < kTableSize) {
            const StringEntry& p = mTable[previous];
            mTable[nextFree] =
                StringEntry{static_cast<int16_t>(previous), p.mFirst, mTable[code].mFirst,
                            static_cast<uint16_t>(p.mLength + 1)};
            ++nextFree;
            // Codes widen once the next free entry no longer fits: from 6 with 3 bits, two
            // additions bring nextFree to 8, above mask 7, and codes become 4 bits wide.
            if (nextFree > mask && nextFree < kTableSize && codeSize < kMaxCodeBits) {
                ++codeSize;
                mask = (1 << codeSize) - 1;
            }
        }
        previous = code;
    }
    // Leaves the stream at the next introducer, even when decoding stopped early.
    in.SkipToTerminator();
}

void GIFDecoder::ReadImageData()
{
    const int minimumCodeSize = mReader->ReadByte();
    const int firstBlockSize = mReader->ReadByte();
    const int width = mImageWidth;
    const int height = mImageHeight;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // A first size of 0 is already the terminator; SubBlocks would take the following byte for
    // another block size.
    if (firstBlockSize != 0)
        DecodeCodes(minimumCodeSize, firstBlockSize, pixels);
    const SmartPtr<RawImage8> image = CreateRawImage8(width, height, mPalette.get());
    // Interlaced rows arrive in four passes: every 8th from 0, every 8th from 4, every 4th from
    // 2, every 2nd from 1.
    static const int kStart[4] = {0, 4, 2, 1};
    static const int kStep[4] = {8, 8, 4, 2};
    int source = 0;
    const auto put = [&](const int row) {
        std::memcpy(image->StartRowTraversal(row),
                    pixels.data() + static_cast<size_t>(source) * static_cast<size_t>(width),
                    static_cast<size_t>(width));
        ++source;
    };
    // For 10 rows the source order fills 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    if (mInterlaced) {
        for (int pass = 0; pass < 4; ++pass)
            for (int row = kStart[pass]; row < height; row += kStep[pass])
                put(row);
    } else {
        for (int row = 0; row < height; ++row)
            put(row);
    }
    image->SetTransparentIndex(mTransparentIndex);
    if (mRawMode)
        mFrame->mImage = image.get();
    else
        mFrame->mImage = image->GetNative(mContext).get();
}

SmartPtr<Image> GIFDecoder::BaseDecode()
{
    InitStringTable();
    mLastImage = nullptr;
    mAnimation = nullptr;
    mPartialFrames = false;
    mFrames.clear();
    mFramePixels = 0;
    try {
        ReadSignature();
        ReadScreenDescriptor();
        // The screen is the composite's size: it stays under the animation cap too.
        if (!DecodedSizeAllowed(mScreenWidth, mScreenHeight, kAnimationMaxPixels))
            throw FileReaderException("Image too big.");
        // ReadExtension and ReadImage write into mFrame, so a pending frame must exist before the
        // first block.
        NextImage();
        for (;;) {
            const uint8_t introducer = mReader->ReadByte();
            if (introducer == kExtensionIntroducer)
                ReadExtension();
            else if (introducer == kImageIntroducer)
                ReadImage();
            else if (introducer == kTrailer)
                break;
        }
    } catch (const FileReaderException&) {
        // The frames completed before the failure are kept.
    }
    mFrame = nullptr;
    mPalette = nullptr;
    if (mFrames.empty())
        return SmartPtr<Image>();
    const SmartPtr<Image> first = mFrames.front()->mImage;
    mAnimation = new Animation(mFrames, mScreenWidth, mScreenHeight);
    mAnimation->mLoopCount = mLoopCount;
    mAnimation->mPartial = mPartialFrames;
    // The first frame alone decides transparency: by its transparent index when raw, by its mask
    // when native.
    if (mRawMode) {
        const auto* const raw = dynamic_cast<const RawImage8*>(first.get());
        mAnimation->mTransparent = raw != nullptr && raw->GetTransparentIndex() >= 0;
    } else {
        const auto* const native = dynamic_cast<const NativeImage*>(first.get());
        mAnimation->mTransparent = native != nullptr && native->GetMask() != nullptr;
        mAnimation->RealizeNative(mContext);
    }
    return first;
}

} // namespace QORAPI
