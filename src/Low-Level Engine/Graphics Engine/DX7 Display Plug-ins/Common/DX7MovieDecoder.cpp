/*
 * Reads an MPEG program stream from a file or a block of memory through FFmpeg and hands out timed
 * BGRA pictures and interleaved stereo float sound from two queues. Both open functions end in
 * Open, which checks the first bytes, opens the demuxer and lets OpenStreams choose one video and
 * at most one audio stream. After that the caller pulls: while the wanted queue is empty, Pump
 * reads one packet, and its output may land in either queue. Queues, clocks and the reused packet
 * and frames are shared without a lock here, so calls on one decoder must not overlap. When
 * looping, Rewind starts another pass whose times continue those of the last. Built without
 * VH_HAVE_FFMPEG, both open functions fail with a message.
 */
#include "DX7MovieDecoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#ifdef VH_HAVE_FFMPEG
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}
#endif

namespace {

#ifdef VH_HAVE_FFMPEG

// The block in which FFmpeg reads memory input.
constexpr int kReadBlock = 32768;
// The longest time in seconds between the end of one video frame and the next frame.
constexpr double kLongestGap = 1.0;
// The highest audio rate taken as meaningful.
constexpr int kHighestSampleRate = 384000;
// The row alignment of the converted picture, in bytes.
constexpr int kPictureAlign = 64;

// Turns an FFmpeg error code into text; the buffer starts zeroed and av_strerror terminates what
// it writes, so the result is a valid string for unknown codes too.
std::string Describe(const int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Video streams of other codecs are still counted by OpenStreams but cannot be chosen.
bool IsMovieVideo(const AVCodecID id)
{
    return id == AV_CODEC_ID_MPEG1VIDEO || id == AV_CODEC_ID_MPEG2VIDEO;
}

bool IsMovieAudio(const AVCodecID id)
{
    return id == AV_CODEC_ID_MP1 || id == AV_CODEC_ID_MP2 || id == AV_CODEC_ID_MP3;
}

// Whether the bytes begin as an MPEG program stream does: with the start code of a pack header
// (0x000001BA). Another container (MP4, Matroska, AVI...) would only read as a damaged stream.
bool StartsAsProgramStream(const uint8_t* const bytes, const size_t size)
{
    // The size test comes first, so fewer than four bytes answer false without being read.
    return size >= 4 && bytes[0] == 0x00 && bytes[1] == 0x00 && bytes[2] == 0x01 &&
           bytes[3] == 0xBA;
}

// The same for the start of a file; true when it cannot be read, so that opening it says why.
bool FileStartsAsProgramStream(const char* const path)
{
    std::FILE* const file = std::fopen(path, "rb");
    if (file == nullptr)
        return true;
    uint8_t start[4] = {};
    // The count really read is passed on, so a file of three bytes fails the size test instead of
    // being judged by the zeros in start.
    const size_t read = std::fread(start, 1, sizeof start, file);
    std::fclose(file);
    return StartsAsProgramStream(start, read);
}

// FFmpeg's own messages about damaged input stay quiet: the decoder reports what matters.
void QuietLibraryLog()
{
    // The log level belongs to the whole process, not to one decoder, so it is set once however
    // many movies are opened and from whichever thread.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
}

// A decoder for the stream on one thread of its own caller, or null.
AVCodecContext* OpenDecoder(const AVStream* const stream)
{
    const AVCodec* const codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec == nullptr)
        return nullptr;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (context == nullptr)
        return nullptr;
    if (avcodec_parameters_to_context(context, stream->codecpar) < 0) {
        avcodec_free_context(&context);
        return nullptr;
    }
    // One thread keeps FFmpeg from starting workers of its own, so decoding runs inside the call
    // that sends the packet or receives the frame.
    context->thread_count = 1;
    context->pkt_timebase = stream->time_base;
    // avcodec_free_context also sets the pointer to null, so a failed open reaches the return
    // below as null.
    if (avcodec_open2(context, codec, nullptr) < 0)
        avcodec_free_context(&context);
    return context;
}

#endif

} // namespace

DX7MovieDecoder* DX7MovieDecoder::OpenFile(const char* const path, std::string& error)
{
#ifdef VH_HAVE_FFMPEG
    if (path == nullptr || *path == '\0') {
        error = "no file named";
        return nullptr;
    }
    QuietLibraryLog();
    // Open takes the new decoder over and deletes it on failure, so nothing is left to release
    // here.
    return Open(new DX7MovieDecoder(), path, error);
#else
    (void)path;
    error = "this build decodes no movies";
    return nullptr;
#endif
}

DX7MovieDecoder* DX7MovieDecoder::OpenMemory(const uint8_t* const data, const size_t size,
                                             std::string& error)
{
#ifdef VH_HAVE_FFMPEG
    if (data == nullptr || size == 0) {
        error = "no bytes";
        return nullptr;
    }
    QuietLibraryLog();
    DX7MovieDecoder* const decoder = new DX7MovieDecoder();
    // The bytes are copied before Open runs: Open looks at the start of mMemory, and ReadMemory
    // serves from it for the decoder's whole life, so the caller may release data after this call.
    decoder->mMemory.assign(data, data + size);
    uint8_t* const block = static_cast<uint8_t*>(av_malloc(kReadBlock));
    // The decoder is the opaque pointer given back to ReadMemory and SeekMemory. The 0 makes the
    // context read-only, which is why the write callback is null.
    decoder->mIO = block != nullptr ? avio_alloc_context(block, kReadBlock, 0, decoder, &ReadMemory,
                                                         nullptr, &SeekMemory)
                                    : nullptr;
    decoder->mFormat = decoder->mIO != nullptr ? avformat_alloc_context() : nullptr;
    if (decoder->mFormat == nullptr) {
        // Once the I/O context exists it owns the block and the destructor frees it with the
        // context; only when that context could not be made does the block have to be freed here.
        if (decoder->mIO == nullptr)
            av_free(block);
        error = "out of memory";
        delete decoder;
        return nullptr;
    }
    decoder->mFormat->pb = decoder->mIO;
    // With this flag avformat_close_input leaves pb alone, so mIO stays ours to free in the
    // destructor.
    decoder->mFormat->flags |= AVFMT_FLAG_CUSTOM_IO;
    return Open(decoder, nullptr, error);
#else
    (void)data, (void)size;
    error = "this build decodes no movies";
    return nullptr;
#endif
}

DX7MovieDecoder::~DX7MovieDecoder()
{
#ifdef VH_HAVE_FFMPEG
    // FFmpeg's free functions accept null, so a decoder that failed halfway through opening is
    // destroyed by the same path as a complete one.
    sws_freeContext(mScaler);
    swr_free(&mResampler);
    av_frame_free(&mPicture);
    av_frame_free(&mFrame);
    av_packet_free(&mPacket);
    avcodec_free_context(&mVideo);
    avcodec_free_context(&mAudio);
    if (mFormat != nullptr)
        avformat_close_input(&mFormat);
    // The I/O context goes after the format context that reads through it. The buffer is taken
    // from mIO and not from the block first allocated, because FFmpeg may have replaced it
    // meanwhile.
    if (mIO != nullptr) {
        av_freep(&mIO->buffer);
        avio_context_free(&mIO);
    }
#endif
}

// While sound is off, Pump drops audio packets undecoded, so a caller that takes only pictures
// does not pile up blocks in the audio queue. Blocks already waiting are thrown away, and packets
// passed over are not decoded later.
void DX7MovieDecoder::SetAudioEnabled(const bool enabled)
{
    mAudioEnabled = enabled;
    if (!enabled)
        mAudioBlocks.clear();
}

bool DX7MovieDecoder::NextVideoFrame(DX7MovieVideoFrame& frame)
{
    // One Pump may yield no picture, because the packet was sound or the decoder is still holding
    // frames back, so this repeats until a picture arrives or Pump reports the end. Sound decoded
    // on the way stays queued for NextAudioBlock.
    while (mVideoFrames.empty()) {
        if (mVideo == nullptr || !Pump())
            return false;
    }
    frame = std::move(mVideoFrames.front());
    mVideoFrames.pop_front();
    return true;
}

bool DX7MovieDecoder::NextAudioBlock(DX7MovieAudioBlock& block)
{
    // Like NextVideoFrame, but it also gives up at once while sound is disabled; otherwise it
    // would read to the end of the input for blocks that cannot come and queue all the pictures on
    // the way.
    while (mAudioBlocks.empty()) {
        if (mAudio == nullptr || !mAudioEnabled || !Pump())
            return false;
    }
    block = std::move(mAudioBlocks.front());
    mAudioBlocks.pop_front();
    return true;
}

// The end of the input alone is not enough: frames drained from the decoders may still wait in
// either queue.
bool DX7MovieDecoder::HasEnded() const
{
    return mInputEnded && mVideoFrames.empty() && mAudioBlocks.empty();
}

