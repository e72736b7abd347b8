#pragma once
// The world's lists of objects and behaviours: creation order, with removal in constant time.
// A removed entry leaves an empty slot (nullptr) that walkers skip; the slots are squeezed out
// only once they make up a good part of the list, so a frame in which one robot of thousands
// is destroyed does not move every pointer after it. Each entry remembers its index (through
// `slotOf`) so it can be found without a search; Compact renumbers them. An entry can be marked
// paused: the mark lives in the list, so a walker passes over it without reading the entry.
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class CreationOrderList {
public:
    size_t Size() const { return _items.size(); }
    T* operator[](size_t i) const { return _items[i]; }
    size_t Holes() const { return _holes; }
    bool Paused(size_t i) const { return _paused[i] != 0; }
    // Empty slots included.
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

    void Add(T* item, size_t& slot) {
        slot = _items.size();
        _items.push_back(item);
        _paused.push_back(0);
    }
    // A stale slot changes nothing, as for Remove.
    void SetPaused(const T* item, size_t slot, bool paused) {
        if (slot < _items.size() && _items[slot] == item) _paused[slot] = paused ? 1 : 0;
    }
    // Leaves the slot empty; a stale slot (the entry is elsewhere or gone) changes nothing.
    void Remove(const T* item, size_t slot) {
        if (slot < _items.size() && _items[slot] == item) {
            _items[slot] = nullptr;
            _paused[slot] = 0;
            ++_holes;
        }
    }
    // Squeezes out the empty slots when they are at least a quarter of the list, or always.
    template <class SlotOf>
    void Compact(SlotOf slotOf, bool always = false) {
        if (_holes == 0 || (!always && _holes * 4 < _items.size())) return;
        size_t kept = 0;
        for (size_t i = 0; i < _items.size(); ++i) {
            T* item = _items[i];
            if (!item) continue;
            slotOf(*item) = kept;
            _paused[kept] = _paused[i];
            _items[kept++] = item;
        }
        _items.resize(kept);
        _paused.resize(kept);
        _holes = 0;
    }
    void Clear() {
        _items.clear();
        _paused.clear();
        _holes = 0;
    }

private:
    std::vector<T*> _items;
    std::vector<unsigned char> _paused;  // by slot
    size_t _holes = 0;
};

}  // namespace engine
