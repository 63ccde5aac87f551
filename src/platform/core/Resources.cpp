/*
 * Turns content names into paths under one root folder, and reads or lists the files there.
 * DefaultRoot picks the root on first use, and it stays until SetRoot replaces it. LoadText and
 * Exists go through Resolve, which turns down names that fail IsSafeName; List applies the same
 * check but takes an empty folder as the root itself. No lock guards the root, so set it before
 * other threads use this class.
 */
#include "platform/core/Resources.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/InputLimits.h"
#include "platform/core/Log.h"
#include "platform/core/OutsideFile.h"

#ifndef BURL_SOURCE_CONTENT_DIR
#define BURL_SOURCE_CONTENT_DIR "content"
#endif

namespace engine {
namespace fs = std::filesystem;
namespace {
std::string& RootRef() {
    static std::string root = Resources::DefaultRoot();
    return root;
}
}  // namespace

std::string Resources::DefaultRoot() {
    // A non-empty variable wins over the search below and is returned without checking that the
    // folder exists.
    if (const char* env = std::getenv("BURL_CONTENT_DIR"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Climbs from the program's folder and takes the first match; the file system root itself
        // is not tried. A program at /opt/a/bin/game looks in /opt/a/bin, /opt/a and /opt.
        for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
            if (fs::is_directory(p / "content" / "levels", ec)) return (p / "content").string();
            if (fs::is_directory(p / "share" / "burl" / "content", ec)) return (p / "share" / "burl" / "content").string();
        }
    }
    return BURL_SOURCE_CONTENT_DIR;
}

void Resources::SetRoot(std::string root) { RootRef() = std::move(root); }
const std::string& Resources::Root() { return RootRef(); }

bool Resources::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    fs::path p{std::string(name)};
    // Compares whole path parts, so "a/../b" is refused while "a..b" passes.
    for (auto& part : p)
        if (part == ".." || part == ".") return false;
    return true;
}

std::optional<std::string> Resources::Resolve(std::string_view name) {
    if (!IsSafeName(name)) return std::nullopt;
    return (fs::path(Root()) / std::string(name)).string();
}

bool Resources::Exists(std::string_view name) {
    auto p = Resolve(name);
    std::error_code ec;
    return p && fs::is_regular_file(*p, ec);
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    auto path = Resolve(name);
    if (!path) {
        Log::Error("Resources: refused name outside the content folder: " + std::string(name));
        return std::nullopt;
    }
    auto file = OutsideFile::Read(*path, InputLimits::kContentFile.maxBytes);
    if (file.status == OutsideFile::Status::Ok) return std::move(file.text);
    // A missing file is the caller's to report (many are optional).
    if (file.status == OutsideFile::Status::Refused)
        Log::Error("Resources: refused " + std::string(name) + " (" + file.error + ")");
    return std::nullopt;
}

std::vector<std::string> Resources::List(std::string_view folder, std::string_view extension) {
    std::vector<std::string> out;
    if (!folder.empty() && !IsSafeName(folder)) return out;
    std::error_code ec;
    fs::path dir = fs::path(Root()) / std::string(folder);
    // The error code forms do not throw: a missing folder gives an empty list, and an error part
    // way ends the loop with the names found so far.
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string fname = it->path().filename().string();
        // The extension is compared with its dot, so ".json" matches "a.json" and "json" does not.
        if (!extension.empty() && it->path().extension().string() != extension) continue;
        out.push_back(folder.empty() ? fname : std::string(folder) + "/" + fname);
    }
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
