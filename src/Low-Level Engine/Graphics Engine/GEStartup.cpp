#include "GEStartup.h"

#include "UShutdown.h"

ESResult GEInitialize()
{
    return URegisterShutdown(GEShutdown);
}

void GEShutdown(bool) {}
