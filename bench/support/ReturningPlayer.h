#pragma once
// What the window benchmarks launch the program with: the data folder of a
// player who answered the consent window on an earlier launch (so nothing
// stands in front of the menu), made once a run by a short headless launch of
// the program itself, and a closed loopback port for the consent's internet
// probe, so no launch reaches a public address.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

inline constexpr const char* kClosedLoopback = "http://127.0.0.1:9/generate_204";

// Empty when the folder could not be made.
inline const std::string& ReturningPlayer() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "burl-bench-window-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return std::string();
        const std::string command =
            std::string(BURL_PROGRAM) + " --headless --seconds 2 --data-dir " + pattern + " >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return std::string();
        return pattern;
    }();
    return folder;
}
