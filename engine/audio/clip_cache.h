// The process-wide store of synthesised clips, keyed by a clip's name and the exact text of its
// recipe. A clip is a pure function of its recipe and never changes once made, so every engine
// context (and every test) in the process shares one copy and synthesises it at most once.
//
// Threading: every call may come from any thread. `ClipCache::Entry::clip()` synthesises on the
// first call and makes any other caller wait for that one clip only, never for the rest of a bank.
// Clips stay until the process ends (a game's whole bank is a few megabytes).
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_recipe.h"

#include <memory>
#include <mutex>
#include <string>

namespace eng {

class ClipCache {
public:
    class Entry {
    public:
        Entry(std::string name, ClipRecipe recipe) : name_(std::move(name)), recipe_(std::move(recipe)) {}
        // The clip, synthesised now if no thread has done it yet.
        std::shared_ptr<const AudioClip> clip();
        bool ready() const;
        // Silence as long as the clip and looping like it, made without synthesis: what a run
        // that nobody hears (the null output of headless runs) plays, so voices still end on time.
        std::shared_ptr<const AudioClip> silence();

    private:
        std::string name_;
        ClipRecipe recipe_;
        std::once_flag once_, silenceOnce_;
        std::shared_ptr<const AudioClip> clip_, silence_;
        mutable std::mutex readyMutex_;
    };

    // The entry for `name` made by `recipe`; `key` is the recipe's canonical text, which decides
    // whether two libraries ask for the same clip. Nothing is synthesised here.
    static std::shared_ptr<Entry> entry(const std::string& name, const std::string& key, ClipRecipe recipe);
};

}  // namespace eng
