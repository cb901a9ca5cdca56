// Text-mode read streams: the input is a script of reads and seeks (its length in the first byte,
// three bytes a step) followed by the file's bytes. Each step is done on a stream opened by
// PlatFOpen and on a plain model of the delivered text (CR LF pairs read as LF), and both must
// agree on every character, position and refusal.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PlatFile.h"
#include "PlatPath.h"
#include "VHFuzzSupport.h"

namespace {

// The text a text-mode read delivers from the file's bytes.
std::string Delivered(const uint8_t* data, size_t size)
{
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n')
            continue;
        text += static_cast<char>(data[i]);
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PlatPathSetVolumeRoot('C', VHFuzz::Scratch::Get().NativeRoot().c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VHFuzz::Input input(data, size);
    const size_t steps = input.U8() % 32;
    const std::vector<uint8_t> script = input.Bytes(steps * 3);
    const std::vector<uint8_t> bytes = input.Rest();
    VHFuzz::Scratch::Get().Write("t.txt", bytes.data(), bytes.size());
    const std::string text = Delivered(bytes.data(), bytes.size());
    const long length = static_cast<long>(text.size());

    FILE* const stream = PlatFOpen("C:\\t.txt", "r");
    if (stream == nullptr)
        std::abort();
    long position = 0;
    for (size_t at = 0; at + 3 <= script.size(); at += 3) {
        const uint8_t op = script[at];
        const long amount = static_cast<int16_t>(script[at + 1] | (script[at + 2] << 8));
        switch (op % 5) {
        case 0: { // a read of up to 512 characters
            const size_t want = static_cast<size_t>(amount & 0x1FF);
            std::string got(want, '\0');
            const size_t read = std::fread(got.data(), 1, want, stream);
            const size_t expected =
                position >= length ? 0 : std::min(want, static_cast<size_t>(length - position));
            if (read != expected ||
                (read != 0 && got.compare(0, read, text, static_cast<size_t>(position), read) != 0))
                std::abort();
            position += static_cast<long>(read);
            break;
        }
        case 1: { // one character
            const int c = std::fgetc(stream);
            const int expected =
                position < length ? static_cast<unsigned char>(text[position]) : EOF;
            if (c != expected)
                std::abort();
            if (c != EOF)
                ++position;
            break;
        }
        default: { // a seek from the start, the current place or the end
            const int origin = op % 5 == 2 ? SEEK_SET : op % 5 == 3 ? SEEK_CUR : SEEK_END;
            const long base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? position : length;
            const long target = base + amount;
            const int result = std::fseek(stream, amount, origin);
            if ((result == 0) != (target >= 0))
                std::abort();
            if (result == 0)
                position = target;
            break;
        }
        }
        if (std::ftell(stream) != position)
            std::abort();
    }
    std::fclose(stream);
    return 0;
}
