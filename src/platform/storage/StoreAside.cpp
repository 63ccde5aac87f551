#include "platform/storage/StoreAside.h"

#include <ctime>
#include <string>

#include "platform/core/Time.h"

namespace engine {
namespace {

std::string UtcStamp() {
    std::time_t t = std::chrono::system_clock::to_time_t(Time::Now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

bool PathTaken(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

std::optional<std::filesystem::path> SetStoreAside(const std::filesystem::path& file, bool fileMayBeMissing) {
    std::string base = file.string() + ".corrupt-" + UtcStamp();
    std::filesystem::path target = base;
    for (int n = 1; PathTaken(target) || PathTaken(target.string() + "-wal") || PathTaken(target.string() + "-journal");
         ++n)
        target = base + "-" + std::to_string(n);

    std::error_code ec;
    if (!fileMayBeMissing || PathTaken(file)) {
        std::filesystem::rename(file, target, ec);
        if (ec) return std::nullopt;
    }
    // The journal files belong to the bad file: its last writes may be in them,
    // and a stale log next to a fresh store could be replayed into it.
    for (const char* suffix : {"-wal", "-journal"}) {
        std::filesystem::path side = file.string() + suffix;
        if (!PathTaken(side)) continue;
        std::filesystem::rename(side, target.string() + suffix, ec);
        if (ec) std::filesystem::remove(side, ec);
    }
    std::filesystem::remove(file.string() + "-shm", ec);
    return target;
}

}  // namespace engine
