#pragma once
// An SQLite VFS that passes everything to the default one but can be told to
// fail the way a machine does: a file that cannot be opened, a file that can
// only be read, a folder where nothing new can be made, a disk that is full.
// Tests pick it by name through SqlitePrefsBackend::Options::vfs.
#include <atomic>

namespace burltest {

class FaultyVfs {
public:
    static constexpr const char* kName = "burl-faulty";
    // Registers the VFS (once) and puts every fault back to off.
    static FaultyVfs& Reset();

    std::atomic<int> mainOpenError{0};      // opening the main database file fails with this code
    std::atomic<bool> mainReadOnly{false};  // the main database file opens for reading only
    std::atomic<bool> noNewFiles{false};    // files that do not exist yet cannot be made
    std::atomic<int> writeError{0};         // every write to any file fails with this code
    std::atomic<int> writes{0};             // writes that reached the disk

private:
    FaultyVfs() = default;
};

}  // namespace burltest
