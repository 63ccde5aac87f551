#pragma once
// A shader name plus named properties ("_MainTex", "_Color", "_Background",
// "_ZTest", "_FillAmount", ...). Materials are plain values: copying one gives
// the private copy a renderer owns. Textures are held weakly, so a material
// never keeps a destroyed level picture alive; it reads as null instead.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"
#include "platform/render/Texture.h"

namespace engine {

class Material {
public:
    // The render queue of ordinary opaque geometry; transparent things use 3000.
    static constexpr int kGeometryQueue = 2000;

    explicit Material(std::string shaderName = {}, std::string name = {});

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& shaderName() const { return shaderName_; }
    void SetShaderName(std::string shader) { shaderName_ = std::move(shader); ++version_; }
    int renderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue) { renderQueue_ = queue; ++version_; }

    // Numbers are interchangeable: an int property reads as a float and back
    // (rounded toward zero), as shader properties do.
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    void SetInt(std::string_view property, int value);
    int GetInt(std::string_view property, int fallback = 0) const;
    // Colours and vectors are interchangeable too.
    void SetColor(std::string_view property, const Color& value);
    Color GetColor(std::string_view property, const Color& fallback = Color::White()) const;
    void SetVector(std::string_view property, const Vec4& value);
    Vec4 GetVector(std::string_view property, const Vec4& fallback = Vec4(0.0f)) const;
    // May be null to clear the slot.
    void SetTexture(std::string_view property, Texture* texture);
    // Null when unset or when the texture has been destroyed.
    Texture* GetTexture(std::string_view property) const;

    bool HasProperty(std::string_view property) const;
    // Names in the order they were first set.
    std::vector<std::string> PropertyNames() const;

    // Shorthands for "_MainTex" and "_Color".
    Texture* mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* texture) { SetTexture("_MainTex", texture); }
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }

    // Bumped whenever a property, the shader or the queue changes.
    std::uint64_t version() const { return version_; }

private:
    using Value = std::variant<float, int, Color, Vec4, WeakRef<Texture>>;
    struct Property {
        std::string name;
        Value value;
    };
    const Property* Find(std::string_view property) const;
    void Set(std::string_view property, Value value);

    std::string name_;
    std::string shaderName_;
    int renderQueue_ = kGeometryQueue;
    std::vector<Property> properties_;  // few per material, so a list beats a map
    std::uint64_t version_ = 1;
};

}  // namespace engine
