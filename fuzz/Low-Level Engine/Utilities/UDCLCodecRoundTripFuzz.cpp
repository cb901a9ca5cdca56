// Implode then explode: any data, in either literal mode and with any dictionary size, comes back
// byte for byte, from the engine's explode and from vhblast_explode alike. The first input byte
// picks the mode (bit 0), the dictionary (bits 1-2) and the size of the reader's pieces (bits 3-7:
// 0 for all it asks for, else 4 more bytes than that). Nothing imploded is 4 bytes, which only
// vhblast_explode reads: the engine's explode refuses a first block of fewer than 5 bytes.
#include <cstdlib>
#include <cstring>

#include "UDCLCodecFuzzSupport.h"
#include "vhblast.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const unsigned int dictionaries[] = {1024, 2048, 4096, 4096};
    unsigned int mode = data[0] & 1;
    unsigned int dictionary = dictionaries[(data[0] >> 1) & 3];
    const unsigned int piece = data[0] >> 3 ? (data[0] >> 3) + 4 : 0;
    ++data;
    --size;

    std::vector<char> work(kUDCImplodeWorkSize, 0);
    VHFuzz::CodecTransfer transfer{data, size, 0, piece, {}};
    if (implode(VHFuzz::CodecRead, VHFuzz::CodecWrite, work.data(), &transfer, &mode,
                &dictionary) != kUDCOK)
        std::abort();
    const std::vector<uint8_t>& stream = transfer.mOutput;

    std::vector<uint8_t> back;
    const unsigned int exploded = VHFuzz::Explode(stream.data(), stream.size(), piece, back);
    if (stream.size() < 5) {
        if (size != 0 || exploded != kUDCShortInput)
            std::abort();
    } else if (exploded != kUDCOK || back.size() != size ||
               (size != 0 && std::memcmp(back.data(), data, size) != 0)) {
        std::abort();
    }

    std::vector<uint8_t> reference(size + 1);
    if (vhblast_explode(stream.data(), stream.size(), reference.data(), reference.size()) !=
            static_cast<int64_t>(size) ||
        (size != 0 && std::memcmp(reference.data(), data, size) != 0))
        std::abort();
    return 0;
}
