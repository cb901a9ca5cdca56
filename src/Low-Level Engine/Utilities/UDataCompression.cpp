/*
 * Packs and unpacks memory blocks by driving a callback-based codec over plain buffers. Compress
 * and Decompress each put a Transfer on the stack and pass its address to the codec, which pulls
 * input through UDCReadBuffer and pushes output through UDCWriteBuffer. The write callback cannot
 * stop the codec, so an overflow shows only after the codec returns, when mProduced is compared
 * with mRoom. The work areas belong to the object and are cleared before each codec call.
 */
#include "UDataCompression.h"

#include <cstddef>
#include <cstring>

#include "ESVerify.h"
#include "UDCLCodec.h"

namespace {

// What the two callbacks of one codec call share.
struct Transfer
{
    const char* mSource;
    std::size_t mSourceLength;
    char* mDestination;
    // Counted from mDestination, so Compress leaves its header out of it.
    std::size_t mRoom;
    std::size_t mTaken;
    // May end above mRoom; that is how an overflow is recognised.
    std::size_t mProduced;
};

void PutU32(char* at, unsigned int value)
{
    // Low byte first on any machine: 0x31304B50 is stored as 50 4B 30 31.
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

unsigned int GetU32(const char* at)
{
    unsigned int value = 0;
    for (int i = 0; i < 4; ++i) {
        // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended over
        // the higher bytes.
        value |= static_cast<unsigned int>(static_cast<unsigned char>(at[i])) << (8 * i);
    }
    return value;
}

bool HasMagic(const char* data, unsigned long length)
{
    // The length test must come first: it keeps GetU32 from reading past the end of a short block.
    return length > kUDCHeaderSize && GetU32(data) == kUDCMagic;
}

} // namespace

UDataCompression::UDataCompression()
    : mCompressionWork(new char[kUDCImplodeWorkSize]),
      mDecompressionWork(new char[kUDCExplodeWorkSize])
{}

UDataCompression::~UDataCompression()
{
    delete[] mCompressionWork;
    delete[] mDecompressionWork;
}

ESResult UDataCompression::Compress(const char* in, unsigned long inLength, char* out,
                                    unsigned long outRoom, unsigned long& outLength,
                                    unsigned long dictionarySize)
{
    outLength = 0;
    if (HasMagic(in, inLength)) {
        return keseAlreadyCompressed;
    }
    if (inLength > 0xFFFFFFFFul) {
        return keseBadData; // the header holds the size in 32 bits
    }
    if (outRoom < kUDCHeaderSize) {
        return keseNoRoom;
    }
    // The header goes out before the codec runs, so a later failure leaves these 12 bytes changed
    // while outLength stays 0.
    PutU32(out, kUDCMagic);
    PutU32(out + 4, static_cast<unsigned int>(inLength));
    PutU32(out + 8, 0);

    Transfer transfer = {in, inLength, out + kUDCHeaderSize, outRoom - kUDCHeaderSize, 0, 0};
    std::memset(mCompressionWork, 0, kUDCImplodeWorkSize);
    unsigned int mode = kUDCBinary;
    unsigned int dictionary = static_cast<unsigned int>(dictionarySize);
    // A size wider than 32 bits could be cut down to a valid one, as 0x100001000 to 4096; 0 is no
    // accepted size, so the codec sees the error.
    if (dictionarySize != dictionary) {
        dictionary = 0;
    }
    const unsigned int result =
        implode(UDCReadBuffer, UDCWriteBuffer, mCompressionWork, &transfer, &mode, &dictionary);
    if (result != kUDCOK) {
        ESVerify(__FILE__, __LINE__, "PKWARE implode() error!");
        return keseCodecFailed;
    }
    if (transfer.mProduced > transfer.mRoom) {
        return keseNoRoom;
    }
    outLength = transfer.mProduced + kUDCHeaderSize;
    return keseOK;
}

ESResult UDataCompression::Decompress(const char* in, unsigned long inLength, char* out,
                                      unsigned long outRoom, unsigned long& outLength)
{
    outLength = 0;
    if (!HasMagic(in, inLength)) {
        return keseNotCompressed;
    }
    Transfer transfer = {in + kUDCHeaderSize, inLength - kUDCHeaderSize, out, outRoom, 0, 0};
    std::memset(mDecompressionWork, 0, kUDCExplodeWorkSize);
    if (explode(UDCReadBuffer, UDCWriteBuffer, mDecompressionWork, &transfer) != kUDCOK) {
        return keseCodecFailed;
    }
    if (transfer.mProduced > transfer.mRoom) {
        return keseNoRoom;
    }
    outLength = transfer.mProduced;
    return keseOK;
}

bool UDataCompression::GetIsCompressed(const char* data, unsigned long length)
{
    return HasMagic(data, length);
}

ESResult UDataCompression::GetDecompressedSize(const char* data, unsigned long length,
                                               unsigned long& size)
{
    if (!HasMagic(data, length)) {
        size = 0;
        return keseNotCompressed;
    }
    size = GetU32(data + 4);
    return keseOK;
}

unsigned long UDataCompression::GetLargestDecompressedSize(unsigned long blockLength)
{
    // 518 bytes per 22 bits is less than 189 bytes per stream byte.
    return blockLength > kUDCHeaderSize ? (blockLength - kUDCHeaderSize) * 189 : 0;
}

unsigned int UDataCompression::UDCReadBuffer(char* buffer, unsigned int* size, void* record)
{
    Transfer& transfer = *static_cast<Transfer*>(record);
    const std::size_t left = transfer.mSourceLength - transfer.mTaken;
    // Returning 0 tells the codec that the input has ended.
    if (left == 0) {
        return 0;
    }
    const std::size_t n = left < *size ? left : *size;
    std::memcpy(buffer, transfer.mSource + transfer.mTaken, n);
    transfer.mTaken += n;
    return static_cast<unsigned int>(n);
}

void UDataCompression::UDCWriteBuffer(char* buffer, unsigned int* size, void* record)
{
    Transfer& transfer = *static_cast<Transfer*>(record);
    // A block that would cross the end of the room is dropped, and so is every later one; the count
    // still tells the full size.
    if (transfer.mProduced <= transfer.mRoom && *size <= transfer.mRoom - transfer.mProduced) {
        // The first test keeps the unsigned subtraction from wrapping. With room 100 and 90
        // produced, a block of 20 is skipped and the count becomes 110, which shuts out later
        // blocks.
        std::memcpy(transfer.mDestination + transfer.mProduced, buffer, *size);
    }
    transfer.mProduced += *size;
}
