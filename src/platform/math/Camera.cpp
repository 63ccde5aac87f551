/*
 * Builds view and projection matrices from a transform, the lens settings and a pixel size, and
 * converts points between world, viewport and screen. Matrices are computed anew at each call, so
 * setters and moves need no refresh step. Screen conversions only scale by the pixel size and hand
 * over to the viewport ones. Cameras also enter a shared registry, which main() searches.
 */
#include "platform/math/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Screen.h"
#include "platform/render/RenderTexture.h"

namespace engine {

namespace {
// Built on first use, so a camera constructed during static initialisation still finds the list
// ready.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera::Camera() { Registry().push_back(this); }

Camera::~Camera() {
    auto& r = Registry();
    // std::remove keeps the order of the rest, on which main() relies for its first match.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Camera*>& Camera::allCameras() { return Registry(); }

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Registry()) {
        // A camera awaiting destruction stays registered until its destructor runs, so it is
        // skipped here.
        if (!c->gameObject() || c->IsDestroyPending() || !c->isActiveAndEnabled()) continue;
        if (c->gameObject()->tag() == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::SetFieldOfView(float degrees) { fieldOfView_ = std::clamp(degrees, 1e-3f, 179.0f); }

float Camera::effectiveFieldOfView() const {
    const float a = aspect();
    if (fitWidthBelowAspect_ <= 0.0f || a >= fitWidthBelowAspect_) return fieldOfView_;
    // tan(vertical / 2) * aspect is the half width at unit depth: keep it at the reference's.
    const float halfTan = std::tan(glm::radians(fieldOfView_) * 0.5f) * fitWidthBelowAspect_ / a;
    // A 60 degree field with reference aspect 0.5625 on a 0.45 screen gives halfTan 0.577 * 1.25 =
    // 0.722, so about 71.6 degrees.
    return std::min(glm::degrees(2.0f * std::atan(halfTan)), 179.0f);
}

int Camera::pixelWidth() const {
    // An empty target counts as one pixel, so aspect() never divides by zero.
    if (targetTexture_) return std::max(1, targetTexture_->width());
    return pixelWidth_ > 0 ? pixelWidth_ : Screen::width();
}

int Camera::pixelHeight() const {
    if (targetTexture_) return std::max(1, targetTexture_->height());
    return pixelHeight_ > 0 ? pixelHeight_ : Screen::height();
}

void Camera::SetPixelSize(int width, int height) {
    // One bad side discards both: 800 x 0 follows the screen in width and height.
    bool valid = width >= 1 && height >= 1;
    pixelWidth_ = valid ? width : 0;
    pixelHeight_ = valid ? height : 0;
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Mat4 Camera::projectionMatrix() const {
    if (orthographic_) {
        float h = orthographicSize_;
        float w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, near_, far_);
    }
    return glm::perspectiveLH_NO(glm::radians(effectiveFieldOfView()), aspect(), near_, far_);
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    Vec3 eye = t.position();
    // Our world is left-handed (forward +z, right +x), so the left-handed
    // look-at and projections keep x to the right without any mirroring.
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    Vec3 p = glm::project(world, worldToCameraMatrix(), projectionMatrix(), Vec4(0.0f, 0.0f, 1.0f, 1.0f));
    // The projected z is not linear in distance under perspective, so depth is measured along
    // forward instead; it is negative behind the camera.
    float depth = glm::dot(world - transform().position(), transform().forward());
    return {p.x, p.y, depth};
}

Ray Camera::ViewportPointToRay(const Vec3& viewport) const {
    Mat4 view = worldToCameraMatrix();
    Mat4 proj = projectionMatrix();
    Vec4 vp(0.0f, 0.0f, 1.0f, 1.0f);
    // Window depths 0 and 1 are the near and far planes.
    Vec3 nearPoint = glm::unProject(Vec3(viewport.x, viewport.y, 0.0f), view, proj, vp);
    Vec3 farPoint = glm::unProject(Vec3(viewport.x, viewport.y, 1.0f), view, proj, vp);
    return Ray(nearPoint, farPoint - nearPoint);
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    // Walk the ray through that viewport point until it is viewport.z in front of the camera.
    Ray ray = ViewportPointToRay(viewport);
    Vec3 eye = transform().position();
    Vec3 fwd = transform().forward();
    float along = glm::dot(ray.direction(), fwd);  // > 0 for every ray of the view
    float startDepth = glm::dot(ray.origin() - eye, fwd);
    // Dividing by along turns depth into slanted distance: depth 10 from a start at 0.3 with along
    // 0.8 needs 9.7 / 0.8 = 12.125 units.
    return ray.GetPoint((viewport.z - startDepth) / along);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec3 v = WorldToViewportPoint(world);
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return ViewportToWorldPoint({screen.x / pixelWidth(), screen.y / pixelHeight(), screen.z});
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
    return ViewportPointToRay(Vec3(screen.x / pixelWidth(), screen.y / pixelHeight(), 0.0f));
}

}  // namespace engine
