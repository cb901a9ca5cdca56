// The movie decoder: an MPEG-1 program stream (MPEG-1 or MPEG-2 video, MPEG audio layers 1 to 3)
// read from a file or from memory through FFmpeg, handed out as video frames in 32-bit BGRA
// (bytes b, g, r, a) at the video's size and as blocks of interleaved stereo float samples at the
// audio's own rate, each with its time in seconds from the start. Looping continues the times
// past the end. Damaged or truncated input never crashes: opening answers null with the reason,
// and a stream that breaks off ends early.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct SwrContext;
struct SwsContext;

// The largest video edge the decoder accepts.
constexpr unsigned long kDX7MovieLargestEdge = 4096;

struct DX7MovieVideoFrame
{
    std::vector<uint8_t> mBGRA; // width x 4 bytes a row, no padding
    double mTime = 0.0;
};

struct DX7MovieAudioBlock
{
    std::vector<float> mSamples; // left, right, left, right...
    double mTime = 0.0;
};

class DX7MovieDecoder
{
public:
    // Null and the reason in error when the input is no playable movie.
    static DX7MovieDecoder* OpenFile(const char* path, std::string& error);
    // The decoder keeps its own copy of the bytes.
    static DX7MovieDecoder* OpenMemory(const uint8_t* data, size_t size, std::string& error);
    ~DX7MovieDecoder();
    DX7MovieDecoder(const DX7MovieDecoder&) = delete;
    DX7MovieDecoder& operator=(const DX7MovieDecoder&) = delete;

    unsigned long GetVideoStreamCount() const { return mVideoStreamCount; }
    unsigned long GetAudioStreamCount() const { return mAudioStreamCount; }
    // The size of the frames; 0 without a playable video stream.
    unsigned long GetWidth() const { return mWidth; }
    unsigned long GetHeight() const { return mHeight; }
    // The audio's rate in hertz; 0 without a playable audio stream.
    unsigned long GetSampleRate() const { return mSampleRate; }

    void SetLoop(bool loop) { mLoop = loop; }
    // Audio is decoded only while enabled (the default), so that a silent player keeps no
    // samples it never takes.
    void SetAudioEnabled(bool enabled);

    // The next frame or block in time order of its stream; false when the stream has no more.
    bool NextVideoFrame(DX7MovieVideoFrame& frame);
    bool NextAudioBlock(DX7MovieAudioBlock& block);
    // Every stream has given its last frame or block.
    bool HasEnded() const;

private:
    DX7MovieDecoder() = default;
    // Opens the container (the path, or the decoder's memory input for null) and its streams;
    // deletes the decoder and answers null on failure.
    static DX7MovieDecoder* Open(DX7MovieDecoder* decoder, const char* path, std::string& error);
    // Finds the streams and opens their decoders after the container was opened.
    bool OpenStreams(std::string& error);
    // Reads one packet and decodes it into the queues; false once the input is exhausted and the
    // decoders are drained.
    bool Pump();
    // Tells the decoders that the input has ended and takes what they still hold.
    void Drain();
    // Hands the packet (null: the end of the input) to the video or audio decoder and takes what
    // it gives; a decoder whose output is full gives its frames first and takes the packet again.
    void Decode(AVCodecContext* decoder, const AVPacket* packet);
    // Moves every frame the decoder has ready into its queue.
    void ReceiveVideo();
    // Converts the decoded frame into a queued frame; false when it cannot be converted.
    bool ConvertVideo();
    void ReceiveAudio();
    // Back to the start of the input for another pass; false when the pass gave nothing.
    bool Rewind();

    static int ReadMemory(void* opaque, uint8_t* buffer, int size);
    static int64_t SeekMemory(void* opaque, int64_t offset, int whence);

    std::vector<uint8_t> mMemory;
    size_t mMemoryPosition = 0;
    AVIOContext* mIO = nullptr;
    AVFormatContext* mFormat = nullptr;
    AVCodecContext* mVideo = nullptr;
    AVCodecContext* mAudio = nullptr;
    SwsContext* mScaler = nullptr;
    SwrContext* mResampler = nullptr;
    // The source form the resampler was made for.
    int mResamplerRate = 0;
    int mResamplerFormat = -1;
    int mResamplerChannels = 0;
    AVPacket* mPacket = nullptr;
    AVFrame* mFrame = nullptr;
    // The converted picture at the video's size, in FFmpeg's own aligned and padded buffer: the
    // scaler's vector code stores whole groups of pixels, past the end of a row of a tight buffer.
    AVFrame* mPicture = nullptr;
    int mVideoStream = -1;
    int mAudioStream = -1;
    unsigned long mVideoStreamCount = 0;
    unsigned long mAudioStreamCount = 0;
    unsigned long mWidth = 0;
    unsigned long mHeight = 0;
    unsigned long mSampleRate = 0;
    double mFrameDuration = 0.04;
    std::deque<DX7MovieVideoFrame> mVideoFrames;
    std::deque<DX7MovieAudioBlock> mAudioBlocks;
    // Times: the offset of the current pass, the video time after the last frame, the audio
    // samples given in this pass and the first video time stamp of the pass.
    double mPassOffset = 0.0;
    double mVideoEnd = 0.0;
    double mLastVideoTime = 0.0;
    double mAudioEnd = 0.0;
    uint64_t mPassSamples = 0;
    int64_t mFirstVideoStamp = INT64_MIN;
    // Frames and blocks the current pass gave.
    unsigned long mPassOutput = 0;
    bool mLoop = false;
    bool mAudioEnabled = true;
    // The input is exhausted and the decoders were told so.
    bool mInputEnded = false;
};
