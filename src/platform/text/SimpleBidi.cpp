/*
 * Turns lines of right-to-left text into the order in which a left-to-right renderer has to draw
 * them. Each line first goes through Shape, which swaps Arabic letters for their joined
 * presentation forms, and then through the level steps of ShapeLine, which sort characters by
 * direction and reverse runs. Shaping has to come first because it looks for a letter's neighbours
 * in reading order. Everything after it indexes the shaped text, which can be shorter than the
 * input. Nothing is kept between calls; the shared data are constants.
 */
#include "platform/text/SimpleBidi.h"

#include <algorithm>
#include <vector>

#include "platform/text/Utf8.h"

namespace engine {
namespace {

// Presentation forms of an Arabic letter: isolated, final, initial, medial (0: none).
struct Forms {
    char32_t letter;
    // A zero initial form means the letter does not join the one after it; a zero final form means
    // it does not join the one before it.
    char32_t isolated, final, initial, medial;
};

constexpr Forms kForms[] = {
    {0x0621, 0xFE80, 0, 0, 0},           {0x0622, 0xFE81, 0xFE82, 0, 0},      {0x0623, 0xFE83, 0xFE84, 0, 0},
    {0x0624, 0xFE85, 0xFE86, 0, 0},      {0x0625, 0xFE87, 0xFE88, 0, 0},      {0x0626, 0xFE89, 0xFE8A, 0xFE8B, 0xFE8C},
    {0x0627, 0xFE8D, 0xFE8E, 0, 0},      {0x0628, 0xFE8F, 0xFE90, 0xFE91, 0xFE92}, {0x0629, 0xFE93, 0xFE94, 0, 0},
    {0x062A, 0xFE95, 0xFE96, 0xFE97, 0xFE98}, {0x062B, 0xFE99, 0xFE9A, 0xFE9B, 0xFE9C},
    {0x062C, 0xFE9D, 0xFE9E, 0xFE9F, 0xFEA0}, {0x062D, 0xFEA1, 0xFEA2, 0xFEA3, 0xFEA4},
    {0x062E, 0xFEA5, 0xFEA6, 0xFEA7, 0xFEA8}, {0x062F, 0xFEA9, 0xFEAA, 0, 0},  {0x0630, 0xFEAB, 0xFEAC, 0, 0},
    {0x0631, 0xFEAD, 0xFEAE, 0, 0},      {0x0632, 0xFEAF, 0xFEB0, 0, 0},      {0x0633, 0xFEB1, 0xFEB2, 0xFEB3, 0xFEB4},
    {0x0634, 0xFEB5, 0xFEB6, 0xFEB7, 0xFEB8}, {0x0635, 0xFEB9, 0xFEBA, 0xFEBB, 0xFEBC},
    {0x0636, 0xFEBD, 0xFEBE, 0xFEBF, 0xFEC0}, {0x0637, 0xFEC1, 0xFEC2, 0xFEC3, 0xFEC4},
    {0x0638, 0xFEC5, 0xFEC6, 0xFEC7, 0xFEC8}, {0x0639, 0xFEC9, 0xFECA, 0xFECB, 0xFECC},
    {0x063A, 0xFECD, 0xFECE, 0xFECF, 0xFED0}, {0x0641, 0xFED1, 0xFED2, 0xFED3, 0xFED4},
    {0x0642, 0xFED5, 0xFED6, 0xFED7, 0xFED8}, {0x0643, 0xFED9, 0xFEDA, 0xFEDB, 0xFEDC},
    {0x0644, 0xFEDD, 0xFEDE, 0xFEDF, 0xFEE0}, {0x0645, 0xFEE1, 0xFEE2, 0xFEE3, 0xFEE4},
    {0x0646, 0xFEE5, 0xFEE6, 0xFEE7, 0xFEE8}, {0x0647, 0xFEE9, 0xFEEA, 0xFEEB, 0xFEEC},
    {0x0648, 0xFEED, 0xFEEE, 0, 0},      {0x0649, 0xFEEF, 0xFEF0, 0, 0},      {0x064A, 0xFEF1, 0xFEF2, 0xFEF3, 0xFEF4},
    {0x067E, 0xFB56, 0xFB57, 0xFB58, 0xFB59}, {0x0686, 0xFB7A, 0xFB7B, 0xFB7C, 0xFB7D},
    {0x0698, 0xFB8A, 0xFB8B, 0, 0},      {0x06A9, 0xFB8E, 0xFB8F, 0xFB90, 0xFB91},
    {0x06AF, 0xFB92, 0xFB93, 0xFB94, 0xFB95}, {0x06CC, 0xFBFC, 0xFBFD, 0xFBFE, 0xFBFF},
};

// Linear search, so the order of the rows does not matter. Null covers spaces, digits, Latin
// letters, marks and the 0 that Shape uses for a missing neighbour.
const Forms* FormsOf(char32_t c) {
    for (const Forms& f : kForms)
        if (f.letter == c) return &f;
    return nullptr;
}

// Harakat and other marks sit on a letter without breaking its joins.
bool IsTransparent(char32_t c) {
    // 0x06DD and 0x06DE fall inside the last range but are left out, so they end a join instead of
    // being skipped.
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06ED && c != 0x06DD && c != 0x06DE);
}
// Has no row in kForms, so Shape copies it unchanged, while letters on both sides can still join
// to it.
constexpr char32_t kTatweel = 0x0640;
bool JoinsBefore(char32_t c) {  // may join the letter that follows in reading order
    if (c == kTatweel) return true;
    const Forms* f = FormsOf(c);
    // Alef (0x0627) has no initial form, for example, so the letter after it starts afresh.
    return f && f->initial;
}
bool JoinsAfter(char32_t c) {  // may join the letter that precedes it
    if (c == kTatweel) return true;
    const Forms* f = FormsOf(c);
    return f && f->final;
}

// Lam followed by an alef: the ligature, isolated and final.
bool LamAlef(char32_t alef, char32_t& isolated, char32_t& final) {
    // The outputs are written only on a match, so the caller must test the result before using
    // them.
    switch (alef) {
        case 0x0622: isolated = 0xFEF5; final = 0xFEF6; return true;
        case 0x0623: isolated = 0xFEF7; final = 0xFEF8; return true;
        case 0x0625: isolated = 0xFEF9; final = 0xFEFA; return true;
        case 0x0627: isolated = 0xFEFB; final = 0xFEFC; return true;
        default: return false;
    }
}

// Picks each letter's form from whether it joins the letter before and the letter after. For
// 0x0628 0x0627 0x0628 the first letter joins onward only (0xFE91, initial), the alef joins
// backward only (0xFE8E, final), and the last finds an alef before it and nothing after (0xFE8F,
// isolated).
std::u32string Shape(const std::u32string& in) {
    const size_t n = in.size();
    auto neighbour = [&](size_t i, int step) -> char32_t {
        // The index is signed because stepping back from 0 gives -1, which ends the loop. Marks
        // are stepped over, so a vowel sign between two letters does not part them.
        for (long j = static_cast<long>(i) + step; j >= 0 && j < static_cast<long>(n); j += step)
            if (!IsTransparent(in[j])) return in[j];
        return 0;
    };
    std::u32string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = in[i];
        const Forms* f = FormsOf(c);
        if (!f) {
            out.push_back(c);
            continue;
        }
        // Both letters must allow the join. The test reads the input, not the forms already
        // written to out, since those have no rows in kForms.
        const bool fromBefore = JoinsBefore(neighbour(i, -1)) && f->final;
        if (c == 0x0644) {
            // Lam-alef: the pair becomes one glyph.
            size_t j = i + 1;
            while (j < n && IsTransparent(in[j])) ++j;
            char32_t iso = 0, fin = 0;
            // The ligature has no form that joins onward, so only the side before it matters. Lam,
            // fatha, alef gives the ligature followed by the fatha.
            if (j < n && LamAlef(in[j], iso, fin)) {
                out.push_back(fromBefore ? fin : iso);
                for (size_t k = i + 1; k < j; ++k) out.push_back(in[k]);
                // Skips the alef too. The next letter still finds that alef in the input and, as
                // it has no initial form, does not join to the ligature.
                i = j;
                continue;
            }
        }
        const bool toAfter = JoinsAfter(neighbour(i, +1)) && f->initial;
        char32_t form = f->isolated;
        if (fromBefore && toAfter && f->medial) form = f->medial;
        else if (fromBefore) form = f->final;
        else if (toAfter) form = f->initial;
        out.push_back(form);
    }
    return out;
}

