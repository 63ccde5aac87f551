#pragma once
// Every stored preference as one JSON text, for stores that keep a single
// record (the browser's localStorage):
//   {"version":1,"prefs":{"<key>":{"i":12}|{"f":0.5}|{"s":"text"}|{"x":"<hex>"}}}
// "x" holds a string value that is not UTF-8, byte for byte. Floats are
// written with as many digits as read back the same float.
#include <map>
#include <string>

#include "platform/storage/PrefValue.h"

namespace engine {

class PrefsRecord {
public:
    static std::string Encode(const std::map<std::string, PrefValue>& values);
    // False (with the reason, values untouched) when the text is not such a record.
    static bool Decode(const std::string& text, std::map<std::string, PrefValue>& values, std::string& error);
};

}  // namespace engine
