// The browser build's floating-point std::from_chars (cmake/web-include/charconv),
// run under Node.js: the cases the game's readers meet (remote settings, the save,
// prices), with what the standard says each gives.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

int failures = 0;

void Expect(const char* text, bool ok, double value, int used) {
    double v = -12345.0;
    auto [ptr, ec] = std::from_chars(text, text + std::strlen(text), v);
    const bool gotOk = ec == std::errc{};
    const int gotUsed = static_cast<int>(ptr - text);
    bool same = gotOk == ok && gotUsed == used;
    if (ok) same = same && (std::isnan(value) ? std::isnan(v) : v == value);
    else same = same && v == -12345.0;  // untouched on failure
    if (!same) {
        std::printf("FAILED: \"%s\": ok %d (want %d), value %.17g (want %.17g), used %d (want %d)\n", text, gotOk, ok, v,
                    value, gotUsed, used);
        ++failures;
    }
}

}  // namespace

int main() {
    Expect("1.5", true, 1.5, 3);
    Expect("-2e3x", true, -2000.0, 4);
    Expect("0.1", true, 0.1, 3);
    Expect("7", true, 7.0, 1);
    Expect("1e-2,", true, 0.01, 4);
    Expect("inf", true, std::numeric_limits<double>::infinity(), 3);
    Expect("nan", true, std::numeric_limits<double>::quiet_NaN(), 3);
    Expect("0x10", true, 0.0, 1);
    Expect("+1", false, 0.0, 0);
    Expect(" 1", false, 0.0, 0);
    Expect("", false, 0.0, 0);
    Expect("abc", false, 0.0, 0);
    Expect("-", false, 0.0, 0);
    Expect("1e400", false, 0.0, 5);  // out of range: consumed, value untouched
    float f = 0.0f;
    const char* third = "0.333333343";
    auto r = std::from_chars(third, third + std::strlen(third), f);
    if (r.ec != std::errc{} || f != 1.0f / 3.0f) {
        std::printf("FAILED: float \"%s\" gave %.9g\n", third, f);
        ++failures;
    }
    std::printf(failures ? "%d case(s) failed\n" : "all cases passed\n", failures);
    return failures ? 1 : 0;
}
