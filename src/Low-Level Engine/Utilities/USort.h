#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

// The engine's comparison sort, an introspective quicksort. Every machine of a lock-step game must
// put elements that compare equal in the same order, so the exact steps below belong to the
// contract: never replace them with the standard library's sort. compare(a, b) answers whether a
// goes before b. Not stable. Works on random-access iterators (usually pointers).

constexpr long kUSortThreshold = 16;

// Insertion sort of the range.
template <class Iterator, class Compare>
void USortInsertion(Iterator first, Iterator last, Compare compare)
{
    if (first == last) {
        return;
    }
    using Value = typename std::iterator_traits<Iterator>::value_type;
    for (Iterator i = first + 1; i != last; ++i) {
        Value value = std::move(*i);
        if (compare(value, *first)) {
            std::move_backward(first, i, i + 1);
            *first = std::move(value);
        } else {
            Iterator hole = i;
            for (Iterator left = i - 1; compare(value, *left); --left) {
                *hole = std::move(*left);
                hole = left;
            }
            *hole = std::move(value);
        }
    }
}

// Moves the hole at `hole` down to a leaf along the greater child, then lets value rise from there
// while its parent goes before it (no higher than the starting hole).
template <class Iterator, class Distance, class Value, class Compare>
void USortAdjustHeap(Iterator first, Distance hole, Distance length, Value value, Compare compare)
{
    const Distance top = hole;
    Distance child = hole;
    while (child < (length - 1) / 2) {
        child = 2 * (child + 1);
        if (compare(first[child], first[child - 1])) {
            --child;
        }
        first[hole] = std::move(first[child]);
        hole = child;
    }
    if ((length & 1) == 0 && child == (length - 2) / 2) {
        child = 2 * (child + 1);
        first[hole] = std::move(first[child - 1]);
        hole = child - 1;
    }
    Distance parent = (hole - 1) / 2;
    while (hole > top && compare(first[parent], value)) {
        first[hole] = std::move(first[parent]);
        hole = parent;
        parent = (hole - 1) / 2;
    }
    first[hole] = std::move(value);
}

// Heap sort of the range: a heap with the greatest element at the root, then repeated pops.
template <class Iterator, class Compare>
void USortHeap(Iterator first, Iterator last, Compare compare)
{
    using Distance = typename std::iterator_traits<Iterator>::difference_type;
    using Value = typename std::iterator_traits<Iterator>::value_type;
    Distance length = last - first;
    if (length < 2) {
        return;
    }
    for (Distance parent = length / 2 - 1;; --parent) {
        Value value = std::move(first[parent]);
        USortAdjustHeap(first, parent, length, std::move(value), compare);
        if (parent == 0) {
            break;
        }
    }
    while (length > 1) {
        --length;
        Value value = std::move(first[length]);
        first[length] = std::move(first[0]);
        USortAdjustHeap(first, Distance(0), length, std::move(value), compare);
    }
}

// Median-of-three partition around a copy of the middle element; answers the cut.
template <class Iterator, class Compare>
Iterator USortPartition(Iterator first, Iterator last, Compare compare)
{
    using Value = typename std::iterator_traits<Iterator>::value_type;
    const Iterator mid = first + (last - first) / 2;
    if (compare(*mid, *first)) {
        std::iter_swap(first, mid);
    }
    if (compare(*(last - 1), *mid)) {
        std::iter_swap(mid, last - 1);
    }
    if (compare(*mid, *first)) {
        std::iter_swap(first, mid);
    }
    const Value pivot = *mid;
    Iterator i = first;
    Iterator j = last;
    for (;;) {
        while (compare(*i, pivot)) {
            ++i;
        }
        --j;
        while (compare(pivot, *j)) {
            --j;
        }
        if (!(i < j)) {
            return i;
        }
        std::iter_swap(i, j);
        ++i;
    }
}

// Partitions until the parts hold at most 16 elements; heap-sorts a part once the budget, halved
// at every partition, is spent.
template <class Iterator, class Compare>
void USortParts(Iterator first, Iterator last,
                typename std::iterator_traits<Iterator>::difference_type budget, Compare compare)
{
    while (last - first > kUSortThreshold) {
        if (budget == 0) {
            USortHeap(first, last, compare);
            return;
        }
        const Iterator cut = USortPartition(first, last, compare);
        budget /= 2;
        USortParts(first, cut, budget, compare);
        first = cut;
    }
}

template <class Iterator, class Compare>
void USort(Iterator first, Iterator last, Compare compare)
{
    using Value = typename std::iterator_traits<Iterator>::value_type;
    const auto count = last - first;
    if (count <= kUSortThreshold) {
        USortInsertion(first, last, compare);
        return;
    }
    USortParts(first, last, count, compare);
    USortInsertion(first, first + kUSortThreshold, compare);
    // The first 16 elements hold the smallest one, so no bound test is needed below.
    for (Iterator i = first + kUSortThreshold; i != last; ++i) {
        Value value = std::move(*i);
        Iterator hole = i;
        for (Iterator left = i - 1; compare(value, *left); --left) {
            *hole = std::move(*left);
            hole = left;
        }
        *hole = std::move(value);
    }
}

// Sorts the list by compare and, among elements that compare equal, by the place each held before:
// a full key, so that the order never rests on how the sort moves equal elements (it is the order a
// stable sort gives). The places are sorted and the elements then moved into their order.
template <class T, class Compare>
void USortKeepingOrder(std::vector<T>& items, Compare compare)
{
    std::vector<std::size_t> places(items.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        places[i] = i;
    }
    USort(places.begin(), places.end(), [&items, &compare](std::size_t a, std::size_t b) {
        if (compare(items[a], items[b])) {
            return true;
        }
        if (compare(items[b], items[a])) {
            return false;
        }
        return a < b;
    });
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (const std::size_t place : places) {
        sorted.push_back(std::move(items[place]));
    }
    items.swap(sorted);
}