#ifdef VH_HAVE_FFMPEG

// Takes ownership of decoder: it is returned when opened and deleted on each failure, with the
// reason in error. A null path means that the input is mMemory, read through the I/O context
// already attached to mFormat.
DX7MovieDecoder* DX7MovieDecoder::Open(DX7MovieDecoder* const decoder, const char* const path,
                                       std::string& error)
{
    const bool programStream =
        path != nullptr ? FileStartsAsProgramStream(path)
                        : StartsAsProgramStream(decoder->mMemory.data(), decoder->mMemory.size());
    if (!programStream) {
        error = "not an MPEG program stream";
        delete decoder;
        return nullptr;
    }
    // Only the MPEG program stream demuxer reads the input, and a path is always a local file:
    // a name that reads like another protocol's address opens no such thing. A failed open frees
    // the format context.
    const std::string url = path != nullptr ? std::string("file:") + path : std::string();
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int opened =
        avformat_open_input(&decoder->mFormat, path != nullptr ? url.c_str() : nullptr,
                            av_find_input_format("mpeg"), &options);
    // avformat_open_input leaves the options it did not use in the dictionary, so it is freed
    // whether or not the open succeeded.
    av_dict_free(&options);
    if (opened < 0) {
        error = "the input is no MPEG program stream (" + Describe(opened) + ")";
        delete decoder;
        return nullptr;
    }
    if (!decoder->OpenStreams(error)) {
        delete decoder;
        return nullptr;
    }
    return decoder;
}

// Chooses the streams, opens their decoders and allocates the reused packet and frames. On false
// the caller deletes the decoder, so whatever was already made is left for the destructor.
bool DX7MovieDecoder::OpenStreams(std::string& error)
{
    const int found = avformat_find_stream_info(mFormat, nullptr);
    if (found < 0) {
        error = "its streams cannot be read (" + Describe(found) + ")";
        return false;
    }
    for (unsigned int index = 0; index < mFormat->nb_streams; ++index) {
        const AVCodecParameters* const parameters = mFormat->streams[index]->codecpar;
        if (parameters->codec_type == AVMEDIA_TYPE_VIDEO) {
            ++mVideoStreamCount;
            // The first stream of a playable codec wins; the counter includes the unplayable ones
            // as well.
            if (mVideoStream < 0 && IsMovieVideo(parameters->codec_id))
                mVideoStream = static_cast<int>(index);
        } else if (parameters->codec_type == AVMEDIA_TYPE_AUDIO) {
            ++mAudioStreamCount;
            if (mAudioStream < 0 && IsMovieAudio(parameters->codec_id))
                mAudioStream = static_cast<int>(index);
        }
    }
    if (mVideoStream < 0) {
        error = "it has no MPEG video stream";
        return false;
    }
    const AVStream* const video = mFormat->streams[mVideoStream];
    const int width = video->codecpar->width;
    const int height = video->codecpar->height;
    // The sizes are checked as signed numbers before the casts, as a negative one would turn into
    // a huge unsigned value. The limit also bounds the memory of each picture, width * height * 4
    // bytes.
    if (width <= 0 || height <= 0 || static_cast<unsigned long>(width) > kDX7MovieLargestEdge ||
        static_cast<unsigned long>(height) > kDX7MovieLargestEdge) {
        char text[64];
        std::snprintf(text, sizeof text, "its video size %d x %d is not playable", width, height);
        error = text;
        return false;
    }
    mVideo = OpenDecoder(video);
    if (mVideo == nullptr) {
        error = "its video cannot be decoded";
        return false;
    }
    mWidth = static_cast<unsigned long>(width);
    mHeight = static_cast<unsigned long>(height);
    const AVRational rate = av_guess_frame_rate(mFormat, const_cast<AVStream*>(video), nullptr);
    // Only a rate from 1 to 240 frames a second is believed, so 25 gives 0.04 s; otherwise
    // mFrameDuration keeps the value it had.
    if (rate.num > 0 && rate.den > 0 && av_q2d(rate) >= 1.0 && av_q2d(rate) <= 240.0)
        mFrameDuration = 1.0 / av_q2d(rate);
    // A file whose sound cannot be decoded plays silently.
    if (mAudioStream >= 0) {
        const AVStream* const audio = mFormat->streams[mAudioStream];
        const int sampleRate = audio->codecpar->sample_rate;
        if (sampleRate > 0 && sampleRate <= kHighestSampleRate)
            mAudio = OpenDecoder(audio);
        // With the index back at -1 no packet matches the audio stream in Pump, and the null
        // mAudio makes NextAudioBlock return false.
        if (mAudio != nullptr)
            mSampleRate = static_cast<unsigned long>(sampleRate);
        else
            mAudioStream = -1;
    }
    mPacket = av_packet_alloc();
    mFrame = av_frame_alloc();
    mPicture = av_frame_alloc();
    if (mPacket == nullptr || mFrame == nullptr || mPicture == nullptr) {
        error = "out of memory";
        return false;
    }
    mPicture->format = AV_PIX_FMT_BGRA;
    mPicture->width = width;
    mPicture->height = height;
    // Rows aligned for the widest vector stores, with FFmpeg's padding after the last one.
    if (av_frame_get_buffer(mPicture, kPictureAlign) < 0) {
        error = "out of memory";
        return false;
    }
    return true;
}

