/*
 * Keeps pictures under names in four tables and resolves a name to a texture. An accepted
 * registration first erases the name from the other three tables, so the newest one replaces
 * whatever kind came before. FindShared tries finished pictures, then lazy ones, then makers, and
 * falls back to the widget pictures; FindTexture looks at render targets before all of these.
 */
#include "game/GameSprites.h"

#include <map>
#include <vector>

#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/render/UiPictures.h"

namespace {
struct Library {
    std::map<std::string, std::shared_ptr<engine::Texture2D>> named;
    std::map<std::string, GameSprites::Maker> makers;  // not drawn yet
    std::map<std::string, std::shared_ptr<engine::RenderTexture>> targets;
    std::map<std::string, LazyTexture> lazy;
    std::vector<std::shared_ptr<engine::Texture>> kept;
};
Library& L() {
    // Built on the first call, so static initialisers elsewhere can already register pictures.
    static Library library;
    return library;
}
}  // namespace

void GameSprites::Register(const std::string& name, std::shared_ptr<engine::Texture2D> texture) {
    L().makers.erase(name);
    L().lazy.erase(name);
    L().targets.erase(name);
    L().named[name] = std::move(texture);
}

void GameSprites::RegisterMaker(const std::string& name, Maker maker) {
    // An empty maker is turned away before anything is erased, so an earlier picture of that name
    // stays.
    if (!maker) return;
    L().named.erase(name);
    L().targets.erase(name);
    L().lazy.erase(name);
    L().makers[name] = std::move(maker);
}

void GameSprites::RegisterLazy(const std::string& name, LazyTexture picture) {
    L().named.erase(name);
    L().targets.erase(name);
    L().makers.erase(name);
    L().lazy[name] = std::move(picture);
}

void GameSprites::RegisterTarget(const std::string& name, std::shared_ptr<engine::RenderTexture> texture) {
    L().named.erase(name);
    L().makers.erase(name);
    L().lazy.erase(name);
    L().targets[name] = std::move(texture);
}

void GameSprites::Keep(std::shared_ptr<engine::Texture> texture) {
    if (texture) L().kept.push_back(std::move(texture));
}

std::shared_ptr<engine::Texture2D> GameSprites::FindShared(const std::string& name) {
    auto& lib = L();
    auto it = lib.named.find(name);
    if (it != lib.named.end()) return it->second;
    auto lazy = lib.lazy.find(name);
    // The texture is not copied into named: a strong reference there would keep the pixels alive
    // after a Release.
    if (lazy != lib.lazy.end()) return lazy->second.shared();
    auto maker = lib.makers.find(name);
    // Widget pictures carry their size in their name and are drawn by their own library.
    if (maker == lib.makers.end()) return engine::UiPictures::Find(name);
    // The maker leaves the table before it runs, so a maker that looks itself up cannot recurse.
    Maker make = std::move(maker->second);
    lib.makers.erase(maker);
    auto picture = make();
    // A maker that returns null is gone all the same; the next look-up of the name goes on to the
    // widget pictures.
    if (picture) lib.named[name] = picture;
    return picture;
}

engine::Texture2D* GameSprites::Find(const std::string& name) { return FindShared(name).get(); }

const engine::Texture* GameSprites::FindTexture(const std::string& name) {
    auto target = L().targets.find(name);
    if (target != L().targets.end()) return target->second.get();
    return Find(name);
}

bool GameSprites::Has(const std::string& name) {
    const auto& lib = L();
    return lib.named.count(name) || lib.makers.count(name) || lib.targets.count(name) || lib.lazy.count(name);
}

bool GameSprites::IsWaiting(const std::string& name) {
    auto lazy = L().lazy.find(name);
    // A lazy picture waits again after a release, so the answer can go from false back to true.
    if (lazy != L().lazy.end()) return !lazy->second.drawn();
    return L().makers.count(name) > 0 || engine::UiPictures::IsWaiting(name);
}

int GameSprites::Count() {
    const auto& lib = L();
    return static_cast<int>(lib.named.size() + lib.makers.size() + lib.targets.size() + lib.lazy.size());
}
