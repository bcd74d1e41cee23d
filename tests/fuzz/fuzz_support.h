// What the fuzz targets share: text from the fuzzer's bytes, and one engine context with every
// service and component class of the game, made once (making it synthesises the game's clips).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/app/engine_setup.h"
#include "engine/core/engine.h"
#include "game/game_classes.h"

namespace fuzz {

inline std::string_view text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// The game's engine over the real assets, headless, with an in-memory store and scripted ads;
// its log is emptied before each input so that a long run does not grow it.
inline eng::Engine& gameEngine() {
    static const std::unique_ptr<eng::Engine> engine = [] {
        auto e = std::make_unique<eng::Engine>(eng::EngineDef{TARVOLT_SOURCE_DIR "/assets", "", false});
        eng::provideServices(*e, eng::ServicesDef{nullptr, -1, true, true});
        game::registerGameClasses(*e);
        return e;
    }();
    engine->log().clear();
    return *engine;
}

}  // namespace fuzz