// Does one step of work: reads a packet and decodes it if it belongs to a chosen stream. True
// means that something was done, not that a frame was queued; false comes only after the input has
// ended.
bool DX7MovieDecoder::Pump()
{
    if (mInputEnded)
        return false;
    const int read = av_read_frame(mFormat, mPacket);
    if (read < 0) {
        // The end of the input, or input that breaks off: the decoders give what they hold.
        if (mLoop && Rewind())
            return true;
        // Draining queues the last frames, so this call still returns true to let the caller look
        // at its queue again; the next call returns false.
        Drain();
        mInputEnded = true;
        return true;
    }
    if (mPacket->stream_index == mVideoStream)
        Decode(mVideo, mPacket);
    else if (mPacket->stream_index == mAudioStream && mAudioEnabled)
        Decode(mAudio, mPacket);
    // The packet is reused, so its data is released after each read, also when it belonged to a
    // stream that is not decoded.
    av_packet_unref(mPacket);
    return true;
}

// Sends one packet and queues all that the decoder then gives. A null packet starts draining: the
// decoder hands out the frames it held back and then reports its end.
void DX7MovieDecoder::Decode(AVCodecContext* const decoder, const AVPacket* const packet)
{
    const auto receive = [this, decoder] {
        if (decoder == mVideo)
            ReceiveVideo();
        else
            ReceiveAudio();
    };
    // A damaged packet is left out (the decoder refuses it); the stream goes on with the next.
    // A decoder that already drained answers the end again, which is no fault either.
    if (avcodec_send_packet(decoder, packet) == AVERROR(EAGAIN)) {
        // EAGAIN means that the decoder takes no input until its output has been fetched, so the
        // frames are received first and the same packet is sent again; without the second send it
        // would be lost.
        receive();
        avcodec_send_packet(decoder, packet);
    }
    receive();
}

void DX7MovieDecoder::Drain()
{
    if (mVideo != nullptr)
        Decode(mVideo, nullptr);
    if (mAudio != nullptr && mAudioEnabled)
        Decode(mAudio, nullptr);
}

// Starts the next pass of a looping movie; false when it cannot, and Pump then ends the input. The
// drain comes first so that the frames still held count in mPassOutput and move the end times
// before both are used.
bool DX7MovieDecoder::Rewind()
{
    Drain();
    // A pass that gave nothing would give nothing again.
    if (mPassOutput == 0)
        return false;
    // A drained decoder refuses packets until it is flushed, so without this the second pass would
    // give nothing.
    if (mVideo != nullptr)
        avcodec_flush_buffers(mVideo);
    if (mAudio != nullptr)
        avcodec_flush_buffers(mAudio);
    if (av_seek_frame(mFormat, -1, 0, AVSEEK_FLAG_BYTE) < 0)
        return false;
    // The new pass begins where the longer of picture and sound ended, so both start together:
    // with video up to 10.00 s and audio up to 10.02 s it begins at 10.02 s. The sample count and
    // first stamp restart, as both are measured from the pass offset.
    mPassOffset = std::max(mVideoEnd, mAudioEnd);
    mPassSamples = 0;
    mFirstVideoStamp = INT64_MIN;
    mPassOutput = 0;
    return true;
}

void DX7MovieDecoder::ReceiveVideo()
{
    // Each frame received is released again before the next receive, converted or not; a
    // failed receive leaves the frame empty.
    while (avcodec_receive_frame(mVideo, mFrame) >= 0) {
        if (ConvertVideo())
            ++mPassOutput;
        av_frame_unref(mFrame);
    }
}