// Number is kept apart from L: both get level 2, but a space beside a number does not count as
// having a left-to-right side.
enum class Dir { L, R, Number, Neutral };

Dir DirOf(char32_t c) {
    // Digits are tested first because the Arabic-Indic ones lie inside the right-to-left range
    // below.
    if ((c >= '0' && c <= '9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9)) return Dir::Number;
    // The two upper ranges cover the presentation forms, which is what ShapeLine passes in after
    // shaping.
    if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)) return Dir::R;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7) ||
        (c >= 0x0370 && c <= 0x058F) || (c >= 0x0900 && c <= 0x0DFF) || (c >= 0x0E00 && c <= 0x0E7F) ||
        (c >= 0x3040 && c <= 0x9FFF) || c == 0x00AA || c == 0x00B5 || c == 0x00BA)
        return Dir::L;
    return Dir::Neutral;
}

char32_t Mirror(char32_t c) {
    switch (c) {
        case '(': return ')';
        case ')': return '(';
        case '[': return ']';
        case ']': return '[';
        case '{': return '}';
        case '}': return '{';
        case '<': return '>';
        case '>': return '<';
        case 0x00AB: return 0x00BB;
        case 0x00BB: return 0x00AB;
        default: return c;
    }
}

}  // namespace

// For two Hebrew letters, a space and "12", the levels are 1 1 1 2 2. The first pass turns "12"
// into "21"; the second reverses the whole line, which puts "12" back in reading order at the
// left, then the space, then the letters reversed.
std::u32string SimpleBidi::ShapeLine(const std::u32string& line) {
    if (line.empty()) return line;
    const std::u32string shaped = Shape(line);
    const size_t n = shaped.size();
    // Levels for a right-to-left paragraph: 1 for right-to-left, 2 for left-to-right and numbers.
    std::vector<Dir> dirs(n);
    for (size_t i = 0; i < n; ++i) dirs[i] = DirOf(shaped[i]);
    // A separator between two digits belongs to the number ("1,000", "2.5", "10:30").
    for (size_t i = 1; i + 1 < n; ++i)
        if (dirs[i] == Dir::Neutral && dirs[i - 1] == Dir::Number && dirs[i + 1] == Dir::Number &&
            (shaped[i] == ',' || shaped[i] == '.' || shaped[i] == ':' || shaped[i] == '/'))
            dirs[i] = Dir::Number;
    // A percent or currency sign next to a number goes with it.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < n; ++i)
            if (dirs[i] == Dir::Neutral && (shaped[i] == '%' || shaped[i] == '$' || shaped[i] == 0x20AC || shaped[i] == '#') &&
                ((i > 0 && dirs[i - 1] == Dir::Number) || (i + 1 < n && dirs[i + 1] == Dir::Number)))
                dirs[i] = Dir::Number;
    // The paragraph is right to left even for a purely Latin line: in "AB!" the final mark stays
    // at level 1, so the result is "!AB".
    std::vector<int> level(n, 1);
    for (size_t i = 0; i < n; ++i)
        if (dirs[i] == Dir::L || dirs[i] == Dir::Number) level[i] = 2;
    // Neutrals (and marks) between two strong runs: left to right only between two left-to-right
    // sides (numbers count as right to left for this); else the paragraph's direction.
    for (size_t i = 0; i < n;) {
        if (dirs[i] != Dir::Neutral) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < n && dirs[j] == Dir::Neutral) ++j;
        // A run touching either end of the line has no neighbour there, so it falls to level 1.
        const bool leftL = i > 0 && dirs[i - 1] == Dir::L;
        const bool rightL = j < n && dirs[j] == Dir::L;
        for (size_t k = i; k < j; ++k) level[k] = leftL && rightL ? 2 : 1;
        i = j;
    }
    std::u32string visual = shaped;
    std::vector<int> lv = level;
    // Reverse every run at level 2 or more, then the whole line (level 1 and up).
    for (int at = 2; at >= 1; --at) {
        for (size_t i = 0; i < n;) {
            if (lv[i] < at) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < n && lv[j] >= at) ++j;
            // The levels are reversed along with the text, so lv[i] still describes visual[i] in
            // the next pass and in the steps below.
            std::reverse(visual.begin() + static_cast<long>(i), visual.begin() + static_cast<long>(j));
            std::reverse(lv.begin() + static_cast<long>(i), lv.begin() + static_cast<long>(j));
            i = j;
        }
    }
    // Marks stay after the letter they sit on, as a left-to-right layout wants them:
    // reversing a right-to-left run put them before it.
    for (size_t i = 0; i < n;) {
        if (!(lv[i] % 2 == 1 && IsTransparent(visual[i]))) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < n && lv[j] % 2 == 1 && IsTransparent(visual[j])) ++j;
        if (j < n && lv[j] % 2 == 1) {
            // A letter with marks m1 m2 now reads m2 m1 letter; the rotation makes it letter m2
            // m1. The levels need no rotation, since the whole range is odd.
            std::rotate(visual.begin() + static_cast<long>(i), visual.begin() + static_cast<long>(j),
                        visual.begin() + static_cast<long>(j) + 1);
            ++j;
        }
        i = j;
    }
    // Brackets read right to left are drawn mirrored.
    for (size_t i = 0; i < n; ++i)
        if (lv[i] % 2 == 1) visual[i] = Mirror(visual[i]);
    return visual;
}

std::string SimpleBidi::ShapeArabicForDisplay(const std::string& utf8) {
    return U32ToUtf8(MapLines(Utf8ToU32(utf8), ShapeLine));
}

}  // namespace engine
