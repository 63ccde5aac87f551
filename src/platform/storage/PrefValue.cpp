/*
 * Builds, prints and compares a value tagged with its type. The factories set the tag and the one
 * matching field, and ToText and the comparison use the tag to pick which field to read.
 */
#include "platform/storage/PrefValue.h"

#include <cmath>
#include <fmt/format.h>

namespace engine {

const char* PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int: return "int";
        case PrefType::Float: return "float";
        case PrefType::String: return "string";
    }
    // Reached only if the enum holds a number outside its named values.
    return "int";
}

PrefValue PrefValue::Int(int v) {
    PrefValue p;
    p.type = PrefType::Int;
    p.intValue = v;
    return p;
}
PrefValue PrefValue::Float(float v) {
    PrefValue p;
    p.type = PrefType::Float;
    p.floatValue = v;
    return p;
}
PrefValue PrefValue::String(std::string v) {
    PrefValue p;
    p.type = PrefType::String;
    p.stringValue = std::move(v);
    return p;
}

std::string PrefValue::ToText() const {
    switch (type) {
        case PrefType::Int: return fmt::format("{}", intValue);
        case PrefType::Float: return fmt::format("{}", floatValue);
        case PrefType::String: return stringValue;
    }
    return {};
}

// The types must match first, so Int 1 and Float 1.0 differ. Fields that do not belong to the type
// are ignored.
bool PrefValue::operator==(const PrefValue& other) const {
    if (type != other.type) return false;
    switch (type) {
        case PrefType::Int: return intValue == other.intValue;
        case PrefType::Float:
            // Two NaNs are the same stored value.
            return floatValue == other.floatValue || (std::isnan(floatValue) && std::isnan(other.floatValue));
        case PrefType::String: return stringValue == other.stringValue;
    }
    return false;
}

}  // namespace engine