bool DX7MovieDecoder::ConvertVideo()
{
    // A damaged stream can change the picture's size and form from frame to frame: the scaler
    // follows each frame into the video's own size.
    if (mFrame->width <= 0 || mFrame->height <= 0 || mFrame->data[0] == nullptr)
        return false;
    // The cached context is reused while the frame's size and format stay the same and is replaced
    // when they change. On failure the old one is already gone, so the result must be stored even
    // when it is null.
    mScaler = sws_getCachedContext(mScaler, mFrame->width, mFrame->height,
                                   static_cast<AVPixelFormat>(mFrame->format),
                                   static_cast<int>(mWidth), static_cast<int>(mHeight),
                                   AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (mScaler == nullptr)
        return false;
    if (sws_scale(mScaler, mFrame->data, mFrame->linesize, 0, mFrame->height, mPicture->data,
                  mPicture->linesize) != static_cast<int>(mHeight))
        return false;
    DX7MovieVideoFrame frame;
    const size_t row = mWidth * 4;
    frame.mBGRA.resize(row * mHeight);
    // The rows of mPicture are padded for alignment while those of mBGRA are packed, so they are
    // copied one by one: at a width of 350 a row holds 1400 bytes but lies 1408 apart in mPicture.
    for (unsigned long y = 0; y < mHeight; ++y)
        std::memcpy(frame.mBGRA.data() + y * row,
                    mPicture->data[0] + static_cast<size_t>(y) * mPicture->linesize[0], row);
    // Time stamps count from the first frame of the pass; a frame without one follows the one
    // before.
    const AVRational base = mFormat->streams[mVideoStream]->time_base;
    // With a time base of 1/90000, a first stamp of 90000 and a next one of 93600, the second
    // frame falls 3600 / 90000 = 0.04 s after the pass offset. Without a stamp the frame starts at
    // mVideoEnd, where the last one stops.
    double time = mVideoEnd;
    const int64_t stamp = mFrame->best_effort_timestamp;
    if (stamp != AV_NOPTS_VALUE && base.den > 0 && base.num > 0) {
        if (mFirstVideoStamp == INT64_MIN)
            mFirstVideoStamp = stamp;
        // In doubles: damaged stamps lie further apart than a 64-bit difference holds.
        time = mPassOffset +
               (static_cast<double>(stamp) - static_cast<double>(mFirstVideoStamp)) * av_q2d(base);
    }
    // Times never go back, and a damaged stamp never holds the picture for longer than
    // kLongestGap.
    time = std::clamp(time, mLastVideoTime, mVideoEnd + kLongestGap);
    // The clamp needs its lower bound to be no greater than its upper one. This holds from frame
    // to frame because mVideoEnd is raised to the frame's time plus its duration. If the last
    // frame ended at 0.08 s, a stamp at 10 s is pulled back to 1.08 s.
    mLastVideoTime = time;
    frame.mTime = time;
    mVideoEnd = std::max(mVideoEnd, time + mFrameDuration);
    mVideoFrames.push_back(std::move(frame));
    return true;
}

// Converts each decoded frame to interleaved stereo floats at mSampleRate, whatever its own rate,
// format and channel count. Frames with unusable figures are released and passed over.
void DX7MovieDecoder::ReceiveAudio()
{
    while (avcodec_receive_frame(mAudio, mFrame) >= 0) {
        const int channels = mFrame->ch_layout.nb_channels;
        if (channels <= 0 || mFrame->nb_samples <= 0 || mFrame->sample_rate <= 0 ||
            mFrame->sample_rate > kHighestSampleRate) {
            av_frame_unref(mFrame);
            continue;
        }
        // A stream may change its form midway, and a resampler is bound to the input it was made
        // for, so a change in rate, format or channels builds a new one.
        if (mResampler == nullptr || mResamplerRate != mFrame->sample_rate ||
            mResamplerFormat != mFrame->format || mResamplerChannels != channels) {
            swr_free(&mResampler);
            AVChannelLayout in{};
            // A layout that names only a channel count gets FFmpeg's default for that count, so
            // that the resampler knows how to mix it down to stereo.
            if (mFrame->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC)
                av_channel_layout_copy(&in, &mFrame->ch_layout);
            else
                av_channel_layout_default(&in, channels);
            AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
            const int made = swr_alloc_set_opts2(
                &mResampler, &out, AV_SAMPLE_FMT_FLT, static_cast<int>(mSampleRate), &in,
                static_cast<AVSampleFormat>(mFrame->format), mFrame->sample_rate, 0, nullptr);
            av_channel_layout_uninit(&in);
            if (made < 0 || swr_init(mResampler) < 0) {
                // Leaves mResampler null, so the next frame tries again instead of converting with
                // a half-made one.
                swr_free(&mResampler);
                av_frame_unref(mFrame);
                continue;
            }
            mResamplerRate = mFrame->sample_rate;
            mResamplerFormat = mFrame->format;
            mResamplerChannels = channels;
        }
        // An upper bound that includes samples the resampler still holds. The block is sized for
        // it, two floats a stereo frame, and cut to the number really converted below.
        const int capacity = swr_get_out_samples(mResampler, mFrame->nb_samples);
        if (capacity > 0) {
            DX7MovieAudioBlock block;
            block.mSamples.resize(static_cast<size_t>(capacity) * 2);
            uint8_t* out[1] = {reinterpret_cast<uint8_t*>(block.mSamples.data())};
            const int converted =
                swr_convert(mResampler, out, capacity,
                            const_cast<const uint8_t**>(mFrame->extended_data), mFrame->nb_samples);
            if (converted > 0) {
                block.mSamples.resize(static_cast<size_t>(converted) * 2);
                // Sound is timed by counting samples, not by the stream's stamps, so blocks follow
                // each other without gaps: at 44100 Hz, after a first block of 1152 stereo frames,
                // the second starts 1152 / 44100, about 0.026 s, into the pass.
                block.mTime = mPassOffset +
                              static_cast<double>(mPassSamples) / static_cast<double>(mSampleRate);
                mPassSamples += static_cast<uint64_t>(converted);
                mAudioEnd = mPassOffset +
                            static_cast<double>(mPassSamples) / static_cast<double>(mSampleRate);
                mAudioBlocks.push_back(std::move(block));
                ++mPassOutput;
            }
        }
        av_frame_unref(mFrame);
    }
}

// FFmpeg's read callback: copies at most size bytes from the current position and moves it on. The
// end is reported as AVERROR_EOF, since a count of 0 is not how FFmpeg expects to be told of it.
int DX7MovieDecoder::ReadMemory(void* const opaque, uint8_t* const buffer, const int size)
{
    DX7MovieDecoder* const decoder = static_cast<DX7MovieDecoder*>(opaque);
    // Cannot wrap below zero, because reads stop at the end and SeekMemory refuses positions
    // beyond it.
    const size_t left = decoder->mMemory.size() - decoder->mMemoryPosition;
    if (left == 0 || size <= 0)
        return AVERROR_EOF;
    const size_t count = std::min(left, static_cast<size_t>(size));
    std::memcpy(buffer, decoder->mMemory.data() + decoder->mMemoryPosition, count);
    decoder->mMemoryPosition += count;
    return static_cast<int>(count);
}

int64_t DX7MovieDecoder::SeekMemory(void* const opaque, const int64_t offset, const int whence)
{
    DX7MovieDecoder* const decoder = static_cast<DX7MovieDecoder*>(opaque);
    const int64_t size = static_cast<int64_t>(decoder->mMemory.size());
    // With AVSEEK_SIZE FFmpeg asks for the length only, so the position must stay as it is.
    if ((whence & AVSEEK_SIZE) != 0)
        return size;
    int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<int64_t>(decoder->mMemoryPosition); break;
    case SEEK_END: base = size; break;
    default: return -1;
    }
    // Bounding the offset first keeps the sum below from overflowing, as base lies between 0 and
    // size. For 1000 bytes, SEEK_END with -100 gives 900, while SEEK_CUR with 200 from 900 gives
    // 1100 and is refused with the position unchanged.
    if (offset > size || offset < -size)
        return -1;
    const int64_t position = base + offset;
    if (position < 0 || position > size)
        return -1;
    decoder->mMemoryPosition = static_cast<size_t>(position);
    return position;
}

#else

// Keeps the ownership rule of the FFmpeg build: the decoder handed over is deleted when it cannot
// be opened.
DX7MovieDecoder* DX7MovieDecoder::Open(DX7MovieDecoder* const decoder, const char*, std::string&)
{
    delete decoder;
    return nullptr;
}

bool DX7MovieDecoder::OpenStreams(std::string&)
{
    return false;
}

// False tells the pulling loops that nothing more will come, so they return instead of spinning.
bool DX7MovieDecoder::Pump()
{
    return false;
}

#endif
