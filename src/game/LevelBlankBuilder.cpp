/*
 * Turns a level's outline into meshes once, then stores a function on the level that assembles a
 * blank from them at each call. MakeTemplate triangulates first and gives up before changing the
 * level if that fails; otherwise MeshBuilder makes the shape, underside, finishing-line and border
 * meshes. The blanks share those meshes, one finishing-line material and a count of living blanks.
 * LevelAsset::OnDestroy lowers that count, and the blank that brings it to zero releases the
 * level's pictures.
 */
#include "game/LevelBlankBuilder.h"

#include <algorithm>
#include <memory>

#include "game/LevelAsset.h"
#include "game/Polygon2D.h"
#include "game/VectorPicture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/spline/SplinePath.h"

using engine::Vec2;
using engine::Vec3;

namespace {
struct MeshBuilder {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<std::uint32_t> triangles;
    Vec2 blankMin, blankSize;

    // Maps the blank's rectangle to 0..1, so the wood runs on unbroken from shape to border. On a
    // 1 by 1 blank centred on 0, the point (0.25, 0) gives (0.75, 0.5). Width and height must not
    // be zero.
    Vec2 UV(Vec2 p) const { return {(p.x - blankMin.x) / blankSize.x, (p.y - blankMin.y) / blankSize.y}; }

    // A flat face at height z; facing -z (the top) or +z (the underside).
    void Face(const std::vector<Vec2>& points, const std::vector<std::uint32_t>& tris, float z, bool top) {
        // The indices in tris count from this face's first point; base shifts them past the
        // vertices already added, so several faces and walls fit in one mesh.
        auto base = static_cast<std::uint32_t>(vertices.size());
        for (const auto& p : points) {
            vertices.push_back({p.x, p.y, z});
            normals.push_back({0, 0, top ? -1.0f : 1.0f});
            uv.push_back(UV(p));
        }
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            // Triangles come counter-clockwise seen from +z; the top face is seen from -z.
            if (top)
                triangles.insert(triangles.end(), {base + tris[i], base + tris[i + 2], base + tris[i + 1]});
            else
                triangles.insert(triangles.end(), {base + tris[i], base + tris[i + 1], base + tris[i + 2]});
        }
    }

