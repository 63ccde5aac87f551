/*
 * Turns typed text into calls on the inherited option setters, and options back into text. Assign
 * splits the line, finds the option by name and converts the value according to the option's kind
 * before handing it to Press, SetToggle, SetNumber or SetText. Listing walks AllOptions and takes
 * the value part from ValueText, except for buttons.
 */
#include "platform/services/InGameDebugConsoleService.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/format.h>

namespace engine {
namespace {

std::string Trim(const std::string& s) {
    // The casts below matter: std::isspace is undefined for negative char values, which bytes
    // above 127 can be.
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

std::string InGameDebugConsoleService::ValueText(const DebugOption& o) {
    switch (o.kind) {
        case DebugOptionKind::Button: return "(button)";
        // An option without a getter shows "?" instead of calling it.
        case DebugOptionKind::Toggle: return o.getToggle ? (o.getToggle() ? "true" : "false") : "?";
        case DebugOptionKind::Number: return o.getNumber ? fmt::format("{}", o.getNumber()) : "?";
        case DebugOptionKind::Text: return o.getText ? o.getText() : "?";
    }
    return "?";
}

std::vector<std::string> InGameDebugConsoleService::Listing() const {
    std::vector<std::string> lines;
    for (const DebugOption* o : AllOptions()) {
        std::string prefix = o->category.empty() ? "" : "[" + o->category + "] ";
        if (o->kind == DebugOptionKind::Button)
            lines.push_back(prefix + o->name + " (button)");
        else
            lines.push_back(prefix + o->name + " = " + ValueText(*o));
    }
    return lines;
}

bool InGameDebugConsoleService::Assign(const std::string& assignment, std::string& error) {
    auto eq = assignment.find('=');
    // Only the first '=' splits: "a=b=c" gives name "a" and value "b=c". Without one, eq is npos,
    // so substr takes the whole text as the name.
    std::string name = Trim(assignment.substr(0, eq));
    std::string value = eq == std::string::npos ? "" : Trim(assignment.substr(eq + 1));
    const DebugOption* o = FindOption(name);
    if (!o) {
        error = "no debug option named \"" + name + "\"";
        return false;
    }
    switch (o->kind) {
        case DebugOptionKind::Button: return Press(name);
        case DebugOptionKind::Toggle: {
            std::string v = Lower(value);
            if (v == "true" || v == "on" || v == "1" || v == "yes") return SetToggle(name, true);
            if (v == "false" || v == "off" || v == "0" || v == "no") return SetToggle(name, false);
            error = name + " is a switch: give true or false, not \"" + value + "\"";
            return false;
        }
        case DebugOptionKind::Number: {
            try {
                std::size_t used = 0;
                double d = std::stod(value, &used);
                // stod stops at the first character it cannot use, so "12abc" gives 12 with 3 of 5
                // characters left over, which the length test rejects. It also accepts "nan" and
                // "inf", hence isfinite. The throw lands in the catch below, as do stod's own for
                // empty or out-of-range text.
                if (used != value.size() || !std::isfinite(d)) throw std::invalid_argument("trailing text");
                return SetNumber(name, d);
            } catch (const std::exception&) {
                error = name + " is a number, not \"" + value + "\"";
                return false;
            }
        }
        case DebugOptionKind::Text:
            if (SetText(name, value)) return true;
            error = name + " cannot be changed";
            return false;
    }
    return false;
}

}  // namespace engine
