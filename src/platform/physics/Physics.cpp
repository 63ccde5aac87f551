/*
 * Answers scene-wide ray casts by walking the collider list, dropping what Takes refuses and
 * asking the rest for their own nearest hit. The gravity kept here is shared by the whole process
 * and read by Rigidbody::Step.
 */
#include "platform/physics/Physics.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace engine {

namespace {
Vec3 g_gravity{0.0f, -9.81f, 0.0f};

bool Takes(const Collider* c, unsigned layerMask) {
    const GameObject* go = c->gameObject();
    // Objects awaiting destruction are still in the list until their destructor runs, so they are
    // refused here.
    if (!go || c->IsDestroyPending() || go->IsDestroyPending() || !c->isActiveAndEnabled()) return false;
    return (Physics::LayerBit(go->layer()) & layerMask) != 0;
}
}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, unsigned layerMask) {
    std::optional<RaycastHit> best;
    for (Collider* c : Collider::allColliders()) {
        if (!Takes(c, layerMask)) continue;
        // Each hit shortens the range for the rest. After one at 4, another at exactly 4 still
        // comes back, but the strict comparison below keeps the older.
        float limit = best ? best->distance : maxDistance;
        auto hit = c->Raycast(ray, limit);
        if (hit && (!best || hit->distance < best->distance)) best = hit;
    }
    return best;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, unsigned layerMask) {
    std::vector<RaycastHit> hits;
    for (Collider* c : Collider::allColliders())
        if (Takes(c, layerMask))
            if (auto hit = c->Raycast(ray, maxDistance)) hits.push_back(*hit);
    // Stable, so equal distances stay in creation order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

Vec3 Physics::gravity() { return g_gravity; }
void Physics::SetGravity(const Vec3& g) { g_gravity = g; }

}  // namespace engine
