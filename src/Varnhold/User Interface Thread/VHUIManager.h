// The game's form manager: the toolkit's form stack on the rasterizer's screen, with the folder of
// the interface tables. The game's forms open on it by id; until they are built it holds none.
// While it lives the toolkit finds its tables through the database's lookup (a running mod's copy,
// else the compiled text form, else the binary file).
#pragma once

#include "UIManager.h"
#include "UITableFile.h"
#include "UString.h"
#include "VHDbFindFile.h"

class GERasterizer;

class VHUIManager : public UIManager
{
public:
    VHUIManager(GERasterizer* rasterizer, unsigned long surfaces, unsigned long screen,
                const UString& tableFolder)
        : mRasterizer(rasterizer), mSurfaces(surfaces), mScreen(screen), mTableFolder(tableFolder)
    {
        UISetTableFinder(&VHDbFindFile);
    }
    ~VHUIManager() override { UISetTableFinder(nullptr); }
    VHUIManager(const VHUIManager&) = delete;
    VHUIManager& operator=(const VHUIManager&) = delete;

    GERasterizer* GetRasterizer() const override { return mRasterizer; }
    unsigned long GetSurfaceCount() const { return mSurfaces; }
    unsigned long GetScreen() const override { return mScreen; }
    const UString& GetTableFolder() const { return mTableFolder; }

private:
    GERasterizer* mRasterizer;
    unsigned long mSurfaces;
    unsigned long mScreen;
    UString mTableFolder;
};

inline VHUIManager* gUIManager = nullptr;
