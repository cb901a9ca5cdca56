#include "ServerContext.h"

#include <cstdlib>
#include <ctime>
#include <vector>

#include "DirEntity.h"

namespace QORAPI {

ServerContext::RandomFunction ServerContext::mRandom = nullptr;

ServerContext::~ServerContext()
{
    mIndex.clear();
    mRotation.clear();
}

void ServerContext::SetRandomFunction(RandomFunction random)
{
    mRandom = random;
}

bool ServerContext::AddAddress(const IPAddr& address)
{
    AutoCrit lock(mLock);
    if (!address.IsValid() || mIndex.find(address) != mIndex.end())
        return false;
    mRotation.push_back(address);
    mIndex.emplace(address, std::prev(mRotation.end()));
    return true;
}

bool ServerContext::AddAddressesFromDir(const EntityList& entities, const wchar_t* name)
{
    AutoCrit lock(mLock);
    const bool filter = name != nullptr && name[0] != L'\0';
    bool added = false;
    for (const SmartPtr<DirEntity>& entity : entities) {
        if (!entity || entity->mType == kDirEntityDirectory)
            continue;
        if (filter && entity->mName != name)
            continue;
        if (AddAddress(entity->GetNetAddrAsIP()))
            added = true;
    }
    return added;
}

bool ServerContext::AddAddressesFromDir(const DirMap& dirs, const std::wstring& path,
                                        const wchar_t* name)
{
    AutoCrit lock(mLock);
    const auto found = dirs.find(path);
    if (found == dirs.end())
        return false;
    return AddAddressesFromDir(found->second, name);
}

bool ServerContext::AtomicClearAndAddAddressesFromDir(const EntityList& entities,
                                                      const wchar_t* name)
{
    AutoCrit lock(mLock);
    Clear();
    return AddAddressesFromDir(entities, name);
}

bool ServerContext::AtomicClearAndAddAddressesFromDir(const DirMap& dirs, const std::wstring& path,
                                                      const wchar_t* name)
{
    AutoCrit lock(mLock);
    Clear();
    return AddAddressesFromDir(dirs, path, name);
}

void ServerContext::Clear()
{
    AutoCrit lock(mLock);
    mIndex.clear();
    mRotation.clear();
    mShuffleOnFirstCopy = true;
    mShuffled = false;
}

bool ServerContext::RemoveAddress(const IPAddr& address)
{
    AutoCrit lock(mLock);
    const auto found = mIndex.find(address);
    if (found == mIndex.end())
        return false;
    mRotation.erase(found->second);
    mIndex.erase(found);
    return true;
}

void ServerContext::NotifyFailed(const IPAddr& address)
{
    AutoCrit lock(mLock);
    const auto found = mIndex.find(address);
    if (found == mIndex.end())
        return;
    // splice keeps the element, so the index's iterator stays valid.
    mRotation.splice(mRotation.end(), mRotation, found->second);
}

void ServerContext::ShuffleIfDue()
{
    if (!mShuffleOnFirstCopy || mShuffled)
        return;
    std::vector<IPAddr> order(mRotation.begin(), mRotation.end());
    if (mRandom == nullptr)
        std::srand(static_cast<unsigned>(std::time(nullptr)));
    if (order.size() >= 2) {
        for (size_t k = 1; k < order.size(); ++k) {
            const unsigned value =
                mRandom != nullptr ? mRandom() : static_cast<unsigned>(std::rand());
            std::swap(order[k], order[value % (k + 1)]);
        }
    }
    mIndex.clear();
    mRotation.clear();
    for (const IPAddr& address : order) {
        mRotation.push_back(address);
        mIndex.emplace(address, std::prev(mRotation.end()));
    }
    mShuffled = true;
}

void ServerContext::CopyAddresses(std::list<IPAddr>& out)
{
    AutoCrit lock(mLock);
    ShuffleIfDue();
    out = mRotation;
}

void ServerContext::CopyAddresses(std::set<IPAddr>& out)
{
    AutoCrit lock(mLock);
    out.clear();
    for (const auto& entry : mIndex)
        out.insert(entry.first);
}

void ServerContext::SetShuffleOnFirstCopy(bool shuffle)
{
    AutoCrit lock(mLock);
    mShuffleOnFirstCopy = shuffle;
}

size_t ServerContext::GetCount()
{
    AutoCrit lock(mLock);
    return mRotation.size();
}

} // namespace QORAPI
