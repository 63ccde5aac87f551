#pragma once
// Pictures made at load time, by name: the names the item and level records
// carry (storeSprite, layer sprites, order pictures) resolve here. The
// library also keeps every generated texture alive, since materials only
// hold their textures weakly.
//
// A picture can also be registered as a maker: it is drawn the first time
// its name is looked up and kept from then on, so start-up pays only for
// what the first screens show. A level's pictures are registered lazily
// instead: the level lets them go when its blank is taken down.
#include <functional>
#include <memory>
#include <string>

#include "game/LazyTexture.h"

namespace engine {
class RenderTexture;
class Texture;
class Texture2D;
}  // namespace engine

class GameSprites {
public:
    using Maker = std::function<std::shared_ptr<engine::Texture2D>()>;

    // Replaces an earlier picture (or maker) of the same name.
    static void Register(const std::string& name, std::shared_ptr<engine::Texture2D> texture);
    // Drawn on the first look-up of name; replaces an earlier picture of the same name.
    static void RegisterMaker(const std::string& name, Maker maker);
    // Drawn on a look-up of name while not drawn, and held by the picture alone,
    // so its pixels go when it is released (a later look-up draws it again).
    static void RegisterLazy(const std::string& name, LazyTexture picture);
    // A picture the GPU draws into (the level preview), shown by images under
    // its name like any other. Replaces an earlier one of the same name.
    static void RegisterTarget(const std::string& name, std::shared_ptr<engine::RenderTexture> texture);
    // Keeps a texture alive for the run without a name (material maps).
    static void Keep(std::shared_ptr<engine::Texture> texture);
    // Null when unknown (render targets are not Texture2D: see FindTexture).
    static engine::Texture2D* Find(const std::string& name);
    static std::shared_ptr<engine::Texture2D> FindShared(const std::string& name);
    // Any picture an image may show by that name, render targets included; null when unknown.
    static const engine::Texture* FindTexture(const std::string& name);
    static bool Has(const std::string& name);
    // A maker registered under name has not been asked for yet (or a widget picture not drawn yet).
    static bool IsWaiting(const std::string& name);
    static int Count();
};
