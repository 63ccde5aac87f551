#pragma once
// Pictures made at load time, by name: the names the item and level records
// carry (storeSprite, layer sprites, order pictures) resolve here. The
// library also keeps every generated texture alive, since materials only
// hold their textures weakly.
#include <memory>
#include <string>

namespace engine {
class Texture;
class Texture2D;
}  // namespace engine

class GameSprites {
public:
    // Replaces an earlier picture of the same name.
    static void Register(const std::string& name, std::shared_ptr<engine::Texture2D> texture);
    // Keeps a texture alive for the run without a name (material maps).
    static void Keep(std::shared_ptr<engine::Texture> texture);
    // Null when unknown.
    static engine::Texture2D* Find(const std::string& name);
    static std::shared_ptr<engine::Texture2D> FindShared(const std::string& name);
    static int Count();
};
