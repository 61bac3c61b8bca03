// The trivial program the game is measured against: a 540x1170 SDL window with a current GL 3.3 core context.
#pragma once

#include <SDL2/SDL.h>

namespace quorvel::bench {

class TrivialGlWindow {
public:
    TrivialGlWindow() = default;
    TrivialGlWindow(const TrivialGlWindow&) = delete;
    TrivialGlWindow& operator=(const TrivialGlWindow&) = delete;
    ~TrivialGlWindow() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (started_) SDL_Quit();
    }
    // False when there is no display or no such context.
    bool Open() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        started_ = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window_ = SDL_CreateWindow("trivial", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 1170, SDL_WINDOW_OPENGL);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        return context_ != nullptr;
    }
    SDL_Window* Window() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool started_ = false;
};

}  // namespace quorvel::bench