    // The wall along a closed ring between the two faces; outward tells which side it faces.
    void Wall(const std::vector<Vec2>& ring, float zTop, float zBottom, bool outward) {
        for (std::size_t i = 0; i < ring.size(); ++i) {
            Vec2 a = ring[i], b = ring[(i + 1) % ring.size()];
            Vec2 d = b - a;
            // An edge going right, d = (1, 0), gives (0, -1), which is below and so outside. The
            // tiny x keeps two equal points from normalizing a zero vector; they get (1, 0, 0)
            // instead of NaN.
            Vec3 n = glm::normalize(Vec3(d.y, -d.x, 0.0f) + Vec3(1e-9f, 0, 0));  // right of a counter-clockwise edge = outside
            if (!outward) n = -n;
            // Each edge gets four vertices of its own, because neighbouring walls and the faces
            // need different normals at the same corner.
            auto base = static_cast<std::uint32_t>(vertices.size());
            for (auto [p, z] : {std::pair{a, zTop}, std::pair{b, zTop}, std::pair{b, zBottom}, std::pair{a, zBottom}}) {
                vertices.push_back({p.x, p.y, z});
                normals.push_back(n);
                uv.push_back(UV(p));
            }
            // Front faces are clockwise as the viewer sees them.
            if (outward)
                triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            else
                triangles.insert(triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    }

    std::shared_ptr<engine::Mesh> Build(const std::string& name) {
        auto mesh = std::make_shared<engine::Mesh>(name);
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetUVs(std::move(uv));
        mesh->SetTriangles(std::move(triangles));
        mesh->RecalculateBounds();
        return mesh;
    }
};
}  // namespace

bool LevelBlankBuilder::MakeTemplate(LevelData& level) {
    const std::string id = std::to_string(level.levelId);
    // The winding matters: Wall takes the right of each edge as the outside, and a clockwise ring
    // would turn its normals inwards.
    std::vector<Vec2> outline = Polygon2D::CounterClockwise(level.outline);
    auto shapeTris = Polygon2D::Triangulate(outline);
    const Vec2 half{level.blankSize.x * 0.5f, level.blankSize.y * 0.5f};
    // The top has the smaller z: a thickness of 0.2 puts it at -0.1 and the underside at 0.1.
    const float zTop = -level.blankSize.z * 0.5f, zBottom = level.blankSize.z * 0.5f;
    std::vector<Vec2> ringPoints;
    auto ringTris = Polygon2D::TriangulateRectWithHole(-half, half, outline, ringPoints);
    if (shapeTris.empty() || ringTris.empty()) {
        engine::Log::Error("Level " + id + ": its outline cannot be triangulated; the level is left out");
        return false;
    }

    MeshBuilder top{{}, {}, {}, {}, -half, half * 2.0f};
    top.Face(outline, shapeTris, zTop, true);
    top.Wall(outline, zTop, zBottom, true);
    auto shapeMesh = top.Build("Shape_" + id);

    MeshBuilder back{{}, {}, {}, {}, -half, half * 2.0f};
    back.Face(outline, shapeTris, zBottom, false);
    auto backMesh = back.Build("ShapeBack_" + id);

    MeshBuilder lastLayer{{}, {}, {}, {}, -half, half * 2.0f};
    // Lifted 0.001 towards the viewer, since at the same depth the lines and the wooden top would
    // flicker through each other.
    lastLayer.Face(outline, shapeTris, zTop - 0.001f, true);
    auto lastLayerMesh = lastLayer.Build("LastLayer_" + id);

    MeshBuilder border{{}, {}, {}, {}, -half, half * 2.0f};
    border.Face(ringPoints, ringTris, zTop, true);
    border.Face(ringPoints, ringTris, zBottom, false);
    border.Wall(VectorPicture::Rect(-half, half), zTop, zBottom, true);
    border.Wall(outline, zTop, zBottom, false);
    auto borderMesh = border.Build("OuterBorder_" + id);

    // The finishing touch over the painted piece: a thin, dark, see-through line along the edge
    // of every layer's regions and round the outline, so the piece looks finished while every
    // painted pixel still shows. It is drawn when a blank is built, not at load (most levels of
    // a catalogue are not played in a run), and goes with the level's last blank.
    auto lastLayerLines = std::make_shared<std::vector<std::vector<Vec2>>>();
    for (const auto& layer : level.layerDatas)
        for (const auto& region : layer.regions)
            if (region.size() >= 3) lastLayerLines->push_back(region);
    lastLayerLines->push_back(outline);
    // On a 1 by 1 blank this is 0.008 units, about two of the picture's 256 pixels.
    const float lineWidth = kLastLayerLineWidth * std::max(level.blankSize.x, level.blankSize.y);
    auto lastLayerMaterial = std::make_shared<engine::Material>(kLastLayerShader, "LastLayer_" + id);
    lastLayerMaterial->SetRenderQueue(3000);
    // A strong pointer here would live as long as the template and keep the picture after the last
    // blank is gone.
    auto lastLayerDrawn = std::make_shared<std::weak_ptr<engine::Texture2D>>();  // while a blank holds it
    std::vector<LazyTexture> levelPictures;
    // These copies share their cells with the level's own pictures, so releasing them lets go of
    // the same textures. The layer and order pictures must be set before MakeTemplate runs: one
    // assigned later has a cell this list does not know.
    for (const auto& layer : level.layerDatas) levelPictures.push_back(layer.texture);
    levelPictures.push_back(level.orderImgTexture);
    auto blanksOfLevel = std::make_shared<int>(0);

    std::vector<Vec3> path;
    for (const auto& p : outline) path.push_back({p.x, p.y, zTop});
    Vec3 signature{level.signaturePoint.x, level.signaturePoint.y, zTop};
    std::string name = "Level_" + id + (level.name.empty() ? "" : "_" + level.name);

    // Captures by value and does not use the level itself, so the function stays valid if the
    // level is moved. The shared pointers are copied as pointers, so its blanks see the same
    // meshes, material and counter.
    level.levelAssetTemplate = [=](engine::Scene& scene, engine::Transform* parent) -> engine::GameObject* {
        std::shared_ptr<engine::Texture2D> lastLayerPicture = lastLayerDrawn->lock();
        if (!lastLayerPicture) {
            lastLayerPicture = VectorPicture::Make(kLastLayerSize, kLastLayerSize, "level_" + id + "_last_layer",
                                                   engine::Color::Clear());
            for (const auto& line : *lastLayerLines)
                VectorPicture::Stroke(*lastLayerPicture, -half, half, line, true, lineWidth, kLastLayerLine);
            *lastLayerDrawn = lastLayerPicture;
            // The material outlives the picture and holds it weakly, so it must be given the new
            // one after each drawing.
            lastLayerMaterial->SetMainTexture(lastLayerPicture.get());
        }
        auto* root = scene.CreateObject(name, parent);
        auto* asset = root->AddComponent<LevelAsset>();

        auto* shape = scene.CreateObject("Shape", &root->transform());
        asset->levelShape = shape;
        asset->innerRenderer = shape->AddComponent<engine::MeshRenderer>(shapeMesh);
        // The underside, finishing lines and signature point hang under the shape and move with
        // it, while the border is a child of the root and can fall alone.
        auto* shapeBack = scene.CreateObject("ShapeBack", &shape->transform());
        asset->innerBackRenderer = shapeBack->AddComponent<engine::MeshRenderer>(backMesh);
        auto* last = scene.CreateObject("LastLayer", &shape->transform());
        auto* lastRenderer = last->AddComponent<engine::MeshRenderer>(lastLayerMesh);
        lastRenderer->SetSharedMaterial(lastLayerMaterial);
        lastRenderer->SetCastShadows(false);
        asset->LastLayer = lastRenderer;
        last->SetActive(false);  // shown when the painting is done
        auto* signaturePos = scene.CreateObject("SignaturePos", &shape->transform());
        signaturePos->transform().SetLocalPosition(signature);
        asset->signaturePos = &signaturePos->transform();

        auto* outer = scene.CreateObject("OuterBorder", &root->transform());
        asset->outerBorder = outer;
        asset->outerRenderer = outer->AddComponent<engine::MeshRenderer>(borderMesh);
        // Held in place until the cut lets it go.
        auto* body = outer->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);

        auto* cuttingLine = scene.CreateObject("CuttingLine", &root->transform());
        auto* line = cuttingLine->AddComponent<engine::LineRenderer>();
        // The path points are in the blank's own space, so local positions make the line follow
        // the blank.
        line->SetUseWorldSpace(false);
        line->SetLoop(true);
        line->SetPositions(path);
        line->SetWidth(0.01f);
        line->SetEnabled(false);  // printed by the cut stage
        asset->cuttingLine = line;

        auto* pathObject = scene.CreateObject("Path", &root->transform());
        asset->path = pathObject;
        asset->pathPoints = path;
        // Straight segments: the cut follows the outline polygon exactly.
        auto* spline = pathObject->AddComponent<engine::SplinePath>();
        spline->SetType(engine::SplineType::Linear);
        spline->SetPoints(path, true);
        asset->lastLayerTexture = lastLayerPicture;  // the material holds it only weakly
        asset->levelPictures = levelPictures;
        asset->blanksOfLevel = blanksOfLevel;
        // Pairs with the decrement in LevelAsset::OnDestroy; a blank left uncounted would let the
        // pictures go while another blank is still up.
        ++*blanksOfLevel;
        return root;
    };
    return true;
}
