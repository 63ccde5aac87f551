#pragma once
// One data folder serves one running game. The lock is an advisory lock on
// "burl.lock" in the folder, held for as long as this object lives; the
// system drops it when the process ends, however it ends, so a crash never
// leaves a stale lock behind. The file holds the pid of the holder, for the
// message a second copy shows. It is made for the player alone (0600) and
// never opened through a symbolic link; a lock that cannot be taken means the
// caller must not write to the folder for that run.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "burl.lock";

    enum class Result {
        Acquired,  // this process holds the folder
        Held,      // another process holds it: do not touch the folder
        NoLock,    // the lock file cannot be made (a read-only folder, a link, not a file); nothing is held
    };

    // Tries once, without waiting. message says why when the result is not Acquired.
    static std::unique_ptr<DataFolderLock> TryAcquire(const std::filesystem::path& folder, Result& result,
                                                      std::string& message);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine
