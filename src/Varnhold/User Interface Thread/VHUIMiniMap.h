// The mini-map control of the in-game screen: turns the pointer into mini-map points clamped to
// the map's diamond, centres the camera on a left click or drag, orders the selected units on a
// right click, sends a flare in flare mode, and places the outline of the camera's view. The
// pictures and transformations belong to the world's mini-map; the control changes the game only
// through its posted action and the flare message.
#pragma once

#include <array>

#include "GEGeometry.h"
#include "GELine.h"
#include "GERectangle.h"
#include "UIControl.h"

class GEBitmap;
class GETexture;
class RTSMiniMap;
class VHAMiniMap;

class VHUIMiniMap : public UIControl
{
public:
    VHUIMiniMap(unsigned long id, const GERectangle& rectangle, UIForm* form,
                unsigned long formIndex, float inset);
    ~VHUIMiniMap() override;

    // The pictures every mini-map control draws, made with the game media and released with
    // them: the map and world bitmaps (their textures come with Update) and the flare bitmap on
    // the texture "textures\Flare".
    static void LoadMedia();
    static void UnloadMedia();
    static GEBitmap* GetMapBitmap() { return sMapBitmap; }
    static GEBitmap* GetWorldBitmap() { return sWorldBitmap; }
    static GEBitmap* GetFlareBitmap() { return sFlareBitmap; }

    // A new mini-map or map of `width` x `height` tiles: the click bounds from its tile
    // transformation, the share of the world picture used, the mini-map to map transformation
    // and, while the pictures are loaded, the mini-map's two textures on them.
    static void Update(const RTSMiniMap& miniMap, long width, long height);
    static const GERectangle& GetBounds() { return sBounds; }
    // The part of the world picture's texture drawn in each direction (1 for maps of 64 tiles and
    // more).
    static float GetWorldExtent() { return sWorldExtent; }
    // The scales of the pictures: 1 on a form that does not scale, else by the window's height
    // share over 600 and at most the window's width over 800.
    static void GetScales(bool formUnscaled, const GE2DPoint& window, float share, float& sx,
                          float& sy);

    // The mini-map point under a window point, clamped into the bounds.
    GE2DPoint ToMiniMap(const GE2DPoint& pointer) const;
    // The four sides of the view outline from the mini-map's view corners, in control pixels.
    void PlaceOutline(const RTSMiniMap& miniMap);
    const std::array<GE2DPoint, 4>& GetOutline() const { return mOutline; }
    void SetScales(float sx, float sy)
    {
        mScaleX = sx;
        mScaleY = sy;
    }

    // The copy pass before drawing: the scales from the window, the world picture brought up to
    // date, both pictures placed at the location (the world picture at twice the scale, its
    // texture covering twice the map's cells) and the view outline from the world's mini-map.
    void CopyData() override;
    // Under the mini-map's unit lock: the toolkit's drawing, the map picture, the world picture,
    // then the view outline clipped to the control widened by one pixel, in window pixels.
    void DrawPolygons() override;
    // With a draw mapping the border is drawn in whole window pixels around the mapped
    // rectangle, so the mini-map's frame never falls between pixels.
    void DrawBorder(const GERectangle& rectangle, unsigned long thickness) override;
    const std::array<GELine, 4>& GetOutlineLines() const { return mLines; }

    void MouseLButtonDown() override;
    void MouseLButtonUp() override;
    void MouseMove(const GE2DPoint& point) override;
    void MouseRButtonDown() override;
    void MouseRButtonUp() override;
    void SetLocation(const GE2DPoint& point) override;
    void TabbedTo() override {}
    void TabbedFrom() override {}
    void UpdateKeyboard() override {}

private:
    void Post(long mode);
    bool InFlareMode() const;

    VHAMiniMap* mAction;
    float mInset;
    GE2DPoint mLocation;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    std::array<GE2DPoint, 4> mOutline{};
    std::array<GELine, 4> mLines;
    std::array<bool, 4> mSideShown{};

    static inline GERectangle sBounds{};
    static inline GEBitmap* sMapBitmap = nullptr;
    static inline GEBitmap* sWorldBitmap = nullptr;
    static inline GEBitmap* sFlareBitmap = nullptr;
    static inline GETexture* sFlareTexture = nullptr;
    static inline float sWorldExtent = 1.0f;
};
