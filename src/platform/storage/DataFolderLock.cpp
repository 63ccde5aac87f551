/*
 * Opens or creates the lock file, checks that it is a plain file, locks it without waiting and
 * only then writes the pid. The descriptor passes to the returned object, whose destructor closes
 * it; a refusal returns null with result and message set.
 */
#include "platform/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fmt/format.h>

namespace engine {

std::unique_ptr<DataFolderLock> DataFolderLock::TryAcquire(const std::filesystem::path& folder, Result& result,
                                                           std::string& message) {
    const std::filesystem::path path = folder / kFileName;
    // Never through a link (whatever it points at would get our pid), and
    // never waiting on something that is not a file (a pipe opens only once
    // someone writes to it).
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) {
        int err = errno;
        result = Result::NoLock;
        message = fmt::format("The lock file {} cannot be made ({})", path.string(),
                              err == ELOOP ? "it is a symbolic link" : std::strerror(err));
        return nullptr;
    }
    // Checks the opened descriptor, not the path, so the answer holds for the very file that gets
    // locked.
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result = Result::NoLock;
        message = fmt::format("The lock file {} cannot be made (it is not a plain file)", path.string());
        return nullptr;
    }
    // The lock belongs to this open of the file, so a second TryAcquire in the same process is
    // refused as Held too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        if (err == EWOULDBLOCK) {
            char buf[32] = {};
            // Empty if the holder has not written its pid yet; the message then leaves the process
            // out.
            ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
            std::string pid = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
            while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
            result = Result::Held;
            message = fmt::format("Another copy of Burl{} is already using the data folder {}; this copy stops so "
                                  "the two cannot overwrite each other's progress",
                                  pid.empty() ? "" : " (process " + pid + ")", folder.string());
        } else {
            result = Result::NoLock;
            message = fmt::format("The lock file {} cannot be locked ({})", path.string(), std::strerror(err));
        }
        ::close(fd);
        return nullptr;
    }
    std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
    // Done only under the lock, so a refused copy cannot wipe the holder's pid. Without the cut,
    // "678" written over "12345" would leave a stray 5 on a second line.
    if (::ftruncate(fd, 0) == 0) {
        ssize_t ignored = ::pwrite(fd, pid.data(), pid.size(), 0);
        (void)ignored;
    }
    result = Result::Acquired;
    message.clear();
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock; the file stays for the next start
}

}  // namespace engine
