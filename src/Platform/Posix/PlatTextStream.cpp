#include "PlatError.h"
#include "PlatFile.h"
#include "PlatPath.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <sys/types.h>

namespace {

constexpr size_t kSkipChunk = 4096;

// The state behind a text-mode read stream: CR LF pairs of the binary file are delivered as LF.
struct TextReader
{
    FILE* file;
    int lookAhead;     // a byte kept after a lone CR, or EOF for none
    int64_t position;  // in characters; past the end after a seek beyond it
    int64_t delivered; // characters actually delivered from the file's start up to its place
};

// Delivers up to count characters; the number delivered, or -1 when the file failed first.
int64_t DeliverText(TextReader* const reader, char* const buffer, const size_t count)
{
    size_t delivered = 0;
    while (delivered < count) {
        int c = reader->lookAhead;
        reader->lookAhead = EOF;
        if (c == EOF)
            c = fgetc(reader->file);
        if (c == EOF)
            break;
        if (c == '\r') {
            const int next = fgetc(reader->file);
            if (next == '\n')
                c = '\n';
            else
                reader->lookAhead = next;
        }
        buffer[delivered++] = static_cast<char>(c);
    }
    if (delivered == 0 && ferror(reader->file))
        return -1;
    reader->position += static_cast<int64_t>(delivered);
    reader->delivered += static_cast<int64_t>(delivered);
    return static_cast<int64_t>(delivered);
}

// Skips count characters in chunks; false when the file failed.
bool SkipText(TextReader* const reader, int64_t count)
{
    char chunk[kSkipChunk];
    while (count > 0) {
        const size_t want =
            count < static_cast<int64_t>(kSkipChunk) ? static_cast<size_t>(count) : kSkipChunk;
        const int64_t got = DeliverText(reader, chunk, want);
        if (got <= 0)
            return got == 0 && !ferror(reader->file);
        count -= got;
    }
    return true;
}

// The new position, or -1 with errno set. A seek refused for its target keeps the reader where
// it was, so the stream keeps its place.
int64_t SeekText(TextReader* const reader, const int64_t offset, const int whence)
{
    const int64_t start = reader->position;
    int64_t target = 0;
    if (whence == SEEK_CUR || whence == SEEK_END) {
        if (whence == SEEK_END) {
            if (!SkipText(reader, INT64_MAX))
                return -1;
            // The end is the length delivered, even when an earlier seek went beyond it.
            reader->position = reader->delivered;
        }
        if (offset == 0)
            return reader->position;
        // Positions are never negative, so only a positive offset can pass the largest one.
        const bool beyond = offset > INT64_MAX - reader->position;
        target = beyond ? -1 : reader->position + offset;
        if (target < 0) {
            if (reader->position != start)
                SeekText(reader, start, SEEK_SET);
            errno = beyond ? EOVERFLOW : EINVAL;
            return -1;
        }
    } else if (whence == SEEK_SET) {
        target = offset;
    } else {
        errno = EINVAL;
        return -1;
    }
    if (target < 0) {
        errno = EINVAL;
        return -1;
    }
    if (target < reader->position) {
        if (fseek(reader->file, 0, SEEK_SET) != 0)
            return -1;
        reader->lookAhead = EOF;
        reader->position = 0;
        reader->delivered = 0;
    }
    if (!SkipText(reader, target - reader->position))
        return -1;
    // Beyond the end the position still becomes the target; the next read delivers nothing.
    reader->position = target;
    return target;
}

int CloseText(TextReader* const reader)
{
    const int result = fclose(reader->file);
    delete reader;
    return result;
}

#ifdef __APPLE__
int ReadTextFn(void* const cookie, char* const buffer, const int count)
{
    return static_cast<int>(DeliverText(static_cast<TextReader*>(cookie), buffer,
                                        count > 0 ? static_cast<size_t>(count) : 0));
}

fpos_t SeekTextFn(void* const cookie, const fpos_t offset, const int whence)
{
    return static_cast<fpos_t>(
        SeekText(static_cast<TextReader*>(cookie), static_cast<int64_t>(offset), whence));
}

int CloseTextFn(void* const cookie)
{
    return CloseText(static_cast<TextReader*>(cookie));
}

FILE* WrapText(TextReader* const reader)
{
    return funopen(reader, ReadTextFn, nullptr, SeekTextFn, CloseTextFn);
}
#else
ssize_t ReadTextFn(void* const cookie, char* const buffer, const size_t count)
{
    return static_cast<ssize_t>(DeliverText(static_cast<TextReader*>(cookie), buffer, count));
}

int SeekTextFn(void* const cookie, off64_t* const offset, const int whence)
{
    const int64_t position =
        SeekText(static_cast<TextReader*>(cookie), static_cast<int64_t>(*offset), whence);
    if (position < 0)
        return -1;
    *offset = static_cast<off64_t>(position);
    return 0;
}

int CloseTextFn(void* const cookie)
{
    return CloseText(static_cast<TextReader*>(cookie));
}

FILE* WrapText(TextReader* const reader)
{
    const cookie_io_functions_t functions{ReadTextFn, nullptr, SeekTextFn, CloseTextFn};
    return fopencookie(reader, "r", functions);
}
#endif

} // namespace

FILE* PlatFOpen(const char* const path, const char* const mode)
{
    if (mode == nullptr)
        return nullptr;
    std::string native;
    if (!PlatPosix::ResolvePath(path, native))
        return nullptr;
    std::string systemMode;
    for (const char* m = mode; *m != 0; ++m) {
        if (*m != 't')
            systemMode += *m;
    }
    const bool textRead = systemMode.find('b') == std::string::npos &&
                          systemMode.find('r') != std::string::npos &&
                          systemMode.find('+') == std::string::npos;
    if (textRead)
        systemMode += 'b';

    FILE* const file = fopen(native.c_str(), systemMode.c_str());
    if (file == nullptr) {
        PlatPosix::FailErrno();
        return nullptr;
    }
    if (!textRead)
        return file;
    TextReader* const reader = new (std::nothrow) TextReader{file, EOF, 0, 0};
    if (reader == nullptr) {
        fclose(file);
        PlatPosix::SetLastError(kPlatErrorNotEnoughMemory);
        return nullptr;
    }
    FILE* const stream = WrapText(reader);
    if (stream == nullptr) {
        delete reader;
        fclose(file);
        PlatPosix::SetLastError(kPlatErrorNotEnoughMemory);
        return nullptr;
    }
    return stream;
}
