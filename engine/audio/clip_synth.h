// Turns a checked ClipRecipe into samples. Pure: the same recipe always gives the same clip.
// Called by ClipLibrary when it loads; nothing here touches the mixer or the device.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_recipe.h"

#include <string>

namespace eng {

// Renders every layer of `recipe`, filters it and sums it into one clip in [-1, 1] (a sum that
// would pass full scale is scaled down, never clipped). A looping recipe gives a seamless clip:
// sound past its length is folded onto its start, and its pitches and wobbles are tuned to whole
// cycles per loop so that the last frame runs on into the first.
AudioClip synthesiseClip(std::string name, const ClipRecipe& recipe);

// The length in frames of the clip that synthesiseClip(recipe) makes, without making it.
int clipFrameCount(const ClipRecipe& recipe);

// Level 0..1 of `env` at `t` seconds after a note's start, for a note released at `noteOff` seconds.
float envelopeLevel(const Envelope& env, double t, double noteOff);

}  // namespace eng
