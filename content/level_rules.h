// Level rules: whether a level that reads well can also be played to its end. ParseLevel
// checks a file's form; CheckPlayable checks what the form cannot show: that the level can be
// won by its own count, that a shot can reach every enemy from the orbit, that no gun fires
// faster than the frames come, and that the level stays within what a frame can carry. The
// game refuses to start on a level that breaks one (the saved level number would bring the
// player back to it at every start), and --check-levels lists every such fault.
// content/levels/README.md states the rules for level designers.
#pragma once

#include <cstddef>
#include <vector>

#include "content/level_data.h"
#include "content/level_file.h"

namespace content {

/// Most enemies a level may hold. Each enemy costs a sight ray and an animator every frame,
/// and the bot walks them all: on a desktop a level of 150 enemies already misses the
/// 60 frames a second goal (16.7 ms) at its 99th percentile, 64 keeps its frames near 1 ms,
/// which leaves room for a phone several times slower.
inline constexpr std::size_t kMaxEnemies = 64;
/// One frame at the game's frame goal: a delay below it fires every frame.
inline constexpr float kOneFrameSeconds = 1.0f / 60.0f;

/// Appends one error for every rule that level breaks (none when it is playable), each
/// naming level.file, the place and the reason.
void CheckPlayable(const LevelData& level, std::vector<LevelError>& errors);

}  // namespace content
