// Engine messages from any received bytes: the factory either refuses them or builds a message that
// occupies no more than the bytes given, and whose wire form builds the same message again.
#include "NEMessage.h"
#include "VHFuzzMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (NEMessage::RegisterKnownMessages(), true);
    (void)registered;
    VHFuzzMessages::CheckReceived(data, size);
    return 0;
}
