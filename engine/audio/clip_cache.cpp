/*
 * Makes each clip, or its silent twin, once and hands out shared pointers to it. entry() finds or
 * adds the slot under one short lock, and the costly synthesis runs later, under that slot's own
 * once-flag.
 */
#include "engine/audio/clip_cache.h"

#include "engine/audio/clip_synth.h"

#include <unordered_map>

namespace eng {

std::shared_ptr<const AudioClip> ClipCache::Entry::clip() {
    std::call_once(once_, [this] {
        // Synthesis runs before the lock is taken, so ready() does not wait for it.
        auto made = std::make_shared<const AudioClip>(synthesiseClip(name_, recipe_));
        std::lock_guard lock(readyMutex_);
        clip_ = std::move(made);
    });
    return clip_;  // written once under call_once, which orders it before every return here
}

std::shared_ptr<const AudioClip> ClipCache::Entry::silence() {
    std::call_once(silenceOnce_, [this] {
        AudioClip quiet;
        quiet.name = name_;
        quiet.seamless = recipe_.loop;
        quiet.samples.assign(static_cast<size_t>(clipFrameCount(recipe_)), 0.0f);
        silence_ = std::make_shared<const AudioClip>(std::move(quiet));
    });
    return silence_;
}

bool ClipCache::Entry::ready() const {
    std::lock_guard lock(readyMutex_);
    return clip_ != nullptr;
}

std::shared_ptr<ClipCache::Entry> ClipCache::entry(const std::string& name, const std::string& key, ClipRecipe recipe) {
    static std::mutex mutex;
    static std::unordered_map<std::string, std::shared_ptr<Entry>> entries;
    // The newline keeps name and recipe text apart, so "ab" with "c" and "a" with "bc" give
    // different keys.
    const std::string fullKey = name + '\n' + key;
    std::lock_guard lock(mutex);
    auto& slot = entries[fullKey];
    if (!slot) slot = std::make_shared<Entry>(name, std::move(recipe));
    return slot;
}

}  // namespace eng
