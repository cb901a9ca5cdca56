/*
 * Keeps the command-button rows in sTable and shares each row's texture among its users. Load
 * fills the rows without touching textures; the texture comes with the first Acquire, through
 * LoadTexture, which also works out where the button's cell starts in it. SetBitmap needs that
 * result and leaves the bitmap alone while no texture is held. Use counts and texture changes of
 * all buttons go through the one sDatabaseLock, and the last Release drops the texture again.
 */
#include "VHButtonObject.h"

#include <cstdio>
#include <cstring>

#include "FSFile.h"
#include "FSFileSpec.h"
#include "GEBitmap.h"
#include "GETextureManager.h"
#include "VHDbGameServices.h"
#include "VHDbTableFile.h"

VHDatabaseLock VHButtonObject::sDatabaseLock;
std::vector<VHButtonObject*> VHButtonObject::sTable;

VHButtonObject::VHButtonObject()
    : mTexture(nullptr), mUOffset(0.0f), mVOffset(0.0f), mPosition(0), mHotKey(0), mColumn(0),
      mRow(0), mID(0)
{}

VHButtonObject::~VHButtonObject()
{
    // Looks at the texture and not at the use count, so deleting a button that still has users
    // gives its texture reference back too.
    if (mTexture != nullptr)
        mTexture->Dereference();
}

long VHButtonObject::LoadMedia()
{
    return Acquire();
}

long VHButtonObject::UnloadMedia()
{
    return Release();
}

void VHButtonObject::SetFromRecord(const VHDTRecords::VHButtonRecord& record)
{
    // One byte longer than the record's field and zeroed, so a name that fills the whole field
    // still ends in a zero.
    char name[sizeof record.mFileName + 1] = {};
    std::memcpy(name, record.mFileName, sizeof record.mFileName);
    mFileName = name;
    mID = record.mID;
    mRow = record.mRow;
    mColumn = record.mColumn;
    mPosition = record.mPosition;
    mHotKey = record.mHotKey;
}

ESResult VHButtonObject::Load(FSFile* file)
{
    VHDbTableFile reader(file);
    ESResult result = reader.Open();
    if (result != keseOK)
        return result;
    uint32_t count = 0;
    result = reader.ReadCount(count, sizeof(VHDTRecords::VHButtonRecord));
    if (result != keseOK)
        return result;
    // The old rows go only after the header and the count have been read well; a failure before
    // this point leaves the present table in place.
    Unload();
    sTable.assign(count, nullptr);
    for (uint32_t row = 0; row < count; ++row) {
        VHButtonObject* const button = new VHButtonObject;
        // Stored before its record is read, so that a failed read leaves the button owned by the
        // table and Unload deletes it. The rows after it stay null, which is why walks over the
        // table test for null.
        sTable[row] = button;
        VHDTRecords::VHButtonRecord record{};
        result = reader.ReadRecord(&record, sizeof record);
        if (result != keseOK)
            break;
        button->SetFromRecord(record);
    }
    return result;
}

void VHButtonObject::Unload()
{
    for (VHButtonObject* button : sTable)
        delete button;
    sTable.clear();
}

VHButtonObject* VHButtonObject::Get(unsigned long index)
{
    return index < sTable.size() ? sTable[index] : nullptr;
}

unsigned long VHButtonObject::GetCount()
{
    return static_cast<unsigned long>(sTable.size());
}

void VHButtonObject::DumpAllLoadedMedia(FSFileSpec& file)
{
    if (file.mStream == nullptr)
        return;
    std::fputs("\n\n**********Button Database Table*********\n\n", file.mStream);
    for (const VHButtonObject* button : sTable) {
        if (button != nullptr && button->GetUseCount() > 0)
            std::fprintf(file.mStream, "\t%s (filename) has a media count of %ld\n",
                         button->mFileName.GetText(), static_cast<long>(button->GetUseCount()));
    }
}

GETextureDescription VHButtonObject::Description(int64_t id)
{
    GETextureDescription description;
    description.mVolatility = 1;
    description.mBitDepth = gTexturePixelDepth;
    // A screen 800 wide skips one mip level, one 1024 wide skips none.
    description.mMipSkip = VHDbServices().GetScreenWidth() < 801 ? 1 : 0;
    description.mAlpha = id < 50;
    description.mFullMipChain = 0;
    return description;
}

long VHButtonObject::Acquire()
{
    // Only a caller that gets true from AddUser goes on to load. The others get 0 or 3, depending
    // on whether the texture is there once KeepWaitedUser has looked.
    if (!mUse.AddUser(sDatabaseLock))
        return mUse.KeepWaitedUser(sDatabaseLock, [this] { return mTexture != nullptr; }) ? 0 : 3;
    const long result = LoadTexture();
    // Reached on failure as well as success, so the load that AddUser began is closed with its
    // outcome either way.
    mUse.EndLoading(sDatabaseLock, result == 0);
    return result;
}

long VHButtonObject::Release()
{
    // Waits before taking the lock: the loading user passes the same lock to EndLoading, and
    // waiting with it held could keep that load from ending.
    mUse.WaitWhileLoading();
    VHDatabaseLockHold hold(sDatabaseLock);
    if (mUse.DropUser() && mTexture != nullptr) {
        mTexture->Dereference();
        // Cleared so that SetBitmap sees no texture and a later Acquire loads afresh.
        mTexture = nullptr;
    }
    return 0;
}

