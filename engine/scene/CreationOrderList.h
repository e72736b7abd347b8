#pragma once
// The world's lists of objects and behaviours: creation order, with removal in constant time.
// A removed entry leaves an empty slot (nullptr) that walkers skip; the slots are squeezed out
// only once they make up a good part of the list, so a frame in which one robot of thousands
// is destroyed does not move every pointer after it. Each entry remembers its index (through
// `slotOf`) so it can be found without a search; Compact renumbers them.
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class CreationOrderList {
public:
    size_t Size() const { return _items.size(); }
    T* operator[](size_t i) const { return _items[i]; }
    size_t Holes() const { return _holes; }
    // Empty slots included.
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

    void Add(T* item, size_t& slot) {
        slot = _items.size();
        _items.push_back(item);
    }
    // Leaves the slot empty; a stale slot (the entry is elsewhere or gone) changes nothing.
    void Remove(const T* item, size_t slot) {
        if (slot < _items.size() && _items[slot] == item) {
            _items[slot] = nullptr;
            ++_holes;
        }
    }
    // Squeezes out the empty slots when they are at least a quarter of the list, or always.
    template <class SlotOf>
    void Compact(SlotOf slotOf, bool always = false) {
        if (_holes == 0 || (!always && _holes * 4 < _items.size())) return;
        size_t kept = 0;
        for (T* item : _items) {
            if (!item) continue;
            slotOf(*item) = kept;
            _items[kept++] = item;
        }
        _items.resize(kept);
        _holes = 0;
    }
    void Clear() {
        _items.clear();
        _holes = 0;
    }

private:
    std::vector<T*> _items;
    size_t _holes = 0;
};

}  // namespace engine
