/*
 * Implements the engine's surface operations by passing each one to the wrapped GX surface and
 * turning its result into an engine code. Locking publishes the pixel address and row pitch that
 * callers such as the filtered copy then read. Fills pack the colour into the surface's own pixel
 * format first. Attached surfaces sit in a list that holds one reference to each, so attaching,
 * detaching and destruction must keep the list and the references in step.
 */
#include "DX7Surface.h"

#include "ESVerify.h"
#include "GEPixelFormat.h"
#include "GXBlit.h"
#include "GXSurface.h"

namespace {

constexpr unsigned long kFlipNoWait = 0x20;
constexpr unsigned long kFlipNoVSync = 0x8;
constexpr unsigned long kColorKeySource = 8;

// Keeps the native error code through ESRecordNativeError before reducing it to keseFailed, since
// the caller sees only the general failure.
ESResult Recorded(const GXResult result)
{
    if (result == kGXOK)
        return keseOK;
    ESRecordNativeError(static_cast<uint32_t>(result));
    return keseFailed;
}

// The casts drop the fraction towards zero, so 10.9 becomes 10 and -0.5 becomes 0.
RECT Truncated(const GERectangle& r)
{
    return RECT{static_cast<int32_t>(r.left), static_cast<int32_t>(r.top),
                static_cast<int32_t>(r.right), static_cast<int32_t>(r.bottom)};
}

} // namespace

DX7Surface::DX7Surface(GXSurface* const surface, const GESurfaceDescription& description,
                       GEScreen* const screen)
    : mDescription(description), mSurface(surface), mScreen(screen)
{}

DX7Surface::~DX7Surface()
{
    // Gives back the reference that AttachSurface took or AppendAttached was handed, once per list
    // entry.
    for (GESurface* const attached : mAttached)
        attached->Dereference();
    if (mSurface != nullptr && mDescription.mType != kgeSurfaceBackBuffer)
        mSurface->Release();
}

ESResult DX7Surface::Lock()
{
    GXSURFACEDESC desc;
    const GXResult result = mSurface->Lock(nullptr, &desc, 0, nullptr);
    if (result != kGXOK)
        return Recorded(result);
    // Address and pitch are taken only from a successful lock, and the next lock may change both,
    // so callers must read them again each time.
    mMemory = desc.surface;
    mBytesPerRow = static_cast<unsigned long>(desc.pitch);
    mLocked = true;
    return keseOK;
}

ESResult DX7Surface::Unlock()
{
    const GXResult result = mSurface->Unlock(nullptr);
    mLocked = false;
    return Recorded(result);
}

ESResult DX7Surface::Clear(const GEColor& colour, const float opacity)
{
    GXBLTFX fx;
    fx.fillColor = GEPackColor(mDescription.mPixelFormat, colour, opacity);
    return Recorded(mSurface->Blt(nullptr, nullptr, nullptr, kGXBltColorFill, &fx));
}

ESResult DX7Surface::Clear(const GERectangle& rectangle, const GEColor& colour, const float opacity)
{
    GXBLTFX fx;
    fx.fillColor = GEPackColor(mDescription.mPixelFormat, colour, opacity);
    RECT area = Truncated(rectangle);
    return Recorded(mSurface->Blt(&area, nullptr, nullptr, kGXBltColorFill, &fx));
}

ESResult DX7Surface::CopyTo(GESurface* const destination, const GERectangle& source,
                            const GERectangle& destinationRectangle, const bool colourKey)
{
    RECT from = Truncated(source);
    RECT to = Truncated(destinationRectangle);
    return Recorded(
        static_cast<DX7Surface*>(destination)
            ->mSurface->Blt(&to, mSurface, &from, colourKey ? kGXBltKeySource : 0, nullptr));
}

ESResult DX7Surface::CopyWithFilter(GESurface* const destination, const GERectangle& source,
                                    const GERectangle& destinationRectangle)
{
    return DX7CopyWithFilter(*this, *destination, source, destinationRectangle);
}

ESResult DX7Surface::Flip(const bool wait)
{
    // With wait the flags are 0x20 alone; without it 0x8 is added, giving 0x28.
    return Recorded(mSurface->Flip(nullptr, kFlipNoWait | (wait ? 0 : kFlipNoVSync)));
}

ESResult DX7Surface::AttachSurface(GESurface* const surface)
{
    const GXResult result =
        mSurface->AddAttachedSurface(static_cast<DX7Surface*>(surface)->mSurface);
    if (result != kGXOK)
        return Recorded(result);
    // The reference is taken only once the GX attachment has succeeded, so a failure leaves both
    // the count and the list unchanged.
    surface->Reference();
    mAttached.push_back(surface);
    return keseOK;
}

ESResult DX7Surface::DetachSurface(const unsigned long index)
{
    if (index >= mAttached.size())
        return keseOutOfRange;
    GESurface* const surface = mAttached[index];
    const GXResult result =
        mSurface->DeleteAttachedSurface(0, static_cast<DX7Surface*>(surface)->mSurface);
    if (result != kGXOK)
        return Recorded(result);
    // The entry leaves the list before its reference is dropped, because that may destroy the
    // surface. Later entries move down by one index.
    mAttached.erase(mAttached.begin() + static_cast<long>(index));
    surface->Dereference();
    return keseOK;
}

GESurface* DX7Surface::GetAttachedSurface(const unsigned long index)
{
    return index < mAttached.size() ? mAttached[index] : nullptr;
}

unsigned long DX7Surface::GetAllocatedSize()
{
    // Counts pixels only, without row padding: 256 by 256 at 16 bits gives 2 * 256 * 256 = 131072
    // bytes. Attached surfaces add their own totals, including whatever is attached to them.
    unsigned long size = mDescription.mBitDepth / 8 * mDescription.mHeight * mDescription.mWidth;
    for (GESurface* const attached : mAttached)
        size += attached->GetAllocatedSize();
    return size;
}

ESResult DX7Surface::SetTransparencyColor(const GEColor& colour)
{
    mTransparencyColor = colour;
    GXCOLORKEY key;
    key.key = GEPackColor(mDescription.mPixelFormat, colour, 1.0f);
    return mSurface->SetColorKey(kColorKeySource, &key);
}

ESResult DX7Surface::RestoreSurface()
{
    return Recorded(mSurface->Restore());
}

ESResult DX7Surface::TextLock()
{
    // The text lock is a plain flag, not a count: a second lock returns keseAlready, and one
    // unlock clears it.
    if (mTextLocked)
        return keseAlready;
    mTextLocked = true;
    return keseOK;
}

ESResult DX7Surface::TextUnlock()
{
    if (!mTextLocked)
        return keseAlready;
    mTextLocked = false;
    return keseOK;
}
