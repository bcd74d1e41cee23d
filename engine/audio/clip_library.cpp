/*
 * Turns the JSON text of a recipe file into named slots and hands out clips from them. Loading
 * validates the outer structure first, then gives each name either a shared cache entry or a fixed
 * silent clip. Lookup resolves a slot to real sound or to silence, so callers get a clip even for
 * a bad recipe or an unknown name. Warming walks the same cache entries ahead of use. The maps
 * have no lock of their own, so loading and lookup must not overlap across threads.
 */
#include "engine/audio/clip_library.h"

#include "engine/audio/clip_recipe.h"
#include "engine/audio/clip_synth.h"
#include "engine/core/json_file.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace eng {

namespace {

// Escapes a key for use in a JSON pointer, character by character so that an inserted "~" is not
// escaped again: "a/b~c" becomes "a~1b~0c".
std::string escapeKey(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

}  // namespace

bool ClipLibrary::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log_.error(path + ": cannot read the clip recipes; no clips loaded from it");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return loadText(text.str(), path);
}

bool ClipLibrary::loadText(std::string_view text, const std::string& source) {
    nlohmann::json doc;
    try {
        doc = parseJsonText(text);
    } catch (const DataError& e) {
        log_.error(dataErrorLine(source, e) + "; no clips loaded from it");
        return false;
    }
    const auto fileError = [&](const std::string& where, const std::string& what) {
        log_.error(source + ": " + where + ": " + what + "; no clips loaded from it");
        return false;
    };
    if (!doc.is_object()) return fileError("(root)", std::string("expected an object, found ") + doc.type_name());
    for (const auto& item : doc.items())
        if (item.key() != "clips") return fileError("/" + escapeKey(item.key()), "unknown field (expected \"clips\")");
    if (!doc.contains("clips")) return fileError("(root)", "missing field \"clips\"");
    const nlohmann::json& clips = doc["clips"];
    if (!clips.is_object()) return fileError("/clips", std::string("expected an object, found ") + clips.type_name());

    // Recipes are read and checked here, in order, so faults are logged as the file has them; the
    // synthesis, which is most of the cost, waits until a clip is wanted.
    bool ok = true;
    // Running total over the file, never lowered after a rejection: five clips of 600 s reach 3000
    // and pass, a sixth of 10 s makes 3010 and falls silent, as do those after it.
    double voiceSeconds = 0.0;
    for (const auto& item : clips.items()) {
        const std::string& name = item.key();
        const std::string where = "/clips/" + escapeKey(name);
        try {
            ClipRecipe recipe = readClipRecipe(item.value(), where);
            voiceSeconds += recipe.voiceSeconds();
            if (voiceSeconds > kMaxFileVoiceSeconds)
                throw RecipeError(where, "the clips of the file sound for more than the " + std::to_string(int(kMaxFileVoiceSeconds)) +
                                             " s of oscillator time a file may take");
            // The dumped JSON is the cache key; whitespace and field order in the file do not
            // affect it, since the parsed object keeps its keys sorted.
            clips_[name] = Slot{ClipCache::entry(name, item.value().dump(), std::move(recipe)), nullptr};
        } catch (const RecipeError& e) {
            log_.error(source + ": " + e.where() + ": " + e.what() + "; clip \"" + name + "\" is silent");
            clips_[name] = Slot{nullptr, std::make_shared<const AudioClip>(AudioClip::silent(name))};
            ok = false;
        }
        missing_.erase(name);
    }
    return ok;
}

ClipLibrary::~ClipLibrary() = default;  // the task stops after its clip and is waited for

std::shared_ptr<const AudioClip> ClipLibrary::get(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) {
        const Slot& slot = it->second;
        if (!slot.entry) return slot.fixed;
        return unheard_ ? slot.entry->silence() : slot.entry->clip();
    }
    if (auto it = missing_.find(name); it != missing_.end()) return it->second;
    log_.error("unknown audio clip \"" + std::string(name) + "\"; playing silence instead");
    auto silent = std::make_shared<const AudioClip>(AudioClip::silent(std::string(name)));
    missing_.emplace(std::string(name), silent);
    return silent;
}

void ClipLibrary::warmInBackground(std::string_view first) {
    if (warmer_.started() || allReady()) return;
    std::vector<std::shared_ptr<ClipCache::Entry>> pending;
    // May be queued again by the loop below; the second clip() call then finds it already made.
    if (auto it = clips_.find(first); it != clips_.end() && it->second.entry) pending.push_back(it->second.entry);
    for (const auto& [name, slot] : clips_)
        if (slot.entry && !slot.entry->ready()) pending.push_back(slot.entry);
    // One clip a step.
    warmer_ = BackgroundTask([pending = std::move(pending), next = std::size_t{0}]() mutable {
        // The task owns shared entries and never touches the library's maps, so a reload cannot
        // invalidate its list, though clips loaded later are not added. With three entries the
        // steps return false, false, true.
        if (next < pending.size()) pending[next++]->clip();
        return next >= pending.size();
    });
}

bool ClipLibrary::ready(std::string_view name) const {
    const auto it = clips_.find(name);
    // The end check must precede the slot accesses.
    return unheard_ || it == clips_.end() || !it->second.entry || it->second.entry->ready();
}

bool ClipLibrary::allReady() const {
    if (unheard_) return true;
    for (const auto& [name, slot] : clips_)
        if (slot.entry && !slot.entry->ready()) return false;
    return true;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

}  // namespace eng

