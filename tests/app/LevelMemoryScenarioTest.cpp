#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/RunRecorder.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "support/GameHarness.h"
#include "support/StageDriver.h"

namespace {

struct Held {
    long long textures, textureBytes, meshes, objects;
};

// A long run plays level after level: what it holds must level off, not grow
// with every new piece. Pictures, their bytes, meshes and scene objects are
// counted back on the menu after each level.
TEST(LevelMemoryScenario, WhatARunHoldsLevelsOffAsLevelsGoBy) {
    auto o = burltest::ConsentedLaunch({{"OrderLevelFrequency", "2"}});
    o.seed = 11;
    burltest::GameHarness g(o);
    AddAutoplayBot(g.h().scene());
    RunRecorder* recorder = AddRunRecorder(g.h().scene());
    std::vector<Held> afterLevel;
    constexpr int kLevels = 10;
    for (int level = 1; level <= kLevels; ++level) {
        ASSERT_TRUE(g.h().RunUntil([&] { return recorder->LevelsFinished() >= level && recorder->InMenu(); }, 200.0))
            << "level " << level << " stuck in " << recorder->Stuck();
        g.StepSeconds(1.0);  // what the level left is taken down at the end of its frames
        afterLevel.push_back({engine::Texture::LiveCount(), engine::Texture::LiveBytes(), engine::Mesh::LiveCount(),
                              static_cast<long long>(g.h().scene().Objects().size())});
        const Held& h = afterLevel.back();
        std::printf("level %d: %lld pictures, %lld KB, %lld meshes, %lld objects\n", level, h.textures,
                    h.textureBytes / 1024, h.meshes, h.objects);
    }
    // By the fifth level the shops, chests, orders and a few woods have been seen; five
    // levels on, no more than a handful of pictures of things bought since may be new,
    // and every level's own pictures, meshes and objects have gone with its blank.
    const Held& early = afterLevel[4];
    const Held& late = afterLevel.back();
    EXPECT_LE(late.textures, early.textures + 3);
    EXPECT_LE(late.textureBytes, early.textureBytes + 3 * 128 * 128 * 4);
    EXPECT_LE(late.meshes, early.meshes);
    EXPECT_LE(late.objects, early.objects);
}

}  // namespace