long VHButtonObject::LoadTexture()
{
    if (gTextureManager == nullptr)
        return 3;
    GETexture* const texture = gTextureManager->LoadTexture(mFileName, Description(mID));
    if (texture == nullptr)
        return 3;
    // The old texture is given up only once the new one is in hand, so a failed load keeps what
    // was there.
    if (mTexture != nullptr)
        mTexture->Dereference();
    mTexture = texture;
    mTexture->SetStageMinFilterMode(0, kgeAllStages);
    mTexture->SetStageMagFilterMode(0, kgeAllStages);
    mTexture->SetStageMipFilterMode(0, kgeAllStages);
    mTexture->SetStageMipMapBias(0.0f, kgeAllStages);
    const unsigned long dropped = mTexture->mMipSkip;
    // Cells are measured on the full-size sheet, so the dropped mip levels are shifted back in. A
    // width of 128 with one level dropped counts as 256, and column 2 starts at 82 / 256 = 0.3203,
    // the same as with no level dropped.
    const float fullWidth = static_cast<float>(mTexture->GetWidth() << dropped);
    const float fullHeight = static_cast<float>(mTexture->GetHeight() << dropped);
    mUOffset =
        fullWidth > 0.0f ? static_cast<float>(mColumn * kVHButtonCellPixels) / fullWidth : 0.0f;
    mVOffset =
        fullHeight > 0.0f ? static_cast<float>(mRow * kVHButtonCellPixels) / fullHeight : 0.0f;
    return 0;
}

void VHButtonObject::SetBitmap(GEBitmap* bitmap, const GERectangle& rectangle, unsigned long stage,
                               bool shifted) const
{
    if (mTexture == nullptr || bitmap == nullptr)
        return;
    const unsigned long dropped = mTexture->mMipSkip;
    const float w = static_cast<float>(mTexture->GetWidth());
    const float h = static_cast<float>(mTexture->GetHeight());
    if (w <= 0.0f || h <= 0.0f)
        return;
    const float fullWidth = static_cast<float>(mTexture->GetWidth() << dropped);
    const float fullHeight = static_cast<float>(mTexture->GetHeight() << dropped);
    bitmap->SetTexture(mTexture, stage);
    float du = 0.0f;
    float dv = 0.0f;
    // Testing the full width keeps the choice independent of dropped mip levels: 128 texels with
    // one level dropped still count as a sheet, and du is 40 / 256 = 0.15625.
    if (fullWidth >= 256.0f) {
        // A sheet of faces on the 41-pixel grid.
        du = static_cast<float>(kVHButtonFacePixels) / fullWidth;
        dv = static_cast<float>(kVHButtonFacePixels) / fullHeight;
    } else {
        // A texture holding one face.
        du = (w - 1.0f) / w;
        // On a 64 by 64 texture the span is 63/64, so with a zero cell offset the one-texel shift
        // brings the far edge to exactly 1.
        dv = (h - 1.0f) / h;
    }
    // The face is read one texel in; the pressed look one texel further up and to the left. The
    // shift is taken from the width for both coordinates.
    const float t = shifted ? 1.0f / w : 0.0f;
    const float a = mUOffset + t;
    const float b = mVOffset + t;
    bitmap->SetTextureCoordinates(GETextureCoordinate(a, b), GETextureCoordinate(a + du, b),
                                  GETextureCoordinate(a, b + dv),
                                  GETextureCoordinate(a + du, b + dv));
    // Both edges of the rectangle belong to it, hence the added 1: left 10 and right 49 make 40
    // pixels. The divisor is the loaded width, not the full one.
    bitmap->mScaleX = (rectangle.right - rectangle.left + 1.0f) / w;
    bitmap->mScaleY = (rectangle.bottom - rectangle.top + 1.0f) / h;
    bitmap->ComputeRotation();
}

void VHButtonObject::SetFaceBitmap(GEBitmap* bitmap, const GERectangle& rectangle,
                                   unsigned long stage) const
{
    SetBitmap(bitmap, rectangle, stage, true);
}

void VHButtonObject::SetPressedBitmap(GEBitmap* bitmap, const GERectangle& rectangle,
                                      unsigned long stage) const
{
    SetBitmap(bitmap, rectangle, stage, false);
}

ESResult VHButtonObject::Reload()
{
    // Held for the whole walk, so a Release cannot drop a texture between the use-count test and
    // its reload.
    VHDatabaseLockHold hold(sDatabaseLock);
    GETextureDescription description = Description(0);
    ESResult result = keseOK;
    for (const VHButtonObject* button : sTable) {
        if (button == nullptr || button->GetUseCount() < 1)
            continue;
        // Of the description's fields only this one depends on the button, so the rest is built
        // once before the loop.
        description.mAlpha = button->mID < 50;
        // Without a texture manager the result is keseNotFound only if some button is in use; with
        // none in use it stays keseOK.
        result = gTextureManager != nullptr
                     ? gTextureManager->ReloadTexture(button->mFileName, description)
                     : keseNotFound;
        // Buttons after the first failure are not reloaded.
        if (result != keseOK)
            break;
    }
    return result;
}

UIHotKey* VHButtonObject::GetHotKey() const
{
    VHDbGameServices& services = VHDbServices();
    // Index 0 counts as no hot key, even if the table has an entry there; with a count of 10,
    // indices 1 to 9 are accepted.
    if (mHotKey <= 0 || static_cast<uint64_t>(mHotKey) >= services.GetHotKeyCount())
        return nullptr;
    return services.GetHotKey(static_cast<unsigned long>(mHotKey));
}
