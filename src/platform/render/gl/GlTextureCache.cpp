/*
 * Keeps one GL texture per CPU texture address and compares version and size on every Bind to
 * choose between no upload, an in-place update and new storage. A life token tells a living
 * texture from a later one at the same address. For a render target the order is Framebuffer, the
 * draw, then ReadBack, which records the new version so the next Bind does not send the same
 * pixels back.
 */
#include "platform/render/gl/GlTextureCache.h"

#include "platform/render/gl/GlCacheSweep.h"

#include <GLES3/gl3.h>

#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

namespace engine {

GlTextureCache::~GlTextureCache() { Clear(); }

// Resetting the entry to its defaults (version 0, size 0 x 0, sampling -1) makes the next Bind
// allocate storage and set the sampling afresh.
void GlTextureCache::Release(Entry& e) {
    if (e.framebuffer) glDeleteFramebuffers(1, &e.framebuffer);
    if (e.depth) glDeleteRenderbuffers(1, &e.depth);
    if (e.texture) glDeleteTextures(1, &e.texture);
    e = Entry{};
}

GlTextureCache::Entry& GlTextureCache::EntryFor(const Texture* texture) {
    Entry& e = entries_[texture];
    // A dead entry at this address belongs to an earlier texture that lived here.
    if (e.texture && e.life.expired()) Release(e);
    if (!e.texture) {
        // The token is held weakly, so the cache can notice a texture's death without prolonging
        // its life.
        e.life = texture->LifeToken();
        glGenTextures(1, &e.texture);
    }
    return e;
}

unsigned GlTextureCache::Bind(const Texture* texture) {
    if (!texture) return 0;
    Entry& e = EntryFor(texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    if (e.version != texture->version() || e.width != texture->width() || e.height != texture->height()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // A new entry is 0 x 0, so its first upload allocates here. Later, growing from 256 x 256
        // to 512 x 256 allocates again under the same texture name, which keeps a framebuffer's
        // attachment valid, while a change of pixels alone reuses the storage.
        if (e.width != texture->width() || e.height != texture->height()) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, texture->data());
            e.width = texture->width();
            e.height = texture->height();
            if (e.depth) {  // the depth buffer follows the colour size
                glBindRenderbuffer(GL_RENDERBUFFER, e.depth);
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, e.width, e.height);
            }
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->width(), texture->height(), GL_RGBA, GL_UNSIGNED_BYTE,
                            texture->data());
        }
        e.version = texture->version();
        ++uploads_;
    }
    const int filter = static_cast<int>(texture->filterMode());
    const int wrap = static_cast<int>(texture->wrapMode());
    // Sampling is stored in the GL texture object, so it is set only when it differs from what the
    // entry remembers; -1 stands for not set yet.
    if (filter != e.filter) {
        GLint f = texture->filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        e.filter = filter;
    }
    if (wrap != e.wrap) {
        GLint w = texture->wrapMode() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
        e.wrap = wrap;
    }
    return e.texture;
}

unsigned GlTextureCache::Framebuffer(RenderTexture& target) {
    // Bind comes first because the attachment needs a texture with storage, and the depth buffer
    // below takes its size from the entry Bind has just updated.
    Bind(&target);
    Entry& e = entries_[&target];
    if (!e.framebuffer) {
        glGenFramebuffers(1, &e.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, e.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.texture, 0);
        if (target.depth() > 0) {
            glGenRenderbuffers(1, &e.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, e.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, e.width, e.height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, e.depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &e.framebuffer);
            e.framebuffer = 0;
            return 0;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, e.framebuffer);
    return e.framebuffer;
}

void GlTextureCache::ReadBack(RenderTexture& target) {
    auto it = entries_.find(&target);
    if (it == entries_.end() || !it->second.framebuffer) return;
    glBindFramebuffer(GL_FRAMEBUFFER, it->second.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL reads rows from the bottom, the same order the CPU buffer keeps.
    glReadPixels(0, 0, target.width(), target.height(), GL_RGBA, GL_UNSIGNED_BYTE, target.MutableData());
    // The version is read after MarkModified has moved it; recorded earlier, it would differ at
    // the next Bind and cause a needless upload.
    target.MarkModified();
    it->second.version = target.version();  // the GL copy already holds these pixels
}

// Made on first use. Only that first call leaves the texture bound, so callers must bind the
// returned name themselves.
unsigned GlTextureCache::White() {
    if (!white_) {
        const unsigned char pixel[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

// Entry has no destructor, so Release is passed along to free the GL names that erasing alone
// would leak.
void GlTextureCache::Sweep() { DropExpiredEntries(entries_, &Release); }

void GlTextureCache::Clear() {
    for (auto& [texture, e] : entries_) Release(e);
    entries_.clear();
    if (white_) glDeleteTextures(1, &white_);
    // Back to 0 so that White can make a new one if the cache is used again after Clear.
    white_ = 0;
}

}  // namespace engine
