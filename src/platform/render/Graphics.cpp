#include "platform/render/Graphics.h"

#include <cstring>
#include <memory>
#include <string>

#include "platform/core/Log.h"

namespace engine {
namespace {

enum class BlitRule { Copy, AlphaMask, AlphaMaskInverted };

BlitRule RuleFor(const Material* material) {
    if (!material) return BlitRule::Copy;
    const std::string& s = material->shaderName();
    if (s == Graphics::kAlphaMaskShader) return BlitRule::AlphaMask;
    if (s == Graphics::kAlphaMaskInvertedShader) return BlitRule::AlphaMaskInverted;
    if (!s.empty() && s != Graphics::kCopyShader)
        Log::Warning("Blit: no pixel rule for shader \"" + s + "\", copying instead");
    return BlitRule::Copy;
}

// Reads one input at destination texel (x, y): straight from the texel when the
// sizes match, else filtered at the texel centre.
class Input {
public:
    Input(const Texture* t, int dw, int dh)
        : t_(t), same_(t && t->width() == dw && t->height() == dh), w_(t ? t->width() : 0) {}
    bool present() const { return t_ != nullptr; }
    Vec4 At(int x, int y, Vec2 uv) const {
        if (same_) {
            const std::uint8_t* p = t_->data() + (static_cast<std::size_t>(y) * w_ + x) * 4;
            return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
        }
        return t_->Sample(uv);
    }

private:
    const Texture* t_;
    bool same_;
    int w_;
};

}  // namespace

void Graphics::Blit(const Texture& srcIn, RenderTexture& dst, const Material* material) {
    const int dw = dst.width();
    const int dh = dst.height();
    if (dw == 0 || dh == 0) return;
    const BlitRule rule = RuleFor(material);

    // Drawing a picture onto itself reads from a snapshot, as a GPU would need a copy too.
    std::unique_ptr<RenderTexture> snapshot;
    const Texture* src = &srcIn;
    if (src == &dst) {
        snapshot = std::make_unique<RenderTexture>(dw, dh);
        std::memcpy(snapshot->MutableData(), dst.data(), dst.byteSize());
        snapshot->SetFilterMode(dst.filterMode());
        snapshot->SetWrapMode(dst.wrapMode());
        src = snapshot.get();
    }
    if (src->width() == 0 || src->height() == 0) return;

    const Input paint(src, dw, dh);
    const Input mask(material ? material->GetTexture("_Alpha") : nullptr, dw, dh);
    const Input detail(material && rule == BlitRule::AlphaMaskInverted ? material->GetTexture("_DetailMap") : nullptr, dw, dh);
    Vec3 tint(1.0f);
    if (material && rule == BlitRule::AlphaMaskInverted) {
        const Color c = material->GetColor("_Color", Color::White());
        tint = Vec3(c.r, c.g, c.b);
    }

    std::uint8_t* out = dst.MutableData();
    const float invW = 1.0f / static_cast<float>(dw);
    const float invH = 1.0f / static_cast<float>(dh);
    for (int y = 0; y < dh; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) * invH;
        for (int x = 0; x < dw; ++x) {
            const Vec2 uv((static_cast<float>(x) + 0.5f) * invW, v);
            std::uint8_t* d = out + (static_cast<std::size_t>(y) * dw + x) * 4;
            const Vec4 p = paint.At(x, y, uv);
            if (rule == BlitRule::Copy) {
                d[0] = UnitToByte(p.x);
                d[1] = UnitToByte(p.y);
                d[2] = UnitToByte(p.z);
                d[3] = UnitToByte(p.w);
                continue;
            }
            float m = mask.present() ? mask.At(x, y, uv).w : 1.0f;
            Vec3 colour(p.x, p.y, p.z);
            if (rule == BlitRule::AlphaMaskInverted) {
                m = 1.0f - m;
                Vec3 t = tint;
                if (detail.present()) {
                    const Vec4 g = detail.At(x, y, uv);
                    t *= Vec3(g.x, g.y, g.z);
                }
                colour *= t;
            }
            const float k = p.w * m;
            const float keep = 1.0f - k;
            d[0] = UnitToByte(colour.x * m + d[0] / 255.0f * keep);
            d[1] = UnitToByte(colour.y * m + d[1] / 255.0f * keep);
            d[2] = UnitToByte(colour.z * m + d[2] / 255.0f * keep);
            d[3] = UnitToByte(k + d[3] / 255.0f * keep);
        }
    }
    dst.MarkModified();
}

bool Graphics::CopyTexture(const Texture& src, Texture& dst) {
    if (src.width() != dst.width() || src.height() != dst.height()) return false;
    if (&src != &dst && src.byteSize() > 0) std::memcpy(dst.MutableData(), src.data(), src.byteSize());
    dst.MarkModified();
    return true;
}

}  // namespace engine
