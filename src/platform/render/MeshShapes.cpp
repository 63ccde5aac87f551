#include "platform/render/MeshShapes.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/render/Mesh.h"

namespace engine {

std::shared_ptr<Mesh> BoxMesh(const std::string& name, Vec3 size) {
    const Vec3 h = size * 0.5f;
    static const Vec3 kNormals[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    std::vector<std::uint32_t> tris;
    for (const Vec3& normal : kNormals) {
        // Two axes across the face; the corners run b then a, so the order is flipped
        // to wind each face clockwise seen from outside (the front side).
        Vec3 a = std::abs(normal.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        Vec3 b = glm::cross(normal, a);
        const auto base = static_cast<std::uint32_t>(v.size());
        for (auto [s, t] : {std::pair{-1.0f, -1.0f}, std::pair{-1.0f, 1.0f}, std::pair{1.0f, 1.0f}, std::pair{1.0f, -1.0f}}) {
            v.push_back((normal + a * s + b * t) * h);
            n.push_back(normal);
            uv.push_back({(s + 1) * 0.5f, (t + 1) * 0.5f});
        }
        tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(tris));
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace engine
