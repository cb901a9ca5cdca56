#include "GEEmptyManagers.h"

GETexture* GEEmptyTextureManager::LoadTexture(const UString& name, const GETextureDescription&)
{
    return new GETexture(name, 0, 0, 0);
}

ESResult GEEmptyTextureManager::ReloadTexture(const UString&, const GETextureDescription&)
{
    return keseOK;
}

GEModel* GEEmptyModelManager::LoadModel(const UString& name, std::map<unsigned long, long>&)
{
    return new GEModel(name);
}
