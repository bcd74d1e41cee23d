// The game's clips by name, synthesised from a recipe file when it is loaded (no recorded sound).
// Owned by the Audio service; the clips are shared with the mixer's voices and outlive a reload.
//
// File form: { "clips": { "<name>": <recipe>, ... } }, each recipe as clip_recipe.h describes.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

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

    // Synthesises every recipe in the file at `path`, replacing clips of the same name.
    // An unreadable or malformed file is one error line and adds nothing; a malformed recipe is one
    // error line (file, JSON pointer, problem) and its clip is silence. False when anything failed.
    bool loadFile(const std::string& path);
    // As loadFile, from `text`; `source` names it in error lines.
    bool loadText(std::string_view text, const std::string& source);

    // The clip called `name`; an unknown name is an error line (once per name) and a silent clip.
    std::shared_ptr<const AudioClip> get(std::string_view name);
    bool contains(std::string_view name) const { return clips_.find(name) != clips_.end(); }
    std::vector<std::string> names() const;  // in name order

private:
    Log& log_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> missing_;  // stand-ins already reported
};

}  // namespace eng
