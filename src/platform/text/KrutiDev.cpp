#include "platform/text/KrutiDev.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/text/Utf8.h"

namespace engine {
namespace {

// Unicode Devanagari -> Kruti Dev 010. Longer sequences come first so a
// conjunct or a half form wins over its single letters.
const std::vector<std::pair<std::u32string, std::u32string>>& Table() {
    static const std::vector<std::pair<std::u32string, std::u32string>> table = {
        // Conjuncts with their own glyphs.
        {U"क्ष्", U"{"}, {U"क्ष", U"{k"}, {U"त्र्", U"=~"}, {U"त्र", U"="}, {U"ज्ञ", U"K"}, {U"श्र", U"J"},
        {U"द्ध", U")"}, {U"द्व", U"}"}, {U"द्द", U"Ì"}, {U"ट्ट", U"V~V"}, {U"क्र", U"Ø"}, {U"प्र", U"iz"},
        {U"ह्म", U"à"}, {U"ह्य", U"á"}, {U"रु", U"#"}, {U"रू", U":"},
        // Independent vowels.
        {U"औ", U"vkS"}, {U"ओ", U"vks"}, {U"आ", U"vk"}, {U"अ", U"v"}, {U"ई", U"bZ"}, {U"इ", U"b"},
        {U"ऊ", U"Å"}, {U"उ", U"m"}, {U"ऐ", U",s"}, {U"ए", U","}, {U"ऋ", U"_"},
        // Consonants with a halant: half forms.
        {U"क्", U"D"}, {U"ख्", U"["}, {U"ग्", U"X"}, {U"घ्", U"?"}, {U"च्", U"P"}, {U"ज्", U"T"},
        {U"झ्", U"÷"}, {U"ञ्", U"¥"}, {U"ण्", U"."}, {U"त्", U"R"}, {U"थ्", U"F"}, {U"ध्", U"/"},
        {U"न्", U"U"}, {U"प्", U"I"}, {U"फ्", U"¶"}, {U"ब्", U"C"}, {U"भ्", U"H"}, {U"म्", U"E"},
        {U"य्", U"¸"}, {U"ल्", U"Y"}, {U"व्", U"O"}, {U"श्", U"'"}, {U"ष्", U"\""}, {U"स्", U"L"},
        // Consonants.
        {U"क", U"d"}, {U"ख", U"[k"}, {U"ग", U"x"}, {U"घ", U"?k"}, {U"ङ", U"³"}, {U"च", U"p"},
        {U"छ", U"N"}, {U"ज", U"t"}, {U"झ", U">"}, {U"ञ", U"¥"}, {U"ट", U"V"}, {U"ठ", U"B"},
        {U"ड", U"M"}, {U"ढ", U"<"}, {U"ण", U".k"}, {U"त", U"r"}, {U"थ", U"Fk"}, {U"द", U"n"},
        {U"ध", U"/k"}, {U"न", U"u"}, {U"प", U"i"}, {U"फ", U"Q"}, {U"ब", U"c"}, {U"भ", U"Hk"},
        {U"म", U"e"}, {U"य", U";"}, {U"र", U"j"}, {U"ल", U"y"}, {U"व", U"o"}, {U"श", U"'k"},
        {U"ष", U"\"k"}, {U"स", U"l"}, {U"ह", U"g"},
        // Vowel signs and marks.
        {U"ो", U"ks"}, {U"ौ", U"kS"}, {U"ा", U"k"}, {U"ी", U"h"}, {U"ु", U"q"}, {U"ू", U"w"},
        {U"ृ", U"`"}, {U"े", U"s"}, {U"ै", U"S"}, {U"ं", U"a"}, {U"ँ", U"¡"}, {U"ः", U"%"},
        {U"़", U"+"}, {U"्र", U"z"}, {U"्", U"~"}, {U"।", U"A"}, {U"॥", U"AA"},
        // Digits.
        {U"०", U"0"}, {U"१", U"1"}, {U"२", U"2"}, {U"३", U"3"}, {U"४", U"4"}, {U"५", U"5"},
        {U"६", U"6"}, {U"७", U"7"}, {U"८", U"8"}, {U"९", U"9"},
        // Latin punctuation that Kruti Dev uses for letters has its own slots.
        {U".", U"-"}, {U",", U"]"}, {U"-", U"&"}
    };
    return table;
}

constexpr char32_t kVirama = U'\u094D';
constexpr char32_t kShortI = U'\u093F';
constexpr char32_t kRa = U'\u0930';

bool IsConsonant(char32_t c) { return (c >= U'\u0915' && c <= U'\u0939') || (c >= U'\u0958' && c <= U'\u095F'); }
bool IsSign(char32_t c) {
    return (c >= U'\u093E' && c <= U'\u094C') || c == U'\u0902' || c == U'\u0901' || c == U'\u0903' ||
           c == U'\u093C';
}

// The index just past the consonant cluster starting at i (consonants joined by halants, with nuktas).
size_t ClusterEnd(const std::u32string& s, size_t i) {
    while (i < s.size() && IsConsonant(s[i])) {
        ++i;
        if (i < s.size() && s[i] == U'\u093C') ++i;
        if (i + 1 < s.size() && s[i] == kVirama && IsConsonant(s[i + 1])) {
            ++i;
            continue;
        }
        break;
    }
    return i;
}

// Visual order: short i before its cluster, reph after the syllable's signs.
std::u32string ToVisualOrder(const std::u32string& in) {
    std::u32string s = in;
    // Short-i: find the cluster it follows and move it in front.
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != kShortI || i == 0) continue;
        size_t start = i;
        // Walk back over the cluster: C (्C)* (nukta)
        size_t j = i;
        while (j > 0) {
            size_t k = j - 1;
            if (s[k] == U'\u093C' && k > 0) --k;
            if (!IsConsonant(s[k])) break;
            start = k;
            if (k >= 2 && s[k - 1] == kVirama && IsConsonant(s[k - 2])) {
                j = k - 1;
                continue;
            }
            break;
        }
        // A reph at the start of the cluster stays before the i-sign (it moves after the syllable below).
        if (start + 1 < i && s[start] == kRa && s[start + 1] == kVirama) start += 2;
        if (start < i) {
            s.erase(i, 1);
            s.insert(start, 1, kShortI);
        }
    }
    // Reph: र् before a consonant moves after that syllable's cluster and signs.
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == kRa && i + 2 < s.size() && s[i + 1] == kVirama &&
            (IsConsonant(s[i + 2]) || s[i + 2] == kShortI)) {
            size_t k = i + 2;
            std::u32string syllable;
            if (s[k] == kShortI) syllable.push_back(s[k++]);
            size_t end = ClusterEnd(s, k);
            // The reph sits after the vowel signs but before the nasal marks.
            while (end < s.size() && IsSign(s[end]) && s[end] != U'\u0902' && s[end] != U'\u0901') ++end;
            syllable += s.substr(k, end - k);
            out += syllable;
            out.push_back(U'Z');  // Kruti Dev's reph, already in its final form
            i = end;
            continue;
        }
        out.push_back(s[i++]);
    }
    return out;
}

