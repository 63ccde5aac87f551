#pragma once
// Full-picture draws between textures, done on the CPU so the paint stage
// works (and is tested) without a GPU. The material's shader name picks the
// pixel rule; every rule samples its inputs at the centre of each destination
// texel, through each input's own filter and wrap modes, so inputs of any size
// work (same-size inputs are read texel for texel).
//
// Paint is stored premultiplied: a stamp of colour c with coverage k leaves
// c * k in the colour bytes and k in alpha (see DecalPainter). Below, P is the
// source sample, D the destination texel, all in 0..1:
//
//   kCopyShader (also a null material): out = P.
//   kAlphaMaskShader: the paint that went through the stencil's holes onto
//     the piece. m = alpha of "_Alpha" (the layer picture; 1 without one),
//     k = P.a * m; out.rgb = P.rgb * m + D.rgb * (1 - k); out.a = k + D.a * (1 - k).
//   kAlphaMaskInvertedShader: the paint left on the paper, soaked into its
//     tint and grain. m' = 1 - m, T = "_Color".rgb * "_DetailMap".rgb (each
//     white when unset), k = P.a * m';
//     out.rgb = P.rgb * T * m' + D.rgb * (1 - k); out.a = k + D.a * (1 - k).
//
// Results are rounded to the nearest byte. An unknown shader name copies and
// logs a warning.
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

namespace engine {

class Graphics {
public:
    static constexpr const char* kCopyShader = "Blit/Copy";
    static constexpr const char* kAlphaMaskShader = "Paint/AlphaMask";
    static constexpr const char* kAlphaMaskInvertedShader = "Paint/AlphaMaskInverted";

    // Draws src over the whole of dst through material. src may be dst.
    static void Blit(const Texture& src, RenderTexture& dst, const Material* material = nullptr);
    // Byte copy between pictures of the same size; false (and nothing written) otherwise.
    static bool CopyTexture(const Texture& src, Texture& dst);
};

}  // namespace engine
