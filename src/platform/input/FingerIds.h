#pragma once
// The engine's finger ids for the touch ids a window system hands out: the
// lowest id from 1 that no finger down holds (finger 0 is the mouse), kept
// while the finger is down and free again once it is lifted.
#include <map>

namespace engine {

class FingerIds {
public:
    // The engine id of this touch; a new one when `create`, else -1 for a touch not down.
    int For(long long touch, bool create);
    void Lift(long long touch) { ids_.erase(touch); }
    void Clear() { ids_.clear(); }

private:
    std::map<long long, int> ids_;  // window-system touch id -> engine finger id
};

}  // namespace engine