std::u32string Replace(const std::u32string& s, bool toKruti) {
    std::u32string out;
    const auto& table = Table();
    // Reverse direction: match the longest Kruti Dev sequence first.
    static std::vector<std::pair<std::u32string, std::u32string>> reverse = [] {
        std::vector<std::pair<std::u32string, std::u32string>> r;
        for (const auto& [u, k] : Table()) {
            bool dup = false;
            for (const auto& e : r) dup = dup || e.first == k;
            if (!dup) r.push_back({k, u});
        }
        std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
        return r;
    }();
    const auto& rules = toKruti ? table : reverse;
    for (size_t i = 0; i < s.size();) {
        bool matched = false;
        for (const auto& [from, to] : rules) {
            if (from.empty() || s.compare(i, from.size(), from) != 0) continue;
            out += to;
            i += from.size();
            matched = true;
            break;
        }
        if (!matched) {
            if (toKruti && s[i] == kShortI) out.push_back(U'f');
            else if (!toKruti && s[i] == U'f') out.push_back(kShortI);
            else if (!toKruti && s[i] == U'Z') out += U"र्";
            else out.push_back(s[i]);
            ++i;
        }
    }
    return out;
}

}  // namespace

std::string KrutiDev::FromUnicode(const std::string& utf8) {
    return U32ToUtf8(Replace(ToVisualOrder(Utf8ToU32(utf8)), true));
}

std::string KrutiDev::ToUnicode(const std::string& krutiDev) {
    std::u32string s = Replace(Utf8ToU32(krutiDev), false);
    // Back to logical order: short i after its cluster, reph before its syllable.
    std::u32string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == kShortI && i + 1 < s.size() && IsConsonant(s[i + 1])) {
            size_t end = ClusterEnd(s, i + 1);
            out += s.substr(i + 1, end - i - 1);
            out.push_back(kShortI);
            i = end - 1;
            continue;
        }
        out.push_back(s[i]);
    }
    // Reph: "र्" written after a syllable belongs before it.
    std::u32string fixed;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == kRa && i + 1 < out.size() && out[i + 1] == kVirama &&
            (i + 2 >= out.size() || !IsConsonant(out[i + 2]))) {
            // Find the syllable just written: signs, then the cluster.
            size_t k = fixed.size();
            while (k > 0 && IsSign(fixed[k - 1])) --k;
            while (k > 0 && (IsConsonant(fixed[k - 1]) || fixed[k - 1] == kVirama || fixed[k - 1] == U'\u093C')) {
                --k;
                if (k > 0 && fixed[k - 1] != kVirama && IsConsonant(fixed[k])) break;
            }
            if (k > 0 && fixed[k - 1] == kShortI) --k;
            fixed.insert(k, U"र्");
            ++i;
            continue;
        }
        fixed.push_back(out[i]);
    }
    return U32ToUtf8(fixed);
}

}  // namespace engine
