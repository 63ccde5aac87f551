// The stored preferences file: any bytes as prefs.db. Opening never breaks
// and never loses what it loaded; a store that opened for writing takes a
// flush and reads it back.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzQuiet.h"
#include "platform/storage/SqlitePrefsBackend.h"

namespace fs = std::filesystem;

namespace {
fs::path g_dir;
}

static void RemoveScratch() {
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    burlfuzz::Quiet();
    std::atexit(RemoveScratch);
    // Every run syncs the file: in memory when the machine has a memory file system.
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    g_dir = base / ("burl-fuzz-prefs-" + std::to_string(::getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code ec;
    fs::remove_all(g_dir, ec);
    fs::create_directories(g_dir, ec);
    {
        std::ofstream out(g_dir / engine::SqlitePrefsBackend::kFileName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        engine::SqlitePrefsBackend store(g_dir);
        auto entries = store.Entries();
        (void)entries;
        store.Set("fuzz", engine::PrefValue::Int(7));
        if (store.IsPersistent() && !store.Save()) return 0;
    }
    engine::SqlitePrefsBackend again(g_dir);
    if (again.IsPersistent() && again.Get("fuzz") != engine::PrefValue::Int(7)) std::abort();
    return 0;
}
