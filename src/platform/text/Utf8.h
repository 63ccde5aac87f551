#pragma once
// UTF-8 <-> code points. Bytes that are not valid UTF-8 decode to U+FFFD, so
// outside text can never make a caller read past its end.
#include <string>

namespace engine {

std::u32string Utf8ToU32(const std::string& utf8);
std::string U32ToUtf8(const std::u32string& text);
size_t Utf8Length(const std::string& utf8);  // in code points
// The text with each line (the runs between '\n's) replaced by line(run); the breaks stay.
std::u32string MapLines(const std::u32string& text, std::u32string (*line)(const std::u32string&));

}  // namespace engine
