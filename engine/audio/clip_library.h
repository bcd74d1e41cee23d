// The game's clips by name, made from a recipe file (no recorded sound). Loading reads and checks
// the recipes only; a clip is synthesised on its first use, or earlier by warmInBackground(), and
// kept in the process-wide ClipCache. Owned by the Audio service; the clips are shared with the
// mixer's voices and outlive a reload.
//
// File form: { "clips": { "<name>": <recipe>, ... } }, each recipe as clip_recipe.h describes.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

#include "engine/audio/clip_cache.h"
#include "engine/platform/task_runner.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class ClipLibrary {
public:
    explicit ClipLibrary(Log& log) : log_(log) {}
    ~ClipLibrary();  // stops the warming task after the clip it is on
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    // With `unheard`, get() gives each clip as silence of its length, never synthesised: for the
    // null output of headless runs, whose mix nobody hears. Off by default.
    void setUnheard(bool unheard) { unheard_ = unheard; }

    // Reads every recipe in the file at `path`, replacing clips of the same name.
    // An unreadable or malformed file is one error line and adds nothing; a malformed recipe is one
    // error line (file, JSON pointer, problem) and its clip is silence. False when anything failed.
    bool loadFile(const std::string& path);
    // As loadFile, from `text`; `source` names it in error lines.
    bool loadText(std::string_view text, const std::string& source);

    // The clip called `name`, synthesised now if it was not yet (waiting, if another thread is
    // making it, for that clip only); an unknown name is an error line (once per name) and a silent clip.
    std::shared_ptr<const AudioClip> get(std::string_view name);
    bool contains(std::string_view name) const { return clips_.find(name) != clips_.end(); }
    std::vector<std::string> names() const;  // in name order

    // Synthesises every clip not yet made as a background task (a thread of its own on the desktop,
    // slices between frames in the browser), `first` (a name) first and the rest in name order;
    // returns at once.
    // Later calls do nothing once it has started. A clip asked for meanwhile is made by whichever
    // thread comes first, so a first use never waits for the whole bank.
    void warmInBackground(std::string_view first = {});
    // Whether every clip of the library has been synthesised; whether `name` has (an unknown or
    // malformed one always has: its stand-in is silence).
    bool allReady() const;
    bool ready(std::string_view name) const;

private:
    struct Slot {
        std::shared_ptr<ClipCache::Entry> entry;  // null for a stand-in
        std::shared_ptr<const AudioClip> fixed;   // the stand-in of a malformed recipe
    };
    Log& log_;
    std::map<std::string, Slot, std::less<>> clips_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> missing_;  // stand-ins already reported
    bool unheard_ = false;
    BackgroundTask warmer_;
};

}  // namespace eng
