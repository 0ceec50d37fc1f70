#pragma once
// The check a sound file passes before it is played: a RIFF WAVE file of plain PCM samples
// whose header agrees with itself and whose data lies inside the file.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace platform {

// Reads up to `count` bytes at `offset` into `buffer`; returns how many it read.
using WaveReader = std::function<std::size_t(std::uint64_t offset, void* buffer, std::size_t count)>;

bool IsPlayablePcmWave(const WaveReader& read, std::uint64_t fileSize);
bool IsPlayablePcmWave(std::string_view bytes);

} // namespace platform
