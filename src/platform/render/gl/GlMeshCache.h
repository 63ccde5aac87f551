#pragma once
// GL buffers of the engine's CPU meshes, re-sent only when a mesh's version()
// moves. All sub-meshes share one index buffer; each keeps its own range.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Mesh;

class GlMeshCache {
public:
    struct Range {
        std::uint32_t first = 0;  // index of the first index in the shared buffer
        std::uint32_t count = 0;
    };
    struct Buffers {
        unsigned vao = 0;
        std::vector<Range> subMeshes;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // Null for an invalid or empty mesh (nothing should be drawn).
    const Buffers* Prepare(const Mesh& mesh);

    void Sweep();
    void Clear();
    long long uploadCount() const { return uploads_; }

private:
    struct Entry {
        std::weak_ptr<const int> life;
        unsigned vbo = 0, ibo = 0;
        std::uint64_t version = 0;
        bool drawable = false;
        Buffers buffers;
    };
    static void Release(Entry& e);

    std::unordered_map<const Mesh*, Entry> entries_;
    long long uploads_ = 0;
};

}  // namespace engine
