#pragma once
// The eye of a scene. Looks along its transform's forward (+z) with +y up and
// +x to the right, like every other object in the world.
//
// Coordinates:
//   viewport  (0, 0) bottom-left .. (1, 1) top-right; z = depth in world units
//             in front of the camera (along its forward axis)
//   screen    pixels, origin bottom-left, y up (as touches are reported); z as above
// projectionMatrix() * worldToCameraMatrix() lands in OpenGL clip space (depth
// -1..1) with nothing mirrored on the way, so a triangle keeps the winding it
// shows from the camera: clockwise faces are the front ones.
//
// Pixel size: the render target's size when one is set, else the size set
// with SetPixelSize, else the screen's.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"
#include "platform/math/Ray.h"

namespace engine {

class RenderTexture;

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    // The first enabled camera on an active object tagged "MainCamera", else
    // the first enabled camera at all; null when there is none.
    static Camera* main();
    // Every live camera in creation order (enabled or not).
    static const std::vector<Camera*>& allCameras();

    // Vertical field of view in degrees, kept within (0, 179].
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    // On a screen slimmer than this aspect (width / height) the view keeps the
    // width it has at this aspect instead of its height: it sees more above and
    // below, never less at the sides. 0 (the default): the height always stays.
    float fitWidthBelowAspect() const { return fitWidthBelowAspect_; }
    void SetFitWidthBelowAspect(float aspect) { fitWidthBelowAspect_ = aspect > 0.0f ? aspect : 0.0f; }
    // The vertical field of view the projection uses at the current aspect.
    float effectiveFieldOfView() const;
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float distance) { near_ = distance; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float distance) { far_ = distance; }
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool on) { orthographic_ = on; }
    // Half the view's height in world units (orthographic only).
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float halfHeight) { orthographicSize_ = halfHeight; }

    // Layers drawn by this camera (bit per GameObject layer).
    unsigned cullingMask() const { return cullingMask_; }
    void SetCullingMask(unsigned mask) { cullingMask_ = mask; }
    const Color& backgroundColor() const { return backgroundColor_; }
    // A picture (by sprite name) drawn over the whole view before anything
    // else, over the background colour; empty: the colour alone.
    const std::string& backgroundPicture() const { return backgroundPicture_; }
    void SetBackgroundPicture(std::string name) { backgroundPicture_ = std::move(name); }
    void SetBackgroundColor(const Color& c) { backgroundColor_ = c; }
    // Cameras with a higher depth draw later.
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }

    // May be null (draws to the screen).
    RenderTexture* targetTexture() const { return targetTexture_.get(); }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture_ = std::move(texture); }

    int pixelWidth() const;
    int pixelHeight() const;
    // Sizes below 1 fall back to the screen again.
    void SetPixelSize(int width, int height);
    float aspect() const;

    Mat4 projectionMatrix() const;
    // World to eye space: x right, y up, z the depth in front of the camera.
    Mat4 worldToCameraMatrix() const;

    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    // Rays start on the near plane and run away from the camera.
    Ray ViewportPointToRay(const Vec3& viewport) const;
    Ray ScreenPointToRay(const Vec3& screen) const;
    Ray ViewportPointToRay(const Vec2& viewport) const { return ViewportPointToRay(Vec3(viewport, 0.0f)); }
    Ray ScreenPointToRay(const Vec2& screen) const { return ScreenPointToRay(Vec3(screen, 0.0f)); }

private:
    float fieldOfView_ = 60.0f;
    float fitWidthBelowAspect_ = 0.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    unsigned cullingMask_ = 0xFFFFFFFFu;
    Color backgroundColor_{0.19f, 0.30f, 0.47f, 1.0f};
    std::string backgroundPicture_;
    float depth_ = 0.0f;
    std::shared_ptr<RenderTexture> targetTexture_;
    int pixelWidth_ = 0;  // 0 = follow the screen
    int pixelHeight_ = 0;
};

}  // namespace engine
