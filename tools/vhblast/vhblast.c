/* Decoder of the PKWARE DCL implode format, memory to memory: the header checks around one run of
 * the shared decoding loop over the whole input and the whole output. */
#include "vhblast.h"
#include "vhblast_core.h"

#include <stdint.h>

VHBLAST_API int64_t vhblast_explode(const void* input, size_t inputSize, void* output,
                                    size_t outputCapacity)
{
    VHBlastCoreInit();
    if (inputSize < 2)
        return VHBLAST_ERR_INPUT_ENDED;
    const unsigned char* const bytes = (const unsigned char*)input;
    if (bytes[0] > 1)
        return VHBLAST_ERR_LITERAL_MODE;
    if (bytes[1] < 4 || bytes[1] > 6)
        return VHBLAST_ERR_DICTIONARY;

    VHBlastCore core;
    core.next = bytes + 2;
    core.end = bytes + inputSize;
    core.inputEnds = 1;
    core.bits = 0;
    core.held = 0;
    core.literalMode = bytes[0];
    core.dictBits = bytes[1];
    core.out = (unsigned char*)output;
    core.pos = 0;
    core.stopAt = SIZE_MAX;
    core.capacity = outputCapacity;
    const int result = VHBlastCoreRun(&core);
    return result == kVHBlastCoreEnd ? (int64_t)core.pos : (int64_t)result;
}
