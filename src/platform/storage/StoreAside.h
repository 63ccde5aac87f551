#pragma once
// Moving a damaged SQLite store out of the way: the file goes to
// "<file>.corrupt-<UTC stamp>" (with "-N" added while that name is taken), its
// rollback journal or write-ahead log goes with it, and the shared-memory
// index is dropped, so a fresh store can start where it stood.
#include <filesystem>
#include <optional>

namespace engine {

// True when something (a file, a folder, a dangling link) stands at p.
bool PathTaken(const std::filesystem::path& p);

// The name the store was moved to; nullopt when the store could not be moved.
// With fileMayBeMissing a store that is not there counts as moved (its stray
// journal files are still taken away); without it a missing store fails.
std::optional<std::filesystem::path> SetStoreAside(const std::filesystem::path& file, bool fileMayBeMissing);

}  // namespace engine
