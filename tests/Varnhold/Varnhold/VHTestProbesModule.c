/* A native module for the probe tests: its partner export calls the host's partners it finds and
 * answers a text of what they gave, which the test reads back. */
#include <stddef.h>
#include <stdio.h>
#include <string.h>

typedef void (*Function)(void);
typedef Function (*Finder)(const char*);
typedef void* (*Allocate)(size_t);
typedef void (*Free)(void*);
typedef void** (*Runtime)(void**, long);

static char sAnswer[128];

__attribute__((visibility("default"))) void* VHTestNativeProbePartners(Finder find)
{
    Allocate allocate = (Allocate)find("VHTestNativeProbeAllocate");
    Free release = (Free)find("VHTestNativeProbeFree");
    Runtime runtime = (Runtime)find("VHTestNativeProbeRuntime");
    void* table[6] = {0};
    char* block;
    int i;
    sAnswer[0] = 0;
    if (allocate == NULL || release == NULL || runtime == NULL)
        return NULL;
    block = (char*)allocate(8);
    strcpy(block, "partner");
    strcat(sAnswer, block);
    release(block);
    runtime(table, 6);
    for (i = 0; i < 6; ++i)
        strcat(sAnswer, table[i] != NULL ? " set" : " unset");
    strcat(sAnswer, find("VHTestNativeProbeNone") == NULL ? " none" : " some");
    return sAnswer;
}
