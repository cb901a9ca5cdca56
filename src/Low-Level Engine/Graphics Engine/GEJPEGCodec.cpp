#include "GEJPEGCodec.h"

#ifdef VH_HAVE_LIBJPEG

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// The error manager: the library's messages are dropped and a fatal error jumps back to the
// function that started the coding.
struct ErrorManager
{
    jpeg_error_mgr mBase;
    std::jmp_buf mReturn;
};

void ExitToCaller(j_common_ptr codec)
{
    ErrorManager* const errors = reinterpret_cast<ErrorManager*>(codec->err);
    std::longjmp(errors->mReturn, 1);
}

// Messages are dropped, but warnings (level -1) are still counted, as the library's own handler
// does: they tell a stream the library completed after damage.
void DropMessage(j_common_ptr codec, int level)
{
    if (level < 0)
        ++codec->err->num_warnings;
}
void DropOutput(j_common_ptr) {}

// A progressive stream of very many scans is refused rather than decoded for minutes.
constexpr int kMaximumScans = 256;

void WatchScans(j_common_ptr codec)
{
    if (codec->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(codec)->input_scan_number > kMaximumScans)
        ExitToCaller(codec);
}

void InstallErrors(ErrorManager& errors)
{
    jpeg_std_error(&errors.mBase);
    errors.mBase.error_exit = ExitToCaller;
    errors.mBase.emit_message = DropMessage;
    errors.mBase.output_message = DropOutput;
}

// Holds only plain data, so that the jump back out of the library skips no destructor. The
// decoded rows go into rgb, which the caller owns.
ESResult Decode(const uint8_t* bytes, size_t size, bool headerOnly, std::vector<uint8_t>* rgb,
                unsigned long& width, unsigned long& height, unsigned long& components,
                size_t& consumed, bool* completed)
{
    jpeg_decompress_struct codec;
    ErrorManager errors;
    codec.err = &errors.mBase;
    InstallErrors(errors);
    if (setjmp(errors.mReturn) != 0) {
        jpeg_destroy_decompress(&codec);
        return keseBadData;
    }
    jpeg_create_decompress(&codec);
    jpeg_progress_mgr progress;
    progress.progress_monitor = WatchScans;
    codec.progress = &progress;
    jpeg_mem_src(&codec, bytes, static_cast<unsigned long>(size));
    if (jpeg_read_header(&codec, TRUE) != JPEG_HEADER_OK || codec.image_width == 0 ||
        codec.image_height == 0 || codec.image_width > kGEJPEGMaximumSide ||
        codec.image_height > kGEJPEGMaximumSide ||
        (codec.num_components != 1 && codec.num_components != 3)) {
        jpeg_destroy_decompress(&codec);
        return keseBadData;
    }
    width = codec.image_width;
    height = codec.image_height;
    components = static_cast<unsigned long>(codec.num_components);
    if (!headerOnly) {
        codec.out_color_space = JCS_RGB;
        jpeg_start_decompress(&codec);
        rgb->assign(static_cast<size_t>(width) * height * 3, 0);
        while (codec.output_scanline < codec.output_height) {
            JSAMPROW row = rgb->data() + static_cast<size_t>(codec.output_scanline) * width * 3;
            jpeg_read_scanlines(&codec, &row, 1);
        }
        // Every row came out, even if the library had to finish a stream cut short.
        *completed = true;
        jpeg_finish_decompress(&codec);
        consumed = size - codec.src->bytes_in_buffer;
    }
    // A warning means damaged data that the library papered over (a truncated stream, say).
    const bool damaged = errors.mBase.num_warnings != 0;
    jpeg_destroy_decompress(&codec);
    return damaged ? keseBadData : keseOK;
}

ESResult Encode(const uint8_t* rgb, unsigned long width, unsigned long height, int quality,
                unsigned long components, unsigned char*& buffer, unsigned long& length)
{
    jpeg_compress_struct codec;
    ErrorManager errors;
    codec.err = &errors.mBase;
    InstallErrors(errors);
    if (setjmp(errors.mReturn) != 0) {
        jpeg_destroy_compress(&codec);
        return keseBadData;
    }
    jpeg_create_compress(&codec);
    jpeg_mem_dest(&codec, &buffer, &length);
    codec.image_width = static_cast<JDIMENSION>(width);
    codec.image_height = static_cast<JDIMENSION>(height);
    codec.input_components = static_cast<int>(components);
    codec.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, quality, TRUE);
    jpeg_start_compress(&codec, TRUE);
    while (codec.next_scanline < codec.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(rgb) +
                       static_cast<size_t>(codec.next_scanline) * width * components;
        jpeg_write_scanlines(&codec, &row, 1);
    }
    jpeg_finish_compress(&codec);
    jpeg_destroy_compress(&codec);
    return keseOK;
}

} // namespace

ESResult GEReadJPEGHeader(const uint8_t* bytes, size_t size, unsigned long& width,
                          unsigned long& height, unsigned long& components)
{
    width = height = components = 0;
    if (bytes == nullptr || size == 0)
        return keseBadData;
    size_t consumed = 0;
    return Decode(bytes, size, true, nullptr, width, height, components, consumed, nullptr);
}

ESResult GEDecodeJPEG(const uint8_t* bytes, size_t size, std::vector<uint8_t>& rgb,
                      unsigned long& width, unsigned long& height, unsigned long& components,
                      size_t& consumed)
{
    width = height = components = 0;
    consumed = 0;
    rgb.clear();
    if (bytes == nullptr || size == 0)
        return keseBadData;
    bool completed = false;
    const ESResult result =
        Decode(bytes, size, false, &rgb, width, height, components, consumed, &completed);
    // A damaged stream that the library still completed keeps its rows and sizes.
    if (result != keseOK && !completed) {
        rgb.clear();
        width = height = components = 0;
    }
    return result;
}

ESResult GEEncodeJPEG(const uint8_t* rgb, unsigned long width, unsigned long height, int quality,
                      std::vector<uint8_t>& out, unsigned long components)
{
    if (rgb == nullptr || width == 0 || height == 0 || width > 65500 || height > 65500 ||
        (components != 1 && components != 3))
        return keseBadData;
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    const ESResult result = Encode(rgb, width, height, quality, components, buffer, length);
    if (result == keseOK)
        out.insert(out.end(), buffer, buffer + length);
    std::free(buffer);
    return result;
}

#else

ESResult GEReadJPEGHeader(const uint8_t*, size_t, unsigned long& width, unsigned long& height,
                          unsigned long& components)
{
    width = height = components = 0;
    return keseBadData;
}

ESResult GEDecodeJPEG(const uint8_t*, size_t, std::vector<uint8_t>& rgb, unsigned long& width,
                      unsigned long& height, unsigned long& components, size_t& consumed)
{
    rgb.clear();
    width = height = components = 0;
    consumed = 0;
    return keseBadData;
}

ESResult GEEncodeJPEG(const uint8_t*, unsigned long, unsigned long, int, std::vector<uint8_t>&,
                      unsigned long)
{
    return keseBadData;
}

#endif
