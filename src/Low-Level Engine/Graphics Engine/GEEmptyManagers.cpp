/*
 * Makes a new model on each call and ignores the frame map.
 */
#include "GEEmptyManagers.h"

GEModel* GEEmptyModelManager::LoadModel(const UString& name, std::map<unsigned long, long>&)
{
    return new GEModel(name);
}
