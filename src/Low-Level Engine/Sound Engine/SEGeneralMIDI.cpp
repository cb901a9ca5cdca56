/*
 * Hands out the address and length of the linked-in bank, or null and 0 when VH_HAVE_FLUIDSYNTH is
 * not defined.
 */
#include "SEGeneralMIDI.h"

#ifdef VH_HAVE_FLUIDSYNTH
// Defined by the generated source of tools/vhgmbank.
extern const unsigned char SEGeneralMIDIData[];
extern const std::size_t SEGeneralMIDISize;
#endif

const void* SEGeneralMIDISet(std::size_t* const size)
{
#ifdef VH_HAVE_FLUIDSYNTH
    *size = SEGeneralMIDISize;
    return SEGeneralMIDIData;
#else
    *size = 0;
    return nullptr;
#endif
}
