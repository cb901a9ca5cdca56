// Helpers of the environment tests: a simulation whose generator the test reads back, storm
// effects the test moves by hand, an effect manager that finds them by handle, and memory files
// that fail their writes past a limit.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "FSMemoryFile.h"
#include "VHSimulationHost.h"
#include "VHStormEffect.h"
#include "VHWorldManagers.h"

namespace VHEnvironmentTest {

class Generator : public VHSimulationHost
{
public:
    Generator() { VHSetSimulationHost(this); }
    ~Generator() override { VHSetSimulationHost(nullptr); }
    URandom& GetGenerator() override { return mRandom; }
    URandom mRandom = kURandomStandard;
};

class FakeStorm : public VHE3DStorm
{
public:
    explicit FakeStorm(long handle) : mHandle(handle) {}
    void Move(const U2DPoint<long>& toward, U2DRectangle<long>& bounds) override
    {
        mMoves.push_back(toward);
        bounds = mBounds;
    }
    void GetBounds(U2DRectangle<long>& bounds) const override { bounds = mBounds; }
    U2DPoint<long> GetTilePosition() const override { return mTile; }
    long GetLifeLeft() const override { return mLifeLeft; }
    void SetIntensity(float intensity) override { mIntensity = intensity; }
    void SetActive(bool active) override { mActive = active; }
    void Finish() override { ++mFinished; }
    long GetHandle() const override { return mHandle; }

    long mHandle;
    U2DRectangle<long> mBounds;
    U2DPoint<long> mTile;
    long mLifeLeft = 100000;
    float mIntensity = -1.0f;
    bool mActive = true;
    int mFinished = 0;
    std::vector<U2DPoint<long>> mMoves;
};

// Holds one reference of each storm effect it knows.
class Effects : public VHWorldEffectManager
{
public:
    ~Effects() override
    {
        for (auto& entry : mStorms)
            entry.second->Dereference();
    }
    FakeStorm* Add(long handle)
    {
        FakeStorm* const storm = new FakeStorm(handle);
        mStorms[handle] = storm;
        return storm;
    }
    // A new storm effect (handle 1000 up) for the graphic, its route recorded.
    VHE3DStorm* CreateWeatherEffect(const std::vector<U2DPoint<long>>& points,
                                    long graphicEffect) override
    {
        mGraphics.push_back(graphicEffect);
        mRoutes.push_back(points);
        FakeStorm* const storm = Add(1000 + static_cast<long>(mGraphics.size()));
        storm->mBounds = U2DRectangle<long>(5, 1, 4, 2);
        storm->mActive = false;
        return storm;
    }
    VHE3DStorm* GetStormEffect(long handle) override
    {
        auto found = mStorms.find(handle);
        return found != mStorms.end() ? found->second : nullptr;
    }
    std::map<long, FakeStorm*> mStorms;
    std::vector<long> mGraphics;
    std::vector<std::vector<U2DPoint<long>>> mRoutes;
};

// A memory file whose writes fail (keseFailed) once `limit` bytes are written.
class FailingFile : public FSMemoryFile
{
public:
    explicit FailingFile(unsigned long limit) : FSMemoryFile(64, true, 1), mLimit(limit) {}
    ESResult Write(const unsigned char* source, unsigned long n, unsigned long& count) override
    {
        if (mWritten + n > mLimit) {
            count = 0;
            return keseFailed;
        }
        mWritten += n;
        return FSMemoryFile::Write(source, n, count);
    }
    using FSMemoryFile::Write;
    unsigned long mLimit;
    unsigned long mWritten = 0;
};

// The bytes written to a memory file.
inline std::vector<uint8_t> Bytes(const FSMemoryFile& file)
{
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetDataLength());
}

// A memory file over a copy of bytes, open for reading.
inline std::unique_ptr<FSMemoryFile> Over(const std::vector<uint8_t>& bytes)
{
    unsigned char* const buffer = new unsigned char[bytes.size() + 1];
    if (!bytes.empty())
        std::memcpy(buffer, bytes.data(), bytes.size());
    return std::make_unique<FSMemoryFile>(buffer, static_cast<unsigned long>(bytes.size()), 64,
                                          true);
}

} // namespace VHEnvironmentTest
