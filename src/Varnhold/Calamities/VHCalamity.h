// One live calamity in the world: its class, caster and target (counted references with their ids
// mirrored), target location, timers, sounds and the place-holder fields that each kind gives its
// own meaning. Its saved form, out-of-sync dump and checksum are fixed field by field.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "ESResult.h"
#include "FSRestorable.h"
#include "GE3DPoint.h"
#include "GERectangle.h"

class FSFile;
class SESMInstanceNode;
class VHCalamityClass;
class VHUnit;

// The number of effect generation entries a calamity starts with.
constexpr unsigned long kVHCalamityEffectGenerations = 6;

class VHCalamity : public FSRestorable
{
public:
    VHCalamity();
    // Reset, then the class and caster; the class loads its media for the caster's player.
    VHCalamity(VHCalamityClass* calamityClass, VHUnit* caster);
    // Stops and releases both sounds, gives the class's media back, resets.
    ~VHCalamity() override;
    VHCalamity(const VHCalamity&) = delete;
    VHCalamity& operator=(const VHCalamity&) = delete;

    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    virtual void DumpOutOfSynch(std::FILE* file);
    virtual void Virtual18(unsigned long) {}
    virtual int64_t GetOutOfSynchChecksum();
    // The target's id as the saved game, the checksum and the dump record it: the held target's
    // own id, else mTargetUnitID. A unit still pending when it became the target (a calamity's
    // storm or volcano) takes its id only when it joins its player, so the id kept then is no
    // id at all, while a game loaded later reads the target's real one.
    int64_t GetRecordedTargetID() const;
    // The class's PlaySound for this calamity.
    virtual void PlaySound();

    // Every field to its fresh value (references released, sounds released without stopping).
    void Reset();

    void SetCasterUnit(VHUnit* unit);
    void SetTargetUnit(VHUnit* unit);
    // The target and whether there is one.
    bool GetTargetUnit(VHUnit*& unit) const;
    VHUnit* GetTargetUnit() const { return mTargetUnit; }
    VHUnit* GetCasterUnit() const { return mCasterUnit; }
    VHCalamityClass* GetClass() const { return mClass; }
    void SetClass(VHCalamityClass* calamityClass) { mClass = calamityClass; }

    void SetSound(SESMInstanceNode* node);
    void SetSecondarySound(SESMInstanceNode* node);
    void StopSound();
    void StopSecondarySound();
    void ReleaseSound();
    void ReleaseSecondarySound();
    SESMInstanceNode* GetSound() const { return mSound; }
    SESMInstanceNode* GetSecondarySound() const { return mSecondarySound; }

    // The whole update intervals in the time elapsed since the last update, rounded to the
    // nearest; the elapsed time keeps the remainder (which may be negative).
    long GetDiscreteUpdates();

    // The class index (the class's row) that a loaded calamity named; -1 before a load.
    int64_t GetLoadedClassIndex() const { return mLoadedClassIndex; }

    GERectangle mAffectedArea;
    GE3DPoint mTargetLocation;
    GE3DPoint mAuxiliaryPoint;
    std::vector<int64_t> mEffectGenerations;
    int64_t mTilePlaceHolderX = 0;
    int64_t mTilePlaceHolderY = 0;
    float mEpicenterFactor = 1.0f;
    float mFloatPlaceHolder1 = 0.0f;
    float mFloatPlaceHolder2 = 0.0f;
    float mHeight = 0.0f;
    float mTimeAlive = 0.0f;
    float mDiscreteUpdateTime = 0.0f;
    float mTimeElapsedSinceLastUpdate = 0.0f;
    long mEffectHandle = 0;
    int64_t mIntPlaceHolder1 = 0;
    int64_t mIntPlaceHolder2 = 0;
    // The target's id when it was set (or as loaded); GetRecordedTargetID is the one the records
    // take.
    int64_t mTargetUnitID = -1;
    int64_t mCasterUnitID = -1;
    int64_t mPlayerNumber = 0;
    bool mBoolPlaceHolder1 = false;
    bool mBoolPlaceHolder2 = false;
    bool mInitialized = false;
    bool mHasTargetLocation = false;
    bool mHasTargetUnit = false;

private:
    VHUnit* mTargetUnit = nullptr;
    VHUnit* mCasterUnit = nullptr;
    VHCalamityClass* mClass = nullptr;
    SESMInstanceNode* mSound = nullptr;
    SESMInstanceNode* mSecondarySound = nullptr;
    int64_t mLoadedClassIndex = -1;
};
