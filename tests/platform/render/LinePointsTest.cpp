#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/LineRenderer.h"

using engine::Vec3;

TEST(LinePointsTest, BeamAndBurntLineEditing) {
    engine::Engine e;
    auto* line = e.scene().CreateObject("Line")->AddComponent<engine::LineRenderer>();
    // A beam: two points rewritten every frame.
    line->SetPositionCount(2);
    line->SetPosition(0, {0, 0.3f, 0});
    line->SetPosition(1, {0.1f, 0, 0.2f});
    EXPECT_EQ(line->GetPosition(1), Vec3(0.1f, 0, 0.2f));
    const auto v = line->version();
    line->SetPosition(2, {9, 9, 9});  // past the end: ignored
    EXPECT_EQ(line->version(), v);
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(-1), Vec3(0.0f));

    // A burnt line: grows by one point at a time.
    line->AddPosition({0.2f, 0, 0.2f});
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->GetPosition(2), Vec3(0.2f, 0, 0.2f));
    line->SetPositionCount(0);  // the beam is switched off with no points
    EXPECT_EQ(line->positionCount(), 0);
    line->SetPositions({{1, 0, 0}, {2, 0, 0}});
    line->SetLoop(true);
    EXPECT_EQ(line->positions().size(), 2u);
    EXPECT_TRUE(line->loop());
    EXPECT_GT(line->version(), v);
}
