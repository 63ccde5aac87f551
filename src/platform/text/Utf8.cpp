/*
 * Converts text between UTF-8 bytes and code points, and applies a function to text line by line.
 * Both directions put U+FFFD in place of what is not valid, so neither reports an error and a
 * round trip of bad input does not restore it.
 */
#include "platform/text/Utf8.h"

namespace engine {

std::u32string Utf8ToU32(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The top bits of the first byte give the length: 0xE2 is 1110 0010, so c >> 4 is 14 and
        // len is 3. A stray continuation byte gives 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest code point each length may carry, indexed by len. It rejects overlong forms: C0
        // 80 decodes to 0, below 0x80, and since only one byte is skipped the 80 is then rejected
        // too, giving two U+FFFD.
        static const char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::string U32ToUtf8(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// Each rejected byte counts as one code point.
size_t Utf8Length(const std::string& utf8) { return Utf8ToU32(utf8).size(); }

std::u32string MapLines(const std::u32string& text, std::u32string (*line)(const std::u32string&)) {
    std::u32string out, run;
    for (char32_t c : text) {
        if (c == U'\n') {
            out += line(run);
            out.push_back(U'\n');
            run.clear();
        } else {
            run.push_back(c);
        }
    }
    // The last run has no break after it. It is passed on even when empty, so line must accept an
    // empty string.
    out += line(run);
    return out;
}

}  // namespace engine
