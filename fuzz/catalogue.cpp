// The item catalogue (woods, brushes, spray cans, signatures, palettes),
// read through the content folder like the shipped one.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzQuiet.h"
#include "game/GameContent.h"
#include "platform/core/Resources.h"

namespace {
std::filesystem::path g_root;
}

static void RemoveScratch() {
    // Taking an error_code keeps a failed delete from throwing out of the exit handler.
    std::error_code ec;
    std::filesystem::remove_all(g_root, ec);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    burlfuzz::Quiet();
    // Registered after g_root is constructed, so the handler runs before g_root is destroyed.
    std::atexit(RemoveScratch);
    // The process id keeps parallel fuzzing processes out of each other's folder.
    g_root = std::filesystem::temp_directory_path() / ("burl-fuzz-catalogue-" + std::to_string(::getpid()));
    std::filesystem::create_directories(g_root);
    engine::Resources::SetRoot(g_root.string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        // The inner block closes the stream, so all bytes are flushed before Load runs; trunc
        // drops the tail of a longer previous input.
        std::ofstream out(g_root / "catalogue.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    GameContent c = GameContent::Load("catalogue.json", "no-levels.json");
    (void)c;
    return 0;
}
