/*
 * Keeps the state of one running calamity and carries it through play, saving and sync checks,
 * while the behaviour itself belongs to the class object it points at. The constructor binds class
 * and caster and has the class load its media; the destructor ends the sounds, gives the media
 * back and then drops the references. Units and sound nodes are counted references, given up
 * through the small helpers at the top. Save and Load must walk the same fields in the same order,
 * and the checksum and the dump take the target's id from the same method as Save.
 */
#include "VHCalamity.h"

#include <cmath>
#include <cstring>

#include "FSFile.h"
#include "SESoundManager.h"
#include "VHCalamityClass.h"
#include "VHCalamityManager.h"
#include "VHDbTableFile.h"
#include "VHUnit.h"

namespace {

// The 32-bit pattern of a float read as a signed integer.
int64_t FloatBits(float value)
{
    // Copying the bytes avoids the undefined behaviour of reading a float through an integer
    // pointer. 1.0f gives 0x3F800000, which is 1065353216, and a negative float gives a negative
    // number because its sign bit lands in the integer's sign bit.
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Ends a sound and gives up the reference to it. The pointer is taken by reference and set to
// null, so a second call does nothing. Without a sound manager the reference is still given up.
void StopNode(SESMInstanceNode*& node)
{
    if (node == nullptr)
        return;
    if (gSoundManager != nullptr)
        gSoundManager->Stop(node, false);
    node->Dereference();
    node = nullptr;
}

// Unlike StopNode, this does not tell the manager to stop, so letting go of the node does not
// itself end the sound.
void ReleaseNode(SESMInstanceNode*& node)
{
    if (node != nullptr)
        node->Dereference();
    node = nullptr;
}

// Swaps one counted unit reference for another; null on either side is allowed. The new unit is
// referenced before the old one is released, so that setting the unit already held cannot drop its
// last reference in between.
void HoldUnit(VHUnit*& held, VHUnit* unit)
{
    if (unit != nullptr)
        unit->Reference();
    if (held != nullptr)
        held->Release();
    held = unit;
}

// Keeps the low 32 bits of an id for the saved form, so -1 becomes 0xFFFFFFFF; SavedId turns it
// back into -1.
uint32_t IdBits(int64_t id)
{
    return static_cast<uint32_t>(id);
}

// A saved 32-bit id, sign-extended (0xFFFFFFFF is -1).
int64_t SavedId(uint32_t bits)
{
    return static_cast<int32_t>(bits);
}

} // namespace

VHCalamity::VHCalamity()
{
    // The unit and sound pointers are already null from their initializers, so this releases
    // nothing; it gives the generation list its six zero entries.
    Reset();
}

VHCalamity::VHCalamity(VHCalamityClass* calamityClass, VHUnit* caster)
{
    // Must come first, because Reset clears the class and caster that the next lines set.
    Reset();
    mClass = calamityClass;
    SetCasterUnit(caster);
    // With no caster, the media is loaded for player 0, as GetMediaPlayer decides. The destructor
    // asks the same method, so loading and unloading name the same player as long as the caster's
    // player is unchanged.
    if (mClass != nullptr)
        mClass->LoadMedia(VHCalamityClass::GetMediaPlayer(caster), true);
}

VHCalamity::~VHCalamity()
{
    // Both sounds are stopped here because Reset merely releases them. The media call must also
    // precede Reset, which clears the class and the caster it needs.
    StopNode(mSound);
    StopNode(mSecondarySound);
    // A caster id without a held unit, as Load leaves it, skips the unload: GetMediaPlayer would
    // get null and name player 0 instead of the caster's player. An id of -1 means there was no
    // caster, so player 0 is the right one.
    if (mClass != nullptr && (mCasterUnitID == -1 || mCasterUnit != nullptr))
        mClass->UnloadMedia(VHCalamityClass::GetMediaPlayer(mCasterUnit));
    Reset();
}

// Drops the class, units and sounds and clears timers, flags and ids. The points, the affected
// area, the tile values and the loaded class index are left as they are.
void VHCalamity::Reset()
{
    mEpicenterFactor = 1.0f;
    mClass = nullptr;
    mBoolPlaceHolder1 = mBoolPlaceHolder2 = mInitialized = mHasTargetLocation = mHasTargetUnit =
        false;
    HoldUnit(mTargetUnit, nullptr);
    HoldUnit(mCasterUnit, nullptr);
    // The list grows to six entries if shorter but is not cut, so a longer one from a saved game
    // keeps its length. The loop below relies on at least six entries being there.
    if (mEffectGenerations.size() < kVHCalamityEffectGenerations)
        mEffectGenerations.resize(kVHCalamityEffectGenerations, 0);
    for (unsigned long i = 0; i < kVHCalamityEffectGenerations; ++i)
        mEffectGenerations[i] = 0;
    ReleaseNode(mSound);
    ReleaseNode(mSecondarySound);
    mFloatPlaceHolder1 = mFloatPlaceHolder2 = mHeight = mTimeAlive = mDiscreteUpdateTime =
        mTimeElapsedSinceLastUpdate = 0.0f;
    mIntPlaceHolder1 = mIntPlaceHolder2 = 0;
    mEffectHandle = 0;
    mTargetUnitID = mCasterUnitID = -1;
    mPlayerNumber = 0;
}

void VHCalamity::SetCasterUnit(VHUnit* unit)
{
    // The pointer and the mirrored id are changed together; -1 stands for no caster. Writing one
    // without the other would upset the destructor's test for unloading media.
    HoldUnit(mCasterUnit, unit);
    mCasterUnitID = unit != nullptr ? static_cast<int64_t>(unit->mUnitID) : -1;
}

void VHCalamity::SetTargetUnit(VHUnit* unit)
{
    HoldUnit(mTargetUnit, unit);
    mTargetUnitID = unit != nullptr ? static_cast<int64_t>(unit->mUnitID) : -1;
    // The flag goes into the checksum and the saved game, so it has to follow the pointer here.
    mHasTargetUnit = unit != nullptr;
}

bool VHCalamity::GetTargetUnit(VHUnit*& unit) const
{
    unit = mTargetUnit;
    return unit != nullptr;
}

// Takes over the caller's reference: the node is not referenced again here, yet it is dereferenced
// when stopped or released. A node from PlaySoundObject already carries that reference. The
// previous sound is stopped first.
void VHCalamity::SetSound(SESMInstanceNode* node)
{
    StopNode(mSound);
    mSound = node;
}

void VHCalamity::SetSecondarySound(SESMInstanceNode* node)
{
    StopNode(mSecondarySound);
    mSecondarySound = node;
}

void VHCalamity::StopSound()
{
    StopNode(mSound);
}

void VHCalamity::StopSecondarySound()
{
    StopNode(mSecondarySound);
}

// For a sound that should play on by itself: the calamity forgets the node, so later stops and
// parameter updates no longer reach it.
void VHCalamity::ReleaseSound()
{
    ReleaseNode(mSound);
}

void VHCalamity::ReleaseSecondarySound()
{
    ReleaseNode(mSecondarySound);
}

void VHCalamity::PlaySound()
{
    if (mClass != nullptr)
        mClass->PlaySound(this);
}

// Turns elapsed time into a number of steps and takes those steps off the elapsed time. With an
// interval of 100 and 260 elapsed, 2.6 rounds to 3 and -40 remains, so the step taken early is
// paid back by the next call.
long VHCalamity::GetDiscreteUpdates()
{
    // An interval of zero means no stepping; it also avoids a division by zero, and the elapsed
    // time is left untouched.
    if (mDiscreteUpdateTime == 0.0f)
        return 0;
    const double rounded =
        std::nearbyint(static_cast<double>(mTimeElapsedSinceLastUpdate / mDiscreteUpdateTime));
    // Converting a double outside the range of the target type is undefined, so the range is
    // tested first. NaN fails both comparisons and also takes the lowest value.
    const long n = rounded >= -2147483648.0 && rounded <= 2147483647.0 ? static_cast<long>(rounded)
                                                                       : -2147483648L;
    // The product is formed in double, so a large step count loses less of the remainder before it
    // is narrowed to float.
    mTimeElapsedSinceLastUpdate =
        static_cast<float>(static_cast<double>(mTimeElapsedSinceLastUpdate) -
                           static_cast<double>(mDiscreteUpdateTime) * static_cast<double>(n));
    return n;
}

int64_t VHCalamity::GetRecordedTargetID() const
{
    // The held unit's id goes through 32 bits and back, giving the same value that a saved and
    // reloaded game would hold.
    return mTargetUnit != nullptr ? SavedId(static_cast<uint32_t>(mTargetUnit->mUnitID))
                                  : mTargetUnitID;
}

// Adds up the state that must agree between machines. Floats enter by bit pattern, so even a
// difference in the last bit changes the sum. Class, time alive, epicenter factor and effect
// handle stay out of it. Being a plain sum, it cannot tell two swapped values apart.
int64_t VHCalamity::GetOutOfSynchChecksum()
{
    int64_t sum =
        FloatBits(mTargetLocation.x) + FloatBits(mTargetLocation.y) + FloatBits(mTargetLocation.z);
    sum += mTilePlaceHolderX + mTilePlaceHolderY + mIntPlaceHolder1 + mIntPlaceHolder2;
    sum += GetRecordedTargetID() + mCasterUnitID + mPlayerNumber;
    sum += (mBoolPlaceHolder1 ? 1 : 0) + (mBoolPlaceHolder2 ? 1 : 0) + (mInitialized ? 1 : 0) +
           (mHasTargetLocation ? 1 : 0) + (mHasTargetUnit ? 1 : 0);
    sum += FloatBits(mFloatPlaceHolder1) + FloatBits(mFloatPlaceHolder2) + FloatBits(mHeight) +
           FloatBits(mDiscreteUpdateTime) + FloatBits(mTimeElapsedSinceLastUpdate);
    return sum;
}

// Prints the values that go into the checksum, preceded by the class, so that two dumps can be
// compared line by line. Floats show six decimals, so a tiny difference that changes the checksum
// may not be visible here.
void VHCalamity::DumpOutOfSynch(std::FILE* file)
{
    const char* const p = "OUT OF SYNCH DUMP:  Calamity";
    std::fprintf(file, "\n%s Class is %ld\n", p,
                 mClass != nullptr ? static_cast<long>(mClass->mClassEnum) : -1L);
    std::fprintf(file, "%s Target Location X: %6.6f\n", p, static_cast<double>(mTargetLocation.x));
    std::fprintf(file, "%s Target Location Y: %6.6f\n", p, static_cast<double>(mTargetLocation.y));
    std::fprintf(file, "%s Target Location Z: %6.6f\n", p, static_cast<double>(mTargetLocation.z));
    std::fprintf(file, "%s Tile Int PlaceHolder1 X: %ld\n", p,
                 static_cast<long>(mTilePlaceHolderX));
    std::fprintf(file, "%s Tile Int PlaceHolder1 Y: %ld\n", p,
                 static_cast<long>(mTilePlaceHolderY));
    std::fprintf(file, "%s Integer PlaceHolder1 %ld\n", p, static_cast<long>(mIntPlaceHolder1));
    std::fprintf(file, "%s Integer PlaceHolder2 %ld\n", p, static_cast<long>(mIntPlaceHolder2));
    std::fprintf(file, "%s Target Unit ID #%08lx\n", p, static_cast<long>(GetRecordedTargetID()));
    std::fprintf(file, "%s Caster Unit ID #%08lx\n", p, static_cast<long>(mCasterUnitID));
    std::fprintf(file, "%s Player Number %ld\n", p, static_cast<long>(mPlayerNumber));
    std::fprintf(file, "%s Bool PlaceHolder 1 has a value of %d\n", p, mBoolPlaceHolder1 ? 1 : 0);
    std::fprintf(file, "%s Bool PlaceHolder 2 has a value of %d\n", p, mBoolPlaceHolder2 ? 1 : 0);
    std::fprintf(file, "%s Bool Initialized has a value of %d\n", p, mInitialized ? 1 : 0);
    std::fprintf(file, "%s Bool HasTargetLocation has a value of %d\n", p,
                 mHasTargetLocation ? 1 : 0);
    std::fprintf(file, "%s Bool HasTargetUnit has a value of %d\n", p, mHasTargetUnit ? 1 : 0);
    std::fprintf(file, "%s Float PlaceHolder 1 is %6.6f\n", p,
                 static_cast<double>(mFloatPlaceHolder1));
    std::fprintf(file, "%s Float PlaceHolder 2 is %6.6f\n", p,
                 static_cast<double>(mFloatPlaceHolder2));
    std::fprintf(file, "%s Height is %6.6f\n", p, static_cast<double>(mHeight));
    std::fprintf(file, "%s Discrete Update Time is %6.6f\n", p,
                 static_cast<double>(mDiscreteUpdateTime));
    std::fprintf(file, "%s Time Elapsed Since Last Update is %6.6f\n", p,
                 static_cast<double>(mTimeElapsedSinceLastUpdate));
}

// Writes the fields in a fixed order. Once a write fails, the later ones are skipped and that
// first error is returned.
ESResult VHCalamity::Save(unsigned long, unsigned long, FSFile& file)
{
    ESResult r = mAffectedArea.Save(file);
    if (r == keseOK)
        r = mTargetLocation.Save(file);
    if (r == keseOK)
        r = mAuxiliaryPoint.Save(file);
    // The count goes before the entries, since Load needs it to know how many to read.
    if (r == keseOK)
        r = file.Write(static_cast<unsigned int>(mEffectGenerations.size()));
    for (size_t i = 0; r == keseOK && i < mEffectGenerations.size(); ++i)
        r = file.Write(static_cast<int>(mEffectGenerations[i]));
    // Units and class are saved as 32-bit ids, not pointers; 0xFFFFFFFF marks a missing class.
    const unsigned int target = IdBits(GetRecordedTargetID());
    const unsigned int classID = mClass != nullptr ? mClass->mID : 0xFFFFFFFFu;
    const float floats[] = {mEpicenterFactor, mFloatPlaceHolder1, mFloatPlaceHolder2, mHeight};
    const int ints[] = {static_cast<int>(mIntPlaceHolder1), static_cast<int>(mIntPlaceHolder2)};
    if (r == keseOK)
        r = file.Write(target);
    if (r == keseOK)
        r = file.Write(classID);
    for (const float value : floats) {
        if (r == keseOK)
            r = file.Write(value);
    }
    for (const int value : ints) {
        if (r == keseOK)
            r = file.Write(value);
    }
    if (r == keseOK)
        r = file.Write(mTimeAlive);
    if (r == keseOK)
        r = file.Write(static_cast<unsigned int>(IdBits(mCasterUnitID)));
    if (r == keseOK)
        r = file.Write(static_cast<unsigned int>(mPlayerNumber));
    if (r == keseOK)
        r = file.Write(mDiscreteUpdateTime);
    if (r == keseOK)
        r = file.Write(mTimeElapsedSinceLastUpdate);
    if (r == keseOK)
        r = file.Write(static_cast<int>(mTilePlaceHolderX));
    if (r == keseOK)
        r = file.Write(static_cast<int>(mTilePlaceHolderY));
    if (r == keseOK)
        r = file.Write(static_cast<unsigned int>(mEffectHandle));
    const bool bools[] = {mBoolPlaceHolder1, mBoolPlaceHolder2, mInitialized, mHasTargetLocation,
                          mHasTargetUnit};
    for (const bool value : bools) {
        if (r == keseOK)
            r = file.Write(value);
    }
    return r;
}

// Reads what Save wrote, in the same order. Unit ids are restored but the unit pointers are not
// set here. After an error the calamity may be partly loaded, because some fields are read in
// place.
ESResult VHCalamity::Load(unsigned long, unsigned long, FSFile& file)
{
    ESResult r = mAffectedArea.Load(file);
    if (r == keseOK)
        r = mTargetLocation.Load(file);
    if (r == keseOK)
        r = mAuxiliaryPoint.Load(file);
    unsigned int count = 0;
    if (r == keseOK)
        r = VHDbReadItemCount(file, 4, count);
    if (r != keseOK)
        return r;
    // The entries are gathered in a local list and swapped in once all have been read, so a failed
    // read leaves the old list whole.
    std::vector<int64_t> generations;
    generations.reserve(count);
    for (unsigned int i = 0; r == keseOK && i < count; ++i) {
        int value = 0;
        r = file.Read(value);
        generations.push_back(value);
    }
    if (r != keseOK)
        return r;
    mEffectGenerations.swap(generations);
    unsigned int target = 0;
    unsigned int classID = 0;
    r = file.Read(target);
    if (r == keseOK)
        r = file.Read(classID);
    float* const floats[] = {&mEpicenterFactor, &mFloatPlaceHolder1, &mFloatPlaceHolder2, &mHeight};
    for (float* const value : floats) {
        if (r == keseOK)
            r = file.Read(*value);
    }
    // The file holds 32-bit values but the fields are 64-bit, so these are read into locals and
    // widened at the end.
    int ints[2] = {};
    for (int& value : ints) {
        if (r == keseOK)
            r = file.Read(value);
    }
    if (r == keseOK)
        r = file.Read(mTimeAlive);
    unsigned int caster = 0;
    unsigned int player = 0;
    if (r == keseOK)
        r = file.Read(caster);
    if (r == keseOK)
        r = file.Read(player);
    if (r == keseOK)
        r = file.Read(mDiscreteUpdateTime);
    if (r == keseOK)
        r = file.Read(mTimeElapsedSinceLastUpdate);
    int tiles[2] = {};
    for (int& value : tiles) {
        if (r == keseOK)
            r = file.Read(value);
    }
    unsigned int handle = 0;
    if (r == keseOK)
        r = file.Read(handle);
    bool* const bools[] = {&mBoolPlaceHolder1, &mBoolPlaceHolder2, &mInitialized,
                           &mHasTargetLocation, &mHasTargetUnit};
    for (bool* const value : bools) {
        if (r == keseOK)
            r = file.Read(*value);
    }
    if (r != keseOK)
        return r;
    // Sign extension matters here: a saved 0xFFFFFFFF must become -1 again, the value that the
    // destructor and the setters use for no unit.
    mTargetUnitID = SavedId(target);
    mCasterUnitID = SavedId(caster);
    // The number is kept beside the pointer, so the saved class can still be named whatever the
    // lookup returns.
    mLoadedClassIndex = classID;
    mClass = VHCalamityManager::Get().GetCalamityClass(static_cast<uint64_t>(classID));
    mIntPlaceHolder1 = ints[0];
    mIntPlaceHolder2 = ints[1];
    mPlayerNumber = player;
    mTilePlaceHolderX = tiles[0];
    mTilePlaceHolderY = tiles[1];
    mEffectHandle = static_cast<long>(handle);
    return keseOK;
}
