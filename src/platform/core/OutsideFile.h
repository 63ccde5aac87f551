#pragma once
// Reading a file that comes from outside the program (remote settings given
// on the command line, content files, settings records): only a regular file
// is read, its size is checked against the reader's limit before a byte is
// read, and the read gives up after a time limit. A pipe, a device such as
// /dev/zero, a folder or an oversized file is refused with the reason, so no
// outside file can block the main thread or exhaust memory.
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

class OutsideFile {
public:
    static constexpr double kReadSeconds = 10.0;

    enum class Status { Ok, Missing, Refused };

    struct Result {
        Status status = Status::Missing;
        std::string text;   // when Ok
        std::string error;  // why not, e.g. "not a regular file (a pipe)"
    };

    // Reads path whole when it is a regular file of at most maxBytes.
    static Result Read(const std::filesystem::path& path, std::size_t maxBytes, double maxSeconds = kReadSeconds);
};

}  // namespace engine
