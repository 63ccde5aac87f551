#pragma once
// The GPU caches keep an entry per engine object with a weak handle on its
// life; once the object is gone its GL names are released and the entry dropped.

namespace engine {

template <typename Map>
void DropExpiredEntries(Map& entries, void (*release)(typename Map::mapped_type&)) {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.life.expired()) {
            release(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
