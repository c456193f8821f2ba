#pragma once
// The listener list shared by a channel and the listeners registered with it.
// Listeners hold weak links to the lists they are in, so a listener that goes
// away always leaves its channels, and a channel that goes away first is never
// touched again.
#include <algorithm>
#include <memory>
#include <vector>

namespace game::channel_detail {

template <class Listener>
struct ListenerList {
    // Registration order. A listener removed during a raise leaves a null
    // hole until the outermost raise ends, so indices never shift under a
    // walk.
    std::vector<Listener*> entries;
    int raising = 0;
    bool holes = false;

    bool Contains(const Listener* l) const {
        return l && std::find(entries.begin(), entries.end(), l) != entries.end();
    }
    bool Add(Listener* l) {
        if (!l || Contains(l)) return false;
        entries.push_back(l);
        return true;
    }
    bool Remove(const Listener* l) {
        if (!l) return false;
        auto it = std::find(entries.begin(), entries.end(), l);
        if (it == entries.end()) return false;
        if (raising > 0) {
            *it = nullptr;
            holes = true;
        } else {
            entries.erase(it);
        }
        return true;
    }
    size_t Count() const {
        return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [](Listener* l) { return l != nullptr; }));
    }

    // Calls `call` for every listener registered when the walk began, last
    // registered first. Listeners removed meanwhile are skipped; listeners
    // added meanwhile sit beyond the start count and wait for the next raise.
    template <class F>
    void Walk(F&& call) {
        struct Depth {
            ListenerList& list;
            explicit Depth(ListenerList& l) : list(l) { ++list.raising; }
            ~Depth() {
                if (--list.raising == 0 && list.holes) {
                    list.entries.erase(std::remove(list.entries.begin(), list.entries.end(), nullptr), list.entries.end());
                    list.holes = false;
                }
            }
        } depth(*this);
        const size_t n = entries.size();
        for (size_t i = n; i-- > 0;) {
            if (i >= entries.size()) continue;
            if (Listener* l = entries[i]) call(l);
        }
    }
};

// The lists a listener is registered in.
template <class Listener>
class ListenerLinks {
public:
    using List = ListenerList<Listener>;

    void Link(const std::shared_ptr<List>& list) {
        std::erase_if(lists, [&](const std::weak_ptr<List>& w) { return w.expired(); });
        lists.push_back(list);
    }
    void Unlink(const List* list) {
        std::erase_if(lists, [&](const std::weak_ptr<List>& w) {
            auto s = w.lock();
            return !s || s.get() == list;
        });
    }
    // Leaves every list still alive.
    void LeaveAll(const Listener* self) {
        auto old = std::move(lists);
        lists.clear();
        for (auto& w : old)
            if (auto s = w.lock()) s->Remove(self);
    }

private:
    std::vector<std::weak_ptr<List>> lists;
};

}  // namespace game::channel_detail
