/*
 * Compares two research ids, treating one fixed pair as equal.
 */
#include "VHUUResearch.h"

bool VHIsSameResearch(long a, long b)
{
    return a == b || (a == 1074 && b == 1451) || (a == 1451 && b == 1074);
}
