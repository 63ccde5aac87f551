// The start-up log's line about the machine: what it says for given facts, and
// that the real program states the real machine's, once.
#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <thread>

#include "app/DeviceReport.h"
#include "platform/services/DefaultPlatformInfo.h"
#include "support/BurlProgram.h"
#include "support/TempDir.h"
#ifdef BURL_HAVE_GL
#include "support/RenderWindow.h"
#endif

namespace fs = std::filesystem;
using burltest::TempDir;

namespace {

// Each row is put in through the setters, so the whole line can be compared on any machine without
// asking the real system.
TEST(DeviceReport, StatesTheFactsTheWayTheyAreKnown) {
    struct Case {
        int displayWidth, displayHeight;
        float dpi;
        int processors;
        std::optional<std::string> locale;
        const char* expected;
    };
    // The rows cover the wording's branches: 96.2 dpi prints as 96, a density of 0 drops the "at
    // ... dpi" part, a 0x0 display reads "unknown", a count of 1 takes the singular "processor",
    // and an absent locale reads "locale unknown".
    const Case cases[] = {
        {1920, 1080, 96.2f, 16, "en_US",
         "Device: Linux 6.1.0-18-amd64, window 540x960, display 1920x1080 at 96 dpi, 16 processors, en_US"},
        {1280, 1024, 0.0f, 2, "pt_BR", "Device: Linux 6.1.0-18-amd64, window 540x960, display 1280x1024, 2 processors, pt_BR"},
        {0, 0, 0.0f, 1, std::nullopt, "Device: Linux 6.1.0-18-amd64, window 540x960, display unknown, 1 processor, locale unknown"},
    };
    for (const auto& c : cases) {
        engine::DefaultPlatformInfo p;
        p.SetOs("Linux", "6.1.0-18-amd64");
        p.SetScreen(c.displayWidth, c.displayHeight, c.dpi);
        p.SetLocale(c.locale);
        EXPECT_EQ(burl::DeviceLine(p, {"window", 540, 960}, c.processors), c.expected);
    }
}

TEST(DeviceReport, TheDesktopHasNoAndroidFacts) {
    engine::DefaultPlatformInfo p;
    // Both facts are filled in before ReadDesktop, so the checks below show that it replaces
    // earlier values and does not just leave the defaults.
    p.SetCarrier(std::string("Vodafone"));
    p.SetInstallerPackage(std::string("com.android.vending"));
    p.ReadDesktop();
    utsname u{};
    ASSERT_EQ(uname(&u), 0);
    EXPECT_EQ(p.OsName(), u.sysname);
    EXPECT_EQ(p.OsVersion(), u.release);
    EXPECT_NE(p.PlatformName(), "android");
    EXPECT_EQ(p.ApiLevel(), 0);
    // An optional holding an empty string differs from an empty optional: the carrier must be
    // known to be blank, not unknown.
    EXPECT_EQ(p.Carrier(), std::optional<std::string>(""));
    EXPECT_EQ(p.InstallerPackage(), std::optional<std::string>(""));
}

// Lines of the log that begin with "Device: ".
std::vector<std::string> DeviceLines(const std::string& log) {
    std::vector<std::string> out;
    // A match counts only at the start of the log or just after a newline, so the same words in
    // the middle of a line are passed over. On a last line with no newline, find gives npos and
    // substr stops at the end of the text.
    for (std::size_t at = log.find("Device: "); at != std::string::npos; at = log.find("Device: ", at + 1))
        if (at == 0 || log[at - 1] == '\n') out.push_back(log.substr(at, log.find('\n', at) - at));
    return out;
}

// The closing comma pins the end of the release, so 6.1 does not pass for 6.1.0. If uname fails,
// the "?" can't match a line that begins with "Device: ".
std::string ExpectedOs() {
    utsname u{};
    if (uname(&u) != 0) return "?";
    return std::string("Device: ") + u.sysname + " " + u.release + ", ";
}

// The leading comma and space keep a count of 6 from matching inside 16.
std::string Processors() { return ", " + std::to_string(std::thread::hardware_concurrency()) + " processors, "; }

TEST(DeviceReportScenario, AHeadlessRunStatesThisMachineOnce) {
    TempDir dir{"burl-device"};
    const fs::path out = dir.path / "out.txt";
    const int status = burltest::RunBurlProgram({"--headless", "--frames", "30", "--window", "390x844", "--locale", "de_DE",
                                                 "--data-dir", dir.path.string()},
                                                out, 60);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto lines = DeviceLines(burltest::ReadFile(out));
    // This must stop the test on failure, since lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u) << burltest::ReadFile(out);
    EXPECT_EQ(lines[0].rfind(ExpectedOs(), 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("headless screen 390x844, display unknown" + Processors() + "de_DE"), std::string::npos)
        << lines[0];
}

#ifdef BURL_HAVE_GL
TEST(DeviceReportRender, AWindowRunStatesTheDisplayItOpensOn) {
    if (!burltest::WindowAvailable()) GTEST_SKIP() << "no display";
    // Declared outside the block because it outlives the probe window, which is closed before the
    // program opens its own.
    engine::GlWindow::Display display;
    {
        std::unique_ptr<engine::GlWindow> window;
        std::unique_ptr<engine::GlRenderer> renderer;
        std::string why;
        burltest::OpenRenderWindow("DeviceReportRender", window, renderer, why);
        if (!window) GTEST_SKIP() << why;
        display = window->display();
        burltest::CloseRenderWindow(window, renderer);
    }
    // A width of 0 would make the size text built below meaningless.
    ASSERT_GT(display.width, 0);
    TempDir dir{"burl-device-window"};
    const fs::path out = dir.path / "out.txt";
    const int status = burltest::RunBurlProgram({"--frames", "20", "--window", "300x600", "--data-dir", dir.path.string()},
                                                out, 120);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto lines = DeviceLines(burltest::ReadFile(out));
    ASSERT_EQ(lines.size(), 1u) << burltest::ReadFile(out);
    EXPECT_EQ(lines[0].rfind(ExpectedOs(), 0), 0u) << lines[0];
    // The density is left to the display server (it may not say): the sizes are what must agree.
    const std::string shown = "display " + std::to_string(display.width) + "x" + std::to_string(display.height);
    EXPECT_NE(lines[0].find("window 300x600, " + shown), std::string::npos) << lines[0];
    // Looked for separately because a density such as " at 96 dpi" may stand between the display
    // size and the processor count.
    EXPECT_NE(lines[0].find(Processors()), std::string::npos) << lines[0];
}
#endif

}  // namespace
