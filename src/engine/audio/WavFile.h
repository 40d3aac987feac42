#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace vornith::engine {

// Reads RIFF/WAVE files holding 16-bit PCM, mono or stereo (plain or WAVE_FORMAT_EXTENSIBLE headers).
// Anything else, or a file whose chunks do not add up, is refused with a reason in error.
std::optional<AudioClip> ReadWav(std::span<const uint8_t> bytes, std::string name, std::string& error);
std::optional<AudioClip> ReadWavFile(const std::filesystem::path& path, std::string name, std::string& error);

}  // namespace vornith::engine
