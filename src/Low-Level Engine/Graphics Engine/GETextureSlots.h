// The per-screen textures of a 2D draw request: one slot for each screen the active rasterizer
// had when the request was made, all empty at first. Each filled slot holds one counted reference
// of its texture, released when the slot is refilled and when the slots are destroyed.
#pragma once

class GETexture;

class GETextureSlots
{
public:
    // One slot per valid screen of the active rasterizer (none without one).
    GETextureSlots();
    ~GETextureSlots();
    GETextureSlots(const GETextureSlots&) = delete;
    GETextureSlots& operator=(const GETextureSlots&) = delete;

    // Releases the slot's old texture, stores the new one and references it (null empties the
    // slot). A screen index without a slot changes nothing.
    void Set(GETexture* texture, unsigned long screen);
    // The slot's texture; null when it is empty or there is no such slot.
    GETexture* Get(unsigned long screen) const
    {
        return screen < mCount ? mTextures[screen] : nullptr;
    }
    unsigned long GetCount() const { return mCount; }

private:
    GETexture** mTextures = nullptr;
    unsigned long mCount = 0;
};
