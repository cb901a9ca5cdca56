/*
 * Defines the one shared record, starting with the header's default waits.
 */
#include "NETiming.h"

NETimingRecord gNETiming;
