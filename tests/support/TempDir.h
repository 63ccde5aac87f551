#pragma once
// A fresh folder under the system's temporary folder, removed with everything
// in it when the test is done; and reading a whole file back.
#include <filesystem>
#include <string>

namespace burltest {

struct TempDir {
    // The folder is named `<prefix>-XXXXXX` with the X's made unique.
    explicit TempDir(const std::string& prefix = "burl-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path path;
};

// The file's bytes as they are; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& p);

}  // namespace burltest
