// Turns SDL keyboard, mouse and game-controller events into the engine's queued input.
#pragma once

#include <SDL.h>

namespace eng {

class Input;

class SdlInput {
public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void handle(const SDL_Event& event, Input& input);
    // The left stick as the analogue steering source; called once per frame.
    void poll(Input& input);

private:
    SDL_GameController* controller_ = nullptr;
};

}  // namespace eng
