/*
 * Checks where the data folder is placed and that it gets created. The location depends on
 * process-wide environment variables, so EnvGuard saves and restores them around each test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/storage/DataFolder.h"

namespace fs = std::filesystem;

namespace {

// Puts an environment variable back as it was.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        // The value is copied because later setenv calls may invalidate getenv's pointer. An empty
        // old_ means the variable was unset, which differs from set but empty.
        if (const char* v = getenv(name)) old_ = v;
    }
    ~EnvGuard() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    void Set(const std::optional<std::string>& v) {
        if (v)
            setenv(name_, v->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolderTest, FollowsXdgDataHomeElseHome) {
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    home.Set("/home/player");
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/burl"},
        {std::nullopt, "/home/player/.local/share/burl"},
        {"", "/home/player/.local/share/burl"},
        {"relative/dir", "/home/player/.local/share/burl"},  // not absolute: ignored
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("<unset>"));
        xdg.Set(c.xdg);
        EXPECT_EQ(engine::DataFolder::DefaultPath(), fs::path(c.expected));
    }
}

TEST(DataFolderTest, DefaultCreatesTheFolder) {
    EnvGuard xdg("XDG_DATA_HOME");
    std::string tmpl = (fs::temp_directory_path() / "burl-data-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer.
    fs::path root = mkdtemp(tmpl.data());
    // This level does not exist yet, so Default has to create two folders.
    xdg.Set((root / "nested").string());
    fs::path folder = engine::DataFolder::Default();
    EXPECT_EQ(folder, root / "nested" / "burl");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(engine::DataFolder::Ensure(folder));  // already there: fine
    fs::remove_all(root);
}

}  // namespace
