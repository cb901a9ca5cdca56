// Atomic reference counting of the online-service library's shared objects: the last release
// deletes the object through its virtual destructor; holders never delete a counted object.
// SmartPtr and ConstSmartPtr hold one reference each (ConstSmartPtr gives const access only).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace QORAPI {

class RefCount
{
public:
    RefCount() = default;
    // A copy is a new object with references of its own.
    RefCount(const RefCount&) {}
    RefCount& operator=(const RefCount&) { return *this; }
    virtual ~RefCount();

    // Counting does not change the object's value, so const objects are counted too.
    void AddRef() const;
    void Release() const;
    // Read atomically: another thread may release its reference at the same time.
    int32_t GetRefCount() const { return __atomic_load_n(&mRefCount, __ATOMIC_SEQ_CST); }

private:
    mutable volatile int32_t mRefCount = 0;
};

template <class T>
class SmartPtr
{
public:
    SmartPtr() = default;
    SmartPtr(std::nullptr_t) {}
    SmartPtr(T* object) : mObject(object) { Take(); }
    SmartPtr(const SmartPtr& other) : mObject(other.mObject) { Take(); }
    // A move hands the reference over without counting.
    SmartPtr(SmartPtr&& other) noexcept : mObject(other.mObject) { other.mObject = nullptr; }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    SmartPtr(const SmartPtr<U>& other) : mObject(other.get())
    {
        Take();
    }
    ~SmartPtr() { Drop(); }

    // The new reference is taken before the old one is released.
    SmartPtr& operator=(const SmartPtr& other) { return Assign(other.mObject); }
    SmartPtr& operator=(SmartPtr&& other) noexcept
    {
        if (this != &other) {
            T* const old = mObject;
            mObject = other.mObject;
            other.mObject = nullptr;
            if (old != nullptr)
                old->Release();
        }
        return *this;
    }
    SmartPtr& operator=(T* object) { return Assign(object); }
    SmartPtr& operator=(std::nullptr_t) { return Assign(nullptr); }

    T* get() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    explicit operator bool() const { return mObject != nullptr; }

    friend bool operator==(const SmartPtr& a, const SmartPtr& b) { return a.mObject == b.mObject; }
    friend bool operator!=(const SmartPtr& a, const SmartPtr& b) { return a.mObject != b.mObject; }
    // Ordered by address, for the maps keyed by counted objects.
    friend bool operator<(const SmartPtr& a, const SmartPtr& b) { return a.mObject < b.mObject; }

private:
    void Take() const
    {
        if (mObject != nullptr)
            mObject->AddRef();
    }
    void Drop()
    {
        T* const old = mObject;
        mObject = nullptr;
        if (old != nullptr)
            old->Release();
    }
    SmartPtr& Assign(T* object)
    {
        if (object != nullptr)
            object->AddRef();
        T* const old = mObject;
        mObject = object;
        if (old != nullptr)
            old->Release();
        return *this;
    }

    T* mObject = nullptr;
};

template <class T>
class ConstSmartPtr
{
public:
    ConstSmartPtr() = default;
    ConstSmartPtr(std::nullptr_t) {}
    ConstSmartPtr(const T* object) : mObject(object) { Take(); }
    ConstSmartPtr(const ConstSmartPtr& other) : mObject(other.mObject) { Take(); }
    ConstSmartPtr(ConstSmartPtr&& other) noexcept : mObject(other.mObject)
    {
        other.mObject = nullptr;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<const U*, const T*>>>
    ConstSmartPtr(const ConstSmartPtr<U>& other) : mObject(other.get())
    {
        Take();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<const U*, const T*>>>
    ConstSmartPtr(const SmartPtr<U>& other) : mObject(other.get())
    {
        Take();
    }
    ~ConstSmartPtr() { Drop(); }

    ConstSmartPtr& operator=(const ConstSmartPtr& other) { return Assign(other.mObject); }
    ConstSmartPtr& operator=(ConstSmartPtr&& other) noexcept
    {
        if (this != &other) {
            const T* const old = mObject;
            mObject = other.mObject;
            other.mObject = nullptr;
            if (old != nullptr)
                old->Release();
        }
        return *this;
    }
    ConstSmartPtr& operator=(const T* object) { return Assign(object); }
    ConstSmartPtr& operator=(std::nullptr_t) { return Assign(nullptr); }

    const T* get() const { return mObject; }
    const T* operator->() const { return mObject; }
    const T& operator*() const { return *mObject; }
    explicit operator bool() const { return mObject != nullptr; }

    friend bool operator==(const ConstSmartPtr& a, const ConstSmartPtr& b)
    {
        return a.mObject == b.mObject;
    }
    friend bool operator!=(const ConstSmartPtr& a, const ConstSmartPtr& b)
    {
        return a.mObject != b.mObject;
    }
    friend bool operator<(const ConstSmartPtr& a, const ConstSmartPtr& b)
    {
        return a.mObject < b.mObject;
    }

private:
    void Take() const
    {
        if (mObject != nullptr)
            mObject->AddRef();
    }
    void Drop()
    {
        const T* const old = mObject;
        mObject = nullptr;
        if (old != nullptr)
            old->Release();
    }
    ConstSmartPtr& Assign(const T* object)
    {
        if (object != nullptr)
            object->AddRef();
        const T* const old = mObject;
        mObject = object;
        if (old != nullptr)
            old->Release();
        return *this;
    }

    const T* mObject = nullptr;
};

} // namespace QORAPI
