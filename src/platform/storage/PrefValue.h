#pragma once
// One stored preference value. A key keeps the type it was last written with:
// reading it as another type gives the caller's default.
#include <string>

namespace engine {

enum class PrefType { Int = 0, Float = 1, String = 2 };

const char* PrefTypeName(PrefType type);  // "int", "float", "string"

struct PrefValue {
    PrefType type = PrefType::Int;
    int intValue = 0;         // meaningful when type is Int
    float floatValue = 0.0f;  // meaningful when type is Float
    std::string stringValue;  // meaningful when type is String; any bytes

    static PrefValue Int(int v);
    static PrefValue Float(float v);
    static PrefValue String(std::string v);

    // Plain text of the value: "12", "0.5" (shortest text that reads back the
    // same float), or the string itself.
    std::string ToText() const;

    bool operator==(const PrefValue& other) const;
};

struct PrefEntry {
    std::string key;
    PrefValue value;
};

}  // namespace engine
