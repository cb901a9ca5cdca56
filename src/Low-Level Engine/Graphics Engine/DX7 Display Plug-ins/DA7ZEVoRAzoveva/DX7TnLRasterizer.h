// The display plug-in's one rasterizer: the DX7 rasterizer on a device that transforms and
// lights vertices itself ("Direct3D Hardware TnL").
#pragma once

#include "DX7Rasterizer.h"

class DX7TnLRasterizer : public DX7Rasterizer
{
public:
    explicit DX7TnLRasterizer(const UString& name) : DX7Rasterizer(name) {}
    ~DX7TnLRasterizer() override;

    ESResult ActivateTheScreen(unsigned long screen, GESurface* primary, GESurface* render,
                               GETextureManager* textures, GEWindow* window) override;
    bool GetIsScreenValid(DX7Screen* screen) override;
    ESResult CreateVertexBuffers(unsigned long screen) override;
};
