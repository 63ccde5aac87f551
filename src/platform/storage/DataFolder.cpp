/*
 * Chooses a per-user folder for the game's files and creates it on request. DefaultPath tries the
 * XDG variable, then the home folder, then a temporary folder; Default passes that choice to
 * Ensure, which does the disk work.
 */
#include "platform/storage/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fmt/format.h>

#include "platform/core/Log.h"

namespace engine {
namespace {
std::filesystem::path HomeFolder() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset, and the password database is asked instead.
    if (home && *home) return home;
    struct passwd pw{};
    struct passwd* found = nullptr;
    char buf[4096];
    // A missing user entry is reported as success with found left null, so both must be checked.
    if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir && *found->pw_dir)
        return found->pw_dir;
    return {};
}
}  // namespace

std::filesystem::path DataFolder::DefaultPath() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "burl";
    std::filesystem::path home = HomeFolder();
    if (!home.empty()) return home / ".local" / "share" / "burl";
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    // The user id in the name keeps users who share a temporary folder apart.
    return tmp / fmt::format("burl-{}", static_cast<long>(getuid()));
}

std::filesystem::path DataFolder::Default() {
    std::filesystem::path folder = DefaultPath();
    Ensure(folder);
    return folder;
}

bool DataFolder::Ensure(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    std::filesystem::create_directories(folder, ec);
    // The second check confirms that a directory really exists there after the call.
    if (ec || !std::filesystem::is_directory(folder)) {
        Log::Error(fmt::format("Data folder {} could not be created: {}", folder.string(),
                               ec ? ec.message() : "not a directory"));
        return false;
    }
    return true;
}

}  // namespace engine
