/*
 * Checks how bodies turn gravity, forces and torques into velocity and movement. One test lets the
 * engine step its bodies for a second; the other calls the body's own Step with long time steps,
 * so each result can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;

TEST(RigidbodyTest, FallsWithGravityUnlessKinematicOrWeightless) {
    Engine e;
    auto* falling = e.scene().CreateObject("Border");
    auto* rb = falling->AddComponent<Rigidbody>();
    auto* held = e.scene().CreateObject("Held");
    held->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* floating = e.scene().CreateObject("Floating");
    auto* noGravity = floating->AddComponent<Rigidbody>();
    noGravity->SetUseGravity(false);
    // With no gravity the body should just coast: 1 unit a second for one second, with no drift in
    // y.
    noGravity->SetVelocity({1, 0, 0});

    for (int i = 0; i < 60; ++i) e.Step(1.0 / 60);

    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
    // Half g t^2 = 4.905; stepping at 60 fps lands within a couple of percent of it.
    EXPECT_LT(falling->transform().position().y, -4.85f);
    // Updating velocity before position gives 9.81 * 1830 / 3600, about 4.99, which fits. The
    // reverse order would give about 4.82 and miss the upper bound.
    EXPECT_GT(falling->transform().position().y, -5.0f);
    EXPECT_EQ(held->transform().position(), Vec3(0));
    EXPECT_NEAR(floating->transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(floating->transform().position().y, 0.0f, 1e-6f);
}

TEST(RigidbodyTest, ForceModesUseMassAndTimeAsDocumented) {
    Engine e;
    auto* go = e.scene().CreateObject("Body");
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMass(2);

    rb->AddForce({10, 0, 0}, ForceMode::Impulse);  // 10 N s on 2 kg
    EXPECT_FLOAT_EQ(rb->velocity().x, 5);
    rb->AddForce({0, 0, 3}, ForceMode::VelocityChange);
    EXPECT_FLOAT_EQ(rb->velocity().z, 3);

    rb->SetVelocity(Vec3(0));
    rb->AddForce({0, 8, 0});  // 8 N for one 0.5 s step on 2 kg
    rb->Step(0.5f);
    // 8 N / 2 kg * 0.5 s = 2.
    EXPECT_FLOAT_EQ(rb->velocity().y, 2);
    rb->Step(0.5f);
    EXPECT_FLOAT_EQ(rb->velocity().y, 2) << "a force lasts one step";

    // Drag would slow the spin during the step and spoil the exact angle expected below.
    rb->SetAngularDrag(0);
    rb->SetInertiaTensor(Vec3(0.5f));
    rb->AddTorque({0, 1, 0}, ForceMode::Impulse);
    // An angular impulse of 1 divided by an inertia of 0.5.
    EXPECT_FLOAT_EQ(rb->angularVelocity().y, 2);
    Quat before = go->transform().rotation();
    rb->Step(0.25f);  // 0.5 rad about y
    // The rotation from the old pose to the new one, so the starting orientation does not matter.
    float turned = glm::angle(glm::inverse(before) * go->transform().rotation());
    EXPECT_NEAR(turned, 0.5f, 1e-4f);

    rb->SetIsKinematic(true);
    // On a dynamic body of 2 kg this would add 50 to the velocity.
    rb->AddForce({100, 0, 0}, ForceMode::Impulse);
    EXPECT_FLOAT_EQ(rb->velocity().x, 0) << "kinematic bodies ignore pushes";
}
