#pragma once

#include <cstdint>

#include "UMemoryPool.h"

// The engine's doubly linked list. Its nodes come from one pool shared by all lists of the same
// element type (UList<T>::sNodePool, 250 nodes per chunk and one chunk until the owner of the
// element type sizes it for more).

template <class T>
struct UListNode
{
    T mValue;
    UListNode* mPrevious;
    UListNode* mNext;
};

template <class T>
class UList
{
public:
    UList() = default;
    UList(const UList& other) { CopyFrom(other); }
    UList& operator=(const UList& other)
    {
        if (this != &other) {
            Clear();
            CopyFrom(other);
        }
        return *this;
    }
    ~UList() { Clear(); }

    // Links a new node holding a copy of value after `after`, or at the head when `after` is null.
    UListNode<T>* InsertAfter(UListNode<T>* after, const T& value);
    // Unlinks the node and gives it back to the node pool.
    void Remove(UListNode<T>* node);
    void Clear();

    UListNode<T>* GetHead() const { return mHead; }
    std::int64_t GetCount() const { return mCount; }
    bool IsEmpty() const { return mHead == nullptr; }

    static inline UMemoryPool<UListNode<T>> sNodePool;

private:
    void CopyFrom(const UList& other);

    UListNode<T>* mHead = nullptr;
    std::int64_t mCount = 0;
};

template <class T>
UListNode<T>* UList<T>::InsertAfter(UListNode<T>* after, const T& value)
{
    UListNode<T>* const node = sNodePool.New();
    node->mValue = value;
    if (after == nullptr) {
        node->mPrevious = nullptr;
        node->mNext = mHead;
        if (mHead != nullptr) {
            mHead->mPrevious = node;
        }
        mHead = node;
    } else {
        node->mPrevious = after;
        node->mNext = after->mNext;
        if (after->mNext != nullptr) {
            after->mNext->mPrevious = node;
        }
        after->mNext = node;
    }
    ++mCount;
    return node;
}

template <class T>
void UList<T>::Remove(UListNode<T>* node)
{
    if (node->mPrevious != nullptr) {
        node->mPrevious->mNext = node->mNext;
    } else {
        mHead = node->mNext;
    }
    if (node->mNext != nullptr) {
        node->mNext->mPrevious = node->mPrevious;
    }
    node->mPrevious = nullptr;
    node->mNext = nullptr;
    sNodePool.Delete(node);
    --mCount;
}

template <class T>
void UList<T>::Clear()
{
    // Every node goes back to the pool; none is unlinked from the others first, as none stays.
    UListNode<T>* node = mHead;
    while (node != nullptr) {
        UListNode<T>* const next = node->mNext;
        node->mPrevious = nullptr;
        node->mNext = nullptr;
        sNodePool.Delete(node);
        node = next;
    }
    mHead = nullptr;
    mCount = 0;
}

template <class T>
void UList<T>::CopyFrom(const UList& other)
{
    UListNode<T>* last = nullptr;
    for (const UListNode<T>* node = other.mHead; node != nullptr; node = node->mNext) {
        last = InsertAfter(last, node->mValue);
    }
}
