/*
 * Routes messages and questions to installed handlers, or to standard error when there are none.
 * Each kind has its own atomic handler pointer, so either can be installed or removed alone.
 */
#include "PlatMessage.h"

#include <atomic>
#include <cstdio>

namespace {

// Installed by the window system while it runs; read from any thread.
std::atomic<PlatMessageHandler> sHandler{nullptr};
std::atomic<PlatMessageAskHandler> sAskHandler{nullptr};

const char* OrEmpty(const char* const text)
{
    return text != nullptr ? text : "";
}

} // namespace

void PlatMessageShow(const char* const title, const char* const text, const uint32_t flags)
{
    // Loaded once, so the null check and the call use the same pointer even if another thread
    // removes the handler in between.
    const PlatMessageHandler handler = sHandler.load();
    if (handler != nullptr) {
        handler(OrEmpty(title), OrEmpty(text), flags);
        return;
    }
    // Without a handler, only the error bit of flags has an effect.
    fprintf(stderr, "%s%s: %s\n", (flags & kPlatMessageError) != 0 ? "error: " : "", OrEmpty(title),
            OrEmpty(text));
    fflush(stderr);
}

int PlatMessageAsk(const char* const title, const char* const text)
{
    const PlatMessageAskHandler handler = sAskHandler.load();
    if (handler != nullptr)
        return handler(OrEmpty(title), OrEmpty(text));
    fprintf(stderr, "%s: %s\n(nobody to ask: answered No)\n", OrEmpty(title), OrEmpty(text));
    fflush(stderr);
    return 0;
}

PlatMessageHandler PlatMessageSetHandler(const PlatMessageHandler handler)
{
    sHandler.store(handler);
    return handler;
}

PlatMessageAskHandler PlatMessageSetAskHandler(const PlatMessageAskHandler handler)
{
    sAskHandler.store(handler);
    return handler;
}

// A snapshot: the handler may change before the question is asked.
bool PlatMessageCanAsk()
{
    return sAskHandler.load() != nullptr;
}

void PlatDebugOutput(const char* const text)
{
    fputs(OrEmpty(text), stderr);
}
