/*
 * Plays mono float samples by turning each block into a Web Audio buffer that starts where the
 * block before it ends. The C++ methods guard their calls with open_; the sound state sits in
 * Module.burlAudio, where next is the clock time at which the queued sound runs out. Open prepares
 * the context's creation, Queue feeds it, and Close takes down context and listeners.
 */
#include "platform/web/WebAudioDevice.h"

#include <emscripten.h>

namespace engine {
namespace {

// The context waits for the page's first gesture (the browsers' autoplay rule).
EM_JS(int, burl_audio_open, (int rate), {
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return 0;
    var a = Module.burlAudio = {ctx : null, next : 0, rate : rate};
    var start = function() {
        if (!a.ctx) {
            try {
                a.ctx = new Ctx();
            } catch (e) {
                // ctx stays null and the listeners stay on, so the next gesture tries again.
                return;
            }
        }
        // The listeners also outlive the first start, so a context suspended later is resumed by
        // the next gesture.
        if (a.ctx.state === "suspended") a.ctx.resume();
    };
    a.start = start;
    ["pointerdown", "touchend", "keydown"].forEach(function(type) {
        window.addEventListener(type, start, {capture : true, passive : true});
    });
    return 1;
});

// With next 0.05 s ahead of the clock and a rate of 48000, the answer is 2400 frames.
EM_JS(int, burl_audio_queued, (), {
    var a = Module.burlAudio;
    if (!a || !a.ctx || a.ctx.state !== "running") return 0;
    return Math.max(0, Math.round((a.next - a.ctx.currentTime) * a.rate));
});

// samples is a byte address, so >> 2 turns it into an index into HEAPF32; set copies the frames,
// so the caller may reuse its memory afterwards. With now at 2.0 and next at 1.5, 480 frames at
// 48000 start at 2.01 and next becomes 2.02.
EM_JS(void, burl_audio_queue, (const float* samples, int frames), {
    var a = Module.burlAudio;
    if (!a || !a.ctx || a.ctx.state !== "running" || frames <= 0) return;
    var buffer = a.ctx.createBuffer(1, frames, a.rate);
    buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + frames));
    var source = a.ctx.createBufferSource();
    source.buffer = buffer;
    source.connect(a.ctx.destination);
    // Back to back on the context's clock; after a gap, a little ahead of now.
    var now = a.ctx.currentTime;
    if (a.next < now) a.next = now + 0.01;
    source.start(a.next);
    a.next += frames / a.rate;
});

EM_JS(void, burl_audio_close, (), {
    var a = Module.burlAudio;
    if (!a) return;
    ["pointerdown", "touchend", "keydown"].forEach(function(type) {
        // Removal needs the same function and capture flag as the registration, hence the start
        // kept in the state.
        window.removeEventListener(type, a.start, {capture : true});
    });
    if (a.ctx) a.ctx.close();
    Module.burlAudio = null;
});

}  // namespace

WebAudioDevice::~WebAudioDevice() { Close(); }

bool WebAudioDevice::Open(int sampleRate, std::string& error) {
    Close();
    if (!burl_audio_open(sampleRate)) {
        error = "this browser has no Web Audio";
        return false;
    }
    sampleRate_ = sampleRate;
    open_ = true;
    return true;
}

int WebAudioDevice::QueuedFrames() const { return open_ ? burl_audio_queued() : 0; }

void WebAudioDevice::Queue(const float* samples, int frames) {
    if (open_) burl_audio_queue(samples, frames);
}

void WebAudioDevice::Close() {
    if (!open_) return;
    burl_audio_close();
    open_ = false;
}

}  // namespace engine
