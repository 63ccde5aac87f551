#include "game/GameSprites.h"

#include <map>
#include <vector>

#include "platform/render/Texture2D.h"

namespace {
struct Library {
    std::map<std::string, std::shared_ptr<engine::Texture2D>> named;
    std::vector<std::shared_ptr<engine::Texture>> kept;
};
Library& L() {
    static Library library;
    return library;
}
}  // namespace

void GameSprites::Register(const std::string& name, std::shared_ptr<engine::Texture2D> texture) {
    L().named[name] = std::move(texture);
}

void GameSprites::Keep(std::shared_ptr<engine::Texture> texture) {
    if (texture) L().kept.push_back(std::move(texture));
}

engine::Texture2D* GameSprites::Find(const std::string& name) {
    auto it = L().named.find(name);
    return it == L().named.end() ? nullptr : it->second.get();
}

std::shared_ptr<engine::Texture2D> GameSprites::FindShared(const std::string& name) {
    auto it = L().named.find(name);
    return it == L().named.end() ? nullptr : it->second;
}

int GameSprites::Count() { return static_cast<int>(L().named.size()); }
