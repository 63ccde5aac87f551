#pragma once
// GL copies of the engine's CPU textures. A texture is uploaded when first
// drawn and again only when its version() has moved since, so a still picture
// costs one upload for its whole life while a paint mask re-uploads once per
// frame it was stamped in. Entries whose texture died are dropped by Sweep().
//
// A render texture a camera draws into also gets a framebuffer here; after
// the draw the pixels are read back into the CPU buffer (so CPU readers see
// the picture) and the entry is marked as matching that new version.
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

class Texture;
class RenderTexture;

class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture name for `texture`, uploading it first when its pixels,
    // size or sampling changed. 0 for a null texture.
    unsigned Bind(const Texture* texture);
    // A framebuffer with `target` as its colour (plus a depth buffer when it
    // asks for one); 0 when the driver refuses it.
    unsigned Framebuffer(RenderTexture& target);
    // After drawing into Framebuffer(target): copies the pixels to the CPU side.
    void ReadBack(RenderTexture& target);

    // A 1 x 1 opaque white texture, for draws without a picture.
    unsigned White();

    // Deletes the GL objects of textures that no longer exist.
    void Sweep();
    void Clear();

    // Uploads done so far (tests check that unchanged pictures are not re-sent).
    long long uploadCount() const { return uploads_; }
    int size() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        std::weak_ptr<const int> life;
        unsigned texture = 0;
        unsigned framebuffer = 0;
        unsigned depth = 0;
        std::uint64_t version = 0;  // 0 = never uploaded
        int width = 0, height = 0;
        int filter = -1, wrap = -1;
    };
    Entry& EntryFor(const Texture* texture);
    static void Release(Entry& e);

    std::unordered_map<const Texture*, Entry> entries_;
    unsigned white_ = 0;
    long long uploads_ = 0;
};

}  // namespace engine
