#pragma once
// The floor the window benchmarks measure the game against: the benchmark
// program started again as a bare window.
#include <string>

#include <unistd.h>

// This benchmark program's own path, to start it again as the bare window;
// empty when it cannot be read.
inline std::string ThisProgram() {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    return n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string();
}

#ifdef BURL_HAVE_GL
#include <GLES3/gl3.h>
#include <SDL.h>

#include "platform/render/gl/GlWindow.h"

// An SDL window with an OpenGL ES 3 context at the game's 540 x 960. asGame
// opens it the way the game opens its own (EGL on X11, no session bus
// launched for it). Null when it cannot open.
inline SDL_Window* OpenBareWindow(bool asGame) {
    if (asGame) {
        engine::GlWindow::PrepareProcess();
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window || !SDL_GL_CreateContext(window)) return nullptr;
    return window;
}

// One frame cleared to the loading screen's brown, presented.
inline void PresentBareFrame(SDL_Window* window) {
    glClearColor(0.25f, 0.16f, 0.09f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
}
#endif
