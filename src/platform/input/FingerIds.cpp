/*
 * Looks a touch up in a map and gives a new one the first number, counting from 1, that no entry
 * holds.
 */
#include "platform/input/FingerIds.h"

namespace engine {

int FingerIds::For(long long touch, bool create) {
    auto it = ids_.find(touch);
    if (it != ids_.end()) return it->second;
    if (!create) return -1;
    // With 1 and 3 held, the new touch gets 2.
    int id = 1;
    for (;;) {
        bool taken = false;
        for (const auto& [key, used] : ids_)
            if (used == id) taken = true;
        if (!taken) break;
        ++id;
    }
    ids_.emplace(touch, id);
    return id;
}

}  // namespace engine
