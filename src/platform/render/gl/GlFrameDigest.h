#pragma once
// FNV-1a over the bytes of plain values: what the renderers compare to tell a
// frame that would draw exactly what the last one drew.
#include <cstddef>
#include <cstdint>

namespace engine {

struct GlFrameDigest {
    std::uint64_t h = 1469598103934665603ull;
    void AddBytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    template <typename T>
    void Add(const T& value) {
        AddBytes(&value, sizeof(T));
    }
};

}  // namespace engine
