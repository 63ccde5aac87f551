/*
 * Builds all the squares in one loop, each with four vertices of its own, then moves the finished
 * arrays into a new mesh.
 */
#include "stages/ScrapeMeshHelper.h"

#include <cstdint>
#include <vector>

#include "platform/render/Mesh.h"

std::shared_ptr<engine::Mesh> ScrapeMeshHelper::CreateScrapeMesh(engine::Vec2 size, int layerCount, float depth) {
    if (layerCount < 1) layerCount = 1;
    std::vector<engine::Vec3> vertices;
    std::vector<engine::Vec2> uvs;
    std::vector<std::uint32_t> triangles;
    vertices.reserve(static_cast<std::size_t>(layerCount) * 4);
    uvs.reserve(vertices.capacity());
    triangles.reserve(static_cast<std::size_t>(layerCount) * 6);
    const float x = size.x * 0.5f, z = size.y * 0.5f;
    for (int k = 0; k < layerCount; ++k) {
        // Spreads the layers evenly from 0 down to -depth: 3 layers with depth 0.1 lie at 0, -0.05
        // and -0.1. A single layer takes the other branch, as layerCount - 1 would be a zero
        // divisor.
        const float h = layerCount > 1 ? -static_cast<float>(k) * depth / static_cast<float>(layerCount - 1) : 0.0f;
        const auto first = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {{-x, h, +z}, {+x, h, +z}, {-x, h, -z}, {+x, h, -z}});
        uvs.insert(uvs.end(), {{0, 1}, {1, 1}, {0, 0}, {1, 0}});
        // Both triangles wind so that their cross product points to +y, in line with the normals
        // set below.
        triangles.insert(triangles.end(), {first, first + 1, first + 2, first + 1, first + 3, first + 2});
    }
    auto mesh = std::make_shared<engine::Mesh>("Scrape Dynamic Mesh");
    // Built before the vertices are moved away, since it needs their count.
    std::vector<engine::Vec3> normals(vertices.size(), engine::Vec3(0, 1, 0));
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uvs));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateBounds();
    return mesh;
}
