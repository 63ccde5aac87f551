// The player's save text: whatever it holds, reading never breaks, and a
// record that was read writes back to a text that reads as the same record.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzQuiet.h"
#include "game/SaveData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    burlfuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto record = SaveData::FromJson(text);
    if (!record) return 0;
    auto again = SaveData::FromJson(record->ToJson());
    if (!again || !(*again == *record)) std::abort();
    return 0;
}
