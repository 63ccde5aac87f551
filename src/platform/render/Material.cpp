/*
 * Keeps a material's properties as a list of named variants searched from front to back. The typed
 * setters all go through Set, which overwrites a match or appends, so a name appears once. The
 * typed getters go through Find, then convert between float and int or between Color and Vec4. A
 * missing name or a type that doesn't convert gives the caller's fallback, or null for a texture.
 */
#include "platform/render/Material.h"

namespace engine {

Material::Material(std::string shaderName, std::string name)
    : name_(std::move(name)), shaderName_(std::move(shaderName)) {}

const Material::Property* Material::Find(std::string_view property) const {
    // The result points into properties_, and an append in Set can reallocate that list, so use it
    // before the next Set.
    for (const auto& p : properties_)
        if (p.name == property) return &p;
    return nullptr;
}

void Material::Set(std::string_view property, Value value) {
    // Bumped even when the new value equals the old one.
    ++version_;
    for (auto& p : properties_) {
        if (p.name == property) {
            // Replaces the stored type as well: SetInt over a texture makes GetTexture return null
            // for that name.
            p.value = std::move(value);
            return;
        }
    }
    properties_.push_back({std::string(property), std::move(value)});
}

void Material::SetFloat(std::string_view property, float value) { Set(property, value); }
void Material::SetInt(std::string_view property, int value) { Set(property, value); }
void Material::SetColor(std::string_view property, const Color& value) { Set(property, value); }
void Material::SetVector(std::string_view property, const Vec4& value) { Set(property, value); }
// A null texture still stores an entry, so HasProperty stays true after the slot is cleared.
void Material::SetTexture(std::string_view property, Texture* texture) { Set(property, WeakRef<Texture>(texture)); }

float Material::GetFloat(std::string_view property, float fallback) const {
    const Property* p = Find(property);
    if (!p) return fallback;
    if (auto* f = std::get_if<float>(&p->value)) return *f;
    if (auto* i = std::get_if<int>(&p->value)) return static_cast<float>(*i);
    return fallback;
}

int Material::GetInt(std::string_view property, int fallback) const {
    const Property* p = Find(property);
    if (!p) return fallback;
    if (auto* i = std::get_if<int>(&p->value)) return *i;
    // The cast drops the fraction, so 2.9 reads as 2 and -2.9 as -2.
    if (auto* f = std::get_if<float>(&p->value)) return static_cast<int>(*f);
    return fallback;
}

Color Material::GetColor(std::string_view property, const Color& fallback) const {
    const Property* p = Find(property);
    if (!p) return fallback;
    if (auto* c = std::get_if<Color>(&p->value)) return *c;
    if (auto* v = std::get_if<Vec4>(&p->value)) return {v->x, v->y, v->z, v->w};
    return fallback;
}

Vec4 Material::GetVector(std::string_view property, const Vec4& fallback) const {
    const Property* p = Find(property);
    if (!p) return fallback;
    if (auto* v = std::get_if<Vec4>(&p->value)) return *v;
    if (auto* c = std::get_if<Color>(&p->value)) return {c->r, c->g, c->b, c->a};
    return fallback;
}

Texture* Material::GetTexture(std::string_view property) const {
    const Property* p = Find(property);
    if (!p) return nullptr;
    if (auto* t = std::get_if<WeakRef<Texture>>(&p->value)) return t->get();
    return nullptr;
}

bool Material::HasProperty(std::string_view property) const { return Find(property) != nullptr; }

std::vector<std::string> Material::PropertyNames() const {
    std::vector<std::string> out;
    out.reserve(properties_.size());
    for (const auto& p : properties_) out.push_back(p.name);
    return out;
}

}  // namespace engine
