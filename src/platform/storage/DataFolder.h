#pragma once
// Where the game keeps what it writes (preferences, logs, queued analytics):
// $XDG_DATA_HOME/burl, or ~/.local/share/burl when that is not set. The app
// may pick another folder (--data-dir) and pass it to Ensure.
#include <filesystem>

namespace engine {

class DataFolder {
public:
    // The default folder, created if missing (a failure is logged; the path is
    // returned all the same).
    static std::filesystem::path Default();
    // The default folder's path without touching the disk.
    static std::filesystem::path DefaultPath();
    // Creates the folder (and parents) if missing; false (logged) on failure.
    static bool Ensure(const std::filesystem::path& folder);
};

}  // namespace engine
