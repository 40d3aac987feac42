#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace vornith::engine {

constexpr int kDefaultAudioVoices = 48;

// OpenAL Soft on the system's default output: a fixed pool of iVoices sources (1..255), each clip uploaded
// once. nullptr, with the reason in error, when no output opens.
std::unique_ptr<AudioDevice> OpenOpenALDevice(int iVoices, std::string& error);

// The device the client runs with: OpenAL Soft when an output opens, otherwise the null device, after one
// log line saying that the client runs silent.
std::unique_ptr<AudioDevice> CreateAudioDevice(int iVoices = kDefaultAudioVoices);

}  // namespace vornith::engine
