#pragma once
// A binary heap of fixed capacity whose first entry is the one that compares
// greatest. Entries are held by pointer and know their place (HeapIndex).
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/Misc/IHeapItem.h"

namespace game {

template <class T>
class Heap {
public:
    explicit Heap(int maxHeapSize) : items(maxHeapSize > 0 ? static_cast<size_t>(maxHeapSize) : 0, nullptr) {}

    // A full heap refuses the entry with an error line.
    void Add(T* item) {
        if (!item) return;
        if (currentItemCount >= static_cast<int>(items.size())) {
            engine::Log::Error("Heap is full (" + std::to_string(items.size()) + " entries); the entry was not added.");
            return;
        }
        item->HeapIndex = currentItemCount;
        items[static_cast<size_t>(currentItemCount)] = item;
        SortUp(item);
        ++currentItemCount;
    }

    // Null, with an error line, on an empty heap.
    T* RemoveFirst() {
        if (currentItemCount <= 0) {
            engine::Log::Error("Heap is empty; there is no first entry to remove.");
            return nullptr;
        }
        T* first = items[0];
        --currentItemCount;
        items[0] = items[static_cast<size_t>(currentItemCount)];
        items[0]->HeapIndex = 0;
        SortDown(items[0]);
        return first;
    }

    // For an entry that has risen in order.
    void UpdateItem(T* item) { SortUp(item); }

    bool Contains(const T* item) const {
        return item && item->HeapIndex >= 0 && item->HeapIndex < currentItemCount &&
               items[static_cast<size_t>(item->HeapIndex)] == item;
    }
    int Count() const { return currentItemCount; }
    int Capacity() const { return static_cast<int>(items.size()); }
    // The array keeps its old entries; only the count goes.
    void Clear() { currentItemCount = 0; }

private:
    void SortUp(T* item) {
        while (true) {
            int parentIndex = (item->HeapIndex - 1) / 2;
            T* parent = items[static_cast<size_t>(parentIndex)];
            if (parent != item && item->CompareTo(*parent) > 0) Swap(item, parent);
            else break;
        }
    }
    void SortDown(T* item) {
        while (true) {
            int left = item->HeapIndex * 2 + 1;
            int right = left + 1;
            if (left >= currentItemCount) return;
            int swapIndex = left;
            if (right < currentItemCount &&
                items[static_cast<size_t>(left)]->CompareTo(*items[static_cast<size_t>(right)]) < 0)
                swapIndex = right;
            T* candidate = items[static_cast<size_t>(swapIndex)];
            if (item->CompareTo(*candidate) < 0) Swap(item, candidate);
            else return;
        }
    }
    void Swap(T* a, T* b) {
        items[static_cast<size_t>(a->HeapIndex)] = b;
        items[static_cast<size_t>(b->HeapIndex)] = a;
        std::swap(a->HeapIndex, b->HeapIndex);
    }

    std::vector<T*> items;
    int currentItemCount = 0;
};

}  // namespace game
