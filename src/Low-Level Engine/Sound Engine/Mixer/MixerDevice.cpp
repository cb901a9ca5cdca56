// The output device: opened on the first back end that works, the null back end last, so that
// the program runs (and sounds end on time) without a sound card.
#include <cstring>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "MixerState.h"
#include "PlatConfig.h"
#include "SESample.h"
#include "miniaudio.h"

namespace {

constexpr std::int32_t kDefaultChannels = 32;
constexpr std::int32_t kLeastChannels = 8;
constexpr std::int32_t kMostChannels = 1024;

ma_context gContext;
ma_device gDevice;

void DeviceCallback(ma_device*, void* output, const void*, const ma_uint32 frames)
{
    float* const out = static_cast<float*>(output);
    if (MixerGetState().mHeldRate != 0) {
        std::memset(out, 0, sizeof(float) * 2 * frames);
        return;
    }
    MixerMix(out, frames);
}

#if defined(__linux__)
// The ALSA library reports each card it fails to open on standard error through its error
// handler: on a machine without a sound card that is dozens of lines a run, none of which the
// player can act on (the null device plays instead). The library the ALSA back end is about to
// load is loaded here first and given a handler that says nothing; it stays loaded, so the
// handler holds for every later open.
void QuietAlsaHandler(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa()
{
    static bool quieted = false;
    if (quieted)
        return;
    quieted = true;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    for (const char* const name : {"libasound.so.2", "libasound.so"}) {
        void* const library = dlopen(name, RTLD_NOW);
        if (library == nullptr)
            continue;
        const auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"));
        if (set != nullptr)
            set(QuietAlsaHandler);
        return;
    }
}
#endif

// Opens and starts the device on one back end alone: true on success.
bool OpenOn(const ma_backend backend)
{
#if defined(__linux__)
    if (backend == ma_backend_alsa)
        QuietAlsa();
#endif
    if (ma_context_init(&backend, 1, nullptr, &gContext) != MA_SUCCESS)
        return false;
    ma_device_config config = ma_device_config_init(ma_device_type_playback);
    config.playback.format = ma_format_f32;
    config.playback.channels = 2;
    config.sampleRate = 0;
    config.dataCallback = DeviceCallback;
    config.pUserData = nullptr;
    if (ma_device_init(&gContext, &config, &gDevice) == MA_SUCCESS) {
        if (ma_device_start(&gDevice) == MA_SUCCESS)
            return true;
        ma_device_uninit(&gDevice);
    }
    ma_context_uninit(&gContext);
    return false;
}

// The channel limit of the configuration: 32 (and written there) when absent, within 8 to 1024.
std::uint64_t ConfiguredChannels()
{
    std::int32_t channels = 0;
    if (PlatConfigGetInt("Game", "Sound Channels", &channels) == 0) {
        channels = kDefaultChannels;
        PlatConfigSetInt("Game", "Sound Channels", channels);
    }
    if (channels < kLeastChannels)
        channels = kLeastChannels;
    if (channels > kMostChannels)
        channels = kMostChannels;
    return static_cast<std::uint64_t>(channels);
}

} // namespace

MixerState& MixerGetState()
{
    static MixerState state;
    return state;
}

std::uint32_t MixerOutputRate()
{
    const MixerState& state = MixerGetState();
    if (state.mHeldRate != 0)
        return state.mHeldRate;
    return state.mActive ? state.mDeviceRate : 0;
}

ESResult SPIMActivateMixer()
{
    MixerState& state = MixerGetState();
    if (state.mActive)
        return keseOK;
#ifdef __APPLE__
    const ma_backend backends[] = {ma_backend_coreaudio, ma_backend_null};
#else
    const ma_backend backends[] = {ma_backend_pulseaudio, ma_backend_alsa, ma_backend_null};
#endif
    bool opened = false;
    for (const ma_backend backend : backends) {
        if (OpenOn(backend)) {
            opened = true;
            break;
        }
    }
    if (!opened)
        return keseFailed;
    state.mDeviceRate = gDevice.sampleRate;
    state.mMaximumChannelCount = ConfiguredChannels();
    state.mActive = true;
    std::lock_guard<std::recursive_mutex> hold(state.mLock);
    if (state.mChannels.empty())
        state.mChannels.resize(state.mMaximumChannelCount);
    return keseOK;
}

ESResult SPIMDeactivateMixer()
{
    MixerState& state = MixerGetState();
    if (!state.mActive)
        return keseOK;
    {
        std::lock_guard<std::recursive_mutex> hold(state.mLock);
        for (MixerChannel& channel : state.mChannels)
            MixerClearChannel(channel);
        state.mChannels.clear();
    }
    // Uninitialising waits for a running callback, which takes the lock: not held here.
    ma_device_uninit(&gDevice);
    ma_context_uninit(&gContext);
    state.mMaximumChannelCount = 0;
    state.mDeviceRate = 0;
    state.mActive = false;
    return keseOK;
}

std::uint32_t SPIMGetOutputRate()
{
    return MixerOutputRate();
}
