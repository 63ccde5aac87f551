#pragma once
// Simple solid shapes built in code, wound so their outsides are front faces.
#include <memory>
#include <string>

#include "platform/math/MathTypes.h"

namespace engine {
class Mesh;

// A box centred on the origin with the given edge lengths: six faces of four
// corners each, with their own normals and a 0..1 picture on every face.
std::shared_ptr<Mesh> BoxMesh(const std::string& name, Vec3 size);

}  // namespace engine
