#pragma once
// Multicast event: listeners are called in subscription order. Subscribing or
// unsubscribing while the event is being raised is safe: a listener removed
// during a call is not called afterwards in that call, and one added during a
// call is first called on the next raise.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

struct EventHandle {
    std::uint64_t id = 0;  // 0 = no subscription
    explicit operator bool() const { return id != 0; }
};

template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    EventHandle Subscribe(Listener fn) {
        EventHandle h{++nextId_};
        slots_.push_back(std::make_shared<Slot>(Slot{h.id, std::move(fn), true}));
        return h;
    }
    EventHandle operator+=(Listener fn) { return Subscribe(std::move(fn)); }

    void Unsubscribe(EventHandle h) {
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            if ((*it)->id == h.id) {
                (*it)->alive = false;
                slots_.erase(it);
                return;
            }
        }
    }
    void operator-=(EventHandle h) { Unsubscribe(h); }

    void Clear() {
        for (auto& s : slots_) s->alive = false;
        slots_.clear();
    }
    std::size_t SubscriberCount() const { return slots_.size(); }

    // Raises the event. Arguments are passed by value to every listener.
    void Invoke(Args... args) const {
        auto snapshot = slots_;  // listeners may change the list while we call
        for (auto& s : snapshot)
            if (s->alive && s->fn) s->fn(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Slot {
        std::uint64_t id;
        Listener fn;
        bool alive;
    };
    std::vector<std::shared_ptr<Slot>> slots_;
    std::uint64_t nextId_ = 0;
};

}  // namespace engine
