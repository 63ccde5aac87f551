#pragma once
// Multicast event: listeners are called in subscription order. Subscribing or
// unsubscribing while the event is being raised is safe: a listener removed
// during a call is not called afterwards in that call, and one added during a
// call is first called on the next raise.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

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
        slots_.push_back(Slot{h.id, std::move(fn), true});
        ++live_;
        return h;
    }
    EventHandle operator+=(Listener fn) { return Subscribe(std::move(fn)); }

    void Unsubscribe(EventHandle h) {
        for (auto& slot : slots_) {
            if (slot.id == h.id && slot.alive) {
                slot.alive = false;
                --live_;
                break;
            }
        }
        Compact();
    }
    void operator-=(EventHandle h) { Unsubscribe(h); }

    void Clear() {
        for (auto& slot : slots_) slot.alive = false;
        live_ = 0;
        Compact();
    }
    std::size_t SubscriberCount() const { return live_; }

    // Raises the event. No copy of the listener list is made: removed listeners
    // are only marked while a raise is running and swept when the outermost ends.
    void Invoke(Args... args) const {
        auto* self = const_cast<Event*>(this);
        const std::size_t count = slots_.size();  // listeners added now wait for the next raise
        ++self->depth_;
        for (std::size_t i = 0; i < count; ++i) {
            if (!slots_[i].alive || !slots_[i].fn) continue;
            // A deque keeps this reference valid while listeners subscribe more.
            const Listener& fn = slots_[i].fn;
            fn(args...);
        }
        --self->depth_;
        self->Compact();
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Slot {
        std::uint64_t id;
        Listener fn;
        bool alive;
    };
    void Compact() {
        if (depth_ > 0 || live_ == slots_.size()) return;
        std::deque<Slot> kept;
        for (auto& slot : slots_)
            if (slot.alive) kept.push_back(std::move(slot));
        slots_.swap(kept);
    }
    std::deque<Slot> slots_;
    std::uint64_t nextId_ = 0;
    std::size_t live_ = 0;
    int depth_ = 0;
};

}  // namespace engine
