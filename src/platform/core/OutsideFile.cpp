/*
 * Reads a whole regular file into memory under a size and a time limit. The file is opened first
 * and its kind and size are checked on the open descriptor, so the checks hold for the very file
 * that is read even if the path is replaced meanwhile. The loop then applies both limits again
 * after each chunk. Each return after a successful open closes the descriptor first, and the
 * result carries text only on success.
 */
#include "platform/core/OutsideFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fmt/format.h>

namespace engine {
namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

}  // namespace

OutsideFile::Result OutsideFile::Read(const std::filesystem::path& path, std::size_t maxBytes, double maxSeconds) {
    Result r;
    // Non-blocking, so that opening a pipe with no writer returns at once
    // instead of waiting for one; the kind of file is checked on what was opened.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        int err = errno;
        // Only a path that does not exist counts as Missing; a denied permission, for instance, is
        // Refused, so callers can tell an absent optional file from a real failure.
        r.status = err == ENOENT ? Status::Missing : Status::Refused;
        r.error = std::strerror(err);
        return r;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        r.status = Status::Refused;
        r.error = fmt::format("not a regular file ({})", KindOf(st.st_mode));
        return r;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        r.status = Status::Refused;
        r.error = fmt::format("{} bytes, over the limit of {}", static_cast<long long>(st.st_size), maxBytes);
        return r;
    }
    // The file may still grow while it is read: never more than the limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buf[64 * 1024];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal arrived before any data did, so the read is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.status = Status::Refused;
            r.error = std::strerror(errno);
            ::close(fd);
            return r;
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        // Holds at most one buffer beyond the limit: with a limit of 100000, a growing file is
        // refused once the second full chunk of 65536 brings it to 131072.
        if (text.size() > maxBytes) {
            r.status = Status::Refused;
            r.error = fmt::format("it grew past the limit of {} bytes while being read", maxBytes);
            ::close(fd);
            return r;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            r.status = Status::Refused;
            r.error = fmt::format("reading it took over {:g} s", maxSeconds);
            ::close(fd);
            return r;
        }
    }
    ::close(fd);
    r.status = Status::Ok;
    r.text = std::move(text);
    return r;
}

}  // namespace engine
