/*
 * Turns lobby messages into little-endian bytes and back, for UDP datagrams and for the TCP frames
 * of the staging channel. WireWriter appends to a vector its caller owns, and WireReader walks a
 * borrowed byte range and reports false when too little is left. The datagram and frame functions
 * sit on top of these two and add the size, range and name checks. StagingFrameReader also keeps
 * state between calls: Feed collects stream bytes and Next cuts frames from them until it answers
 * NeedMore or Bad.
 */
#include "LobbyWire.h"

#include "ConfigObject.h"

#include <cstring>

namespace QORAPI {

namespace {

constexpr uint8_t kMagic[4] = {'V', 'H', 'L', 'N'};
// Magic 4, version 1, type 1 and sequence 4 make 10 bytes, the length of a Discover datagram.
constexpr size_t kDatagramHeader = 10;

// Covers both control ranges, 0x00 to 0x1F and 0x7F to 0x9F, so 0xA0 and above pass.
bool HasControl(const std::wstring& text)
{
    for (const wchar_t c : text)
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            return true;
    return false;
}

} // namespace

void WireWriter::U16(const uint16_t v)
{
    mOut.push_back(static_cast<uint8_t>(v));
    mOut.push_back(static_cast<uint8_t>(v >> 8));
}

void WireWriter::U32(const uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        mOut.push_back(static_cast<uint8_t>(v >> shift));
}

void WireWriter::Name(const std::string& utf8)
{
    // The cut counts bytes. LanWriteDatagram refuses longer names beforehand, so no name is
    // shortened on that path.
    const size_t n = utf8.size() < kLanMaxName ? utf8.size() : kLanMaxName;
    U8(static_cast<uint8_t>(n));
    mOut.insert(mOut.end(), utf8.begin(), utf8.begin() + static_cast<std::ptrdiff_t>(n));
}

void WireWriter::Bytes(const std::vector<uint8_t>& bytes)
{
    // The length has to fit 16 bits. The writers here check their limits first, 1200 for hook
    // bytes and 16384 for a frame body.
    U16(static_cast<uint16_t>(bytes.size()));
    mOut.insert(mOut.end(), bytes.begin(), bytes.end());
}

bool WireReader::U8(uint8_t& v)
{
    // A failed integer read leaves both the value and the position as they were.
    if (Left() < 1)
        return false;
    v = mBytes[mAt++];
    return true;
}

bool WireReader::U16(uint16_t& v)
{
    if (Left() < 2)
        return false;
    v = static_cast<uint16_t>(mBytes[mAt] | mBytes[mAt + 1] << 8);
    mAt += 2;
    return true;
}

bool WireReader::U32(uint32_t& v)
{
    if (Left() < 4)
        return false;
    v = 0;
    // Goes from the highest byte down: 78 56 34 12 gives 0x12345678.
    for (int i = 3; i >= 0; --i)
        v = v << 8 | mBytes[mAt + static_cast<size_t>(i)];
    mAt += 4;
    return true;
}

bool WireReader::Name(std::string& utf8)
{
    uint8_t n = 0;
    // The length is compared with the bytes left before any are copied. A failure after this point
    // has already consumed the length byte, so the caller gives up the whole message.
    if (!U8(n) || n == 0 || n > kLanMaxName || Left() < n)
        return false;
    utf8.assign(reinterpret_cast<const char*>(mBytes + mAt), n);
    mAt += n;
    return LanIsValidName(utf8);
}

bool WireReader::Bytes(std::vector<uint8_t>& bytes, const size_t limit)
{
    uint16_t n = 0;
    // A length of 0 is accepted and gives an empty vector, unlike an empty name.
    if (!U16(n) || n > limit || Left() < n)
        return false;
    bytes.assign(mBytes + mAt, mBytes + mAt + n);
    mAt += n;
    return true;
}

bool LanIsValidText(const std::string& utf8, const size_t maxBytes)
{
    if (utf8.empty() || utf8.size() > maxBytes)
        return false;
    std::wstring wide;
    return ConfigUtf8ToWide(utf8, wide) && !wide.empty() && !HasControl(wide);
}

// The result can be empty, when the text is empty or holds nothing but control characters;
// LanIsValidText refuses such a result.
std::string LanCleanText(const GUIString& text, const size_t maxBytes)
{
    std::wstring kept;
    for (const wchar_t c : text.GetWString())
        if (!(c < 0x20 || (c >= 0x7F && c < 0xA0)))
            kept.push_back(c);
    // Drops whole characters from the end until the UTF-8 form fits.
    std::string utf8 = ConfigWideToUtf8(kept);
    while (utf8.size() > maxBytes && !kept.empty()) {
        kept.pop_back();
        utf8 = ConfigWideToUtf8(kept);
    }
    return utf8;
}

bool LanIsValidName(const std::string& utf8)
{
    return LanIsValidText(utf8, kLanMaxName);
}

std::string LanCleanName(const GUIString& name)
{
    return LanCleanText(name, kLanMaxName);
}

std::vector<uint8_t> LanWriteDatagram(const LanDatagram& datagram)
{
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    WireWriter w(out);
    w.U8(kLanVersion);
    w.U8(datagram.mType);
    w.U32(datagram.mSequence);
    if (datagram.HasTarget())
        w.U16(datagram.mLobbyPort);
    if (datagram.HasBody()) {
        // An answer that LanReadDatagram would refuse for its name, hook length or port is not
        // written at all.
        if (!LanIsValidName(datagram.mName) || datagram.mHookBytes.size() > kLanMaxHookBytes ||
            datagram.mLobbyPort == 0)
            return {};
        w.U16(datagram.mLobbyPort);
        w.U8(datagram.mFlags);
        w.U8(datagram.mSkill);
        w.U8(datagram.mPlayers);
        w.U8(datagram.mMaxPlayers);
        w.Name(datagram.mName);
        w.Bytes(datagram.mHookBytes);
    }
    // The largest body stays below this: 10 + 2 + 4 + 65 + 1202 = 1283 of 1400 bytes. The test
    // matters when one of the limits is raised.
    if (out.size() > kLanMaxDatagram)
        return {};
    return out;
}

bool LanReadDatagram(const uint8_t* const bytes, const size_t size, LanDatagram& out,
                     std::string& error)
{
    // With at least 10 bytes present, the magic, version, type and sequence can be read below
    // without testing each result.
    if (size < kDatagramHeader || size > kLanMaxDatagram) {
        error = "datagram of " + std::to_string(size) + " bytes";
        return false;
    }
    if (std::memcmp(bytes, kMagic, 4) != 0 || bytes[4] != kLanVersion) {
        error = "not a lobby datagram of this version";
        return false;
    }
    WireReader r(bytes + 5, size - 5);
    uint8_t type = 0;
    r.U8(type);
    if (type < LanDatagram_Discover || type > LanDatagram_Pong) {
        error = "unknown datagram type " + std::to_string(type);
        return false;
    }
    // Fields are read into a local, so the caller's datagram stays unchanged on failure.
    LanDatagram d;
    d.mType = static_cast<LanDatagramType>(type);
    r.U32(d.mSequence);
    if (d.HasTarget() && !r.U16(d.mLobbyPort)) {
        error = "short query";
        return false;
    }
    if (d.HasBody()) {
        if (!r.U16(d.mLobbyPort) || !r.U8(d.mFlags) || !r.U8(d.mSkill) || !r.U8(d.mPlayers) ||
            !r.U8(d.mMaxPlayers)) {
            error = "short game answer";
            return false;
        }
        if (d.mLobbyPort == 0) {
            error = "game answer with port 0";
            return false;
        }
        if (d.mSkill >= 5)
            d.mSkill = 0;
        // A maximum of 0 skips the comparison, so any player count passes with it.
        if (d.mMaxPlayers != 0 && d.mPlayers > d.mMaxPlayers) {
            error = "more players than the maximum";
            return false;
        }
        if (!r.Name(d.mName)) {
            error = "bad game name";
            return false;
        }
        if (!r.Bytes(d.mHookBytes, kLanMaxHookBytes)) {
            error = "bad hook bytes";
            return false;
        }
    }
    if (r.Left() != 0) {
        error = "trailing bytes";
        return false;
    }
    out = std::move(d);
    return true;
}

std::vector<uint8_t> StagingWriteFrame(const StagingFrame& frame)
{
    if (frame.mBody.empty() || frame.mBody.size() > kStagingMaxBody)
        return {};
    std::vector<uint8_t> out;
    out.reserve(kStagingHeader + frame.mBody.size());
    WireWriter w(out);
    w.U8(frame.mRoute);
    w.U16(frame.mTarget);
    w.U16(frame.mSender);
    // Bytes writes the u16 length itself, which completes the 7-byte header: 1 + 2 + 2 + 2.
    w.Bytes(frame.mBody);
    return out;
}

void StagingFrameReader::Feed(const uint8_t* const bytes, const size_t size)
{
    if (mBad)
        return;
    if (mAt > 0 && mAt == mBuffer.size()) {
        mBuffer.clear();
        mAt = 0;
    }
    // New bytes go behind the unread ones, so a frame split over several receives joins up again.
    mBuffer.insert(mBuffer.end(), bytes, bytes + size);
}

StagingFrameReader::Result StagingFrameReader::Next(StagingFrame& out, std::string& error)
{
    if (mBad) {
        error = "connection already failed";
        return Bad;
    }
    if (Buffered() < kStagingHeader)
        return NeedMore;
    WireReader r(mBuffer.data() + mAt, Buffered());
    uint8_t route = 0;
    uint16_t target = 0, sender = 0, length = 0;
    r.U8(route);
    r.U16(target);
    r.U16(sender);
    r.U16(length);
    // The header is judged before the body has arrived, so a bad length fails at once instead of
    // waiting for bytes. The stream has no marker to find the next frame by, hence mBad is
    // permanent.
    if (route > StagingRoute_Client || length == 0 || length > kStagingMaxBody) {
        mBad = true;
        error = "bad frame header (route " + std::to_string(route) + ", length " +
                std::to_string(length) + ")";
        return Bad;
    }
    // Nothing is consumed here, and the next call parses the header again. With a 5-byte body and
    // 9 bytes buffered, 2 are left after the header, so 3 more are needed.
    if (r.Left() < length)
        return NeedMore;
    out.mRoute = static_cast<StagingRoute>(route);
    out.mTarget = target;
    out.mSender = sender;
    out.mBody.assign(r.Here(), r.Here() + length);
    mAt += kStagingHeader + length;
    if (mAt == mBuffer.size()) {
        mBuffer.clear();
        mAt = 0;
    }
    return Got;
}

} // namespace QORAPI
