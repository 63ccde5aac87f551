/*
 * Turns a CPU mesh into GL buffers and keeps them in a map keyed by the mesh's address. Prepare
 * either returns the stored result or interleaves the vertex channels, joins the sub-mesh indices
 * and uploads both. A weak life token and the version number in each entry decide which of the two
 * happens. Release, used by Prepare, Sweep and Clear, deletes GL names, so a GL context must be
 * current wherever entries hold any.
 */
#include "platform/render/gl/GlMeshCache.h"

#include "platform/render/gl/GlCacheSweep.h"

#include <GLES3/gl3.h>

#include "platform/render/Mesh.h"

namespace engine {
namespace {

// Interleaved: position 3, normal 3, uv 2, colour 4 floats.
constexpr int kFloatsPerVertex = 12;

}  // namespace

GlMeshCache::~GlMeshCache() { Clear(); }

void GlMeshCache::Release(Entry& e) {
    if (e.buffers.vao) glDeleteVertexArrays(1, &e.buffers.vao);
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.ibo) glDeleteBuffers(1, &e.ibo);
    // Zeroed names make a second Release harmless and send Prepare down its creation path again.
    e = Entry{};
}

const GlMeshCache::Buffers* GlMeshCache::Prepare(const Mesh& mesh) {
    Entry& e = entries_[&mesh];
    // A new mesh can be allocated at the address of a dead one, with an equal version. The expired
    // token exposes this before the version is trusted.
    if (e.vbo && e.life.expired()) Release(e);
    if (e.vbo && e.version == mesh.version()) return e.drawable ? &e.buffers : nullptr;
    if (!e.vbo) {
        e.life = mesh.LifeToken();
        glGenVertexArrays(1, &e.buffers.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
        glBindVertexArray(e.buffers.vao);
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);  // recorded in the VAO
        const GLsizei stride = kFloatsPerVertex * sizeof(float);
        const int sizes[4] = {3, 3, 2, 4};
        // Offsets count floats: the four slots start at 0, 3, 6 and 8, which is bytes 0, 12, 24
        // and 32 of a 48-byte vertex.
        std::size_t offset = 0;
        for (GLuint slot = 0; slot < 4; ++slot) {
            glEnableVertexAttribArray(slot);
            glVertexAttribPointer(slot, sizes[slot], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
            offset += static_cast<std::size_t>(sizes[slot]);
        }
        glBindVertexArray(0);
    }
    // Recorded before the validity test, so a rejected mesh is not examined again until its
    // version moves.
    e.version = mesh.version();
    e.drawable = false;
    e.buffers.subMeshes.clear();
    const auto& v = mesh.vertices();
    if (v.empty() || !mesh.IsValid()) return nullptr;

    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& c = mesh.colors();
    // Missing or short channels read as the defaults instead of refusing the mesh.
    std::vector<float> data;
    data.reserve(v.size() * kFloatsPerVertex);
    for (std::size_t i = 0; i < v.size(); ++i) {
        Vec3 normal = i < n.size() ? n[i] : Vec3(0.0f, 0.0f, -1.0f);
        Vec2 t = i < uv.size() ? uv[i] : Vec2(0.0f);
        Color col = i < c.size() ? c[i] : Color::White();
        data.insert(data.end(), {v[i].x, v[i].y, v[i].z, normal.x, normal.y, normal.z, t.x, t.y, col.r, col.g,
                                 col.b, col.a});
    }
    std::vector<std::uint32_t> indices;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.GetTriangles(s);
        // The range starts where the list ends before this append: sub-meshes of 6 and 3 indices
        // get {0, 6} and {6, 3}.
        e.buffers.subMeshes.push_back({static_cast<std::uint32_t>(indices.size()), static_cast<std::uint32_t>(tris.size())});
        indices.insert(indices.end(), tris.begin(), tris.end());
    }
    // The element buffer binding belongs to the bound VAO, so unbinding first keeps the upload
    // from changing some other VAO.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    ++uploads_;
    e.drawable = !indices.empty();
    return e.drawable ? &e.buffers : nullptr;
}

void GlMeshCache::Sweep() { DropExpiredEntries(entries_, &Release); }

void GlMeshCache::Clear() {
    // Entry has no destructor that frees GL names, so they must be released before the map is
    // emptied.
    for (auto& [mesh, e] : entries_) Release(e);
    entries_.clear();
}

}  // namespace engine
