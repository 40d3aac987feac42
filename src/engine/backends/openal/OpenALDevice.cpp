/*
 * Plays clips through a fixed pool of OpenAL sources and falls back to a silent device when no
 * output opens. Opening creates the device, context and sources, then hands them to an object that
 * owns them. Start puts a clip on a free slot and returns a voice id; later calls look that id up
 * and do nothing once the voice was stopped or released. Clips are uploaded on first use and stay
 * cached until the device is destroyed.
 */
#include "engine/backends/openal/OpenALDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/audio/NullAudioDevice.h"

#ifndef AL_STEREO_ANGLES
#define AL_STEREO_ANGLES 0x1030
#endif

namespace vornith::engine {

namespace {

constexpr int kMaxVoices = 255;  // a voice id keeps the slot in its low byte

// Its context must already be current when it is constructed, since the constructor queries an
// extension and every later AL call goes to the current context.
class OpenALDevice final : public AudioDevice {
public:
    OpenALDevice(ALCdevice* device, ALCcontext* context, std::vector<ALuint> sources)
        : m_pDevice(device), m_pContext(context) {
        for (ALuint source : sources) m_kSlots.push_back({source});
        m_bStereoAngles = alIsExtensionPresent("AL_EXT_STEREO_ANGLES") == AL_TRUE;
    }

    ~OpenALDevice() override {
        // A buffer still attached to a source cannot be deleted, so the sources are stopped and
        // detached first. The context is then made non-current before it is destroyed, and the
        // device closes last.
        for (Slot& slot : m_kSlots) {
            alSourceStop(slot.source);
            alSourcei(slot.source, AL_BUFFER, 0);
            alDeleteSources(1, &slot.source);
        }
        for (auto& [clipId, buffer] : m_kBuffers) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_pContext);
        alcCloseDevice(m_pDevice);
    }

    const char* Name() const override { return "openal"; }
    bool IsAudible() const override { return true; }

    VoiceId Start(const AudioClip& clip, const VoiceParams& params, float offsetSeconds) override {
        // Done before a slot is chosen, so a failed upload takes no voice.
        const ALuint buffer = BufferFor(clip);
        if (!buffer) return kNoVoice;
        const int index = FreeSlot();
        if (index < 0) {
            if (!m_bReportedFull) {
                m_bReportedFull = true;
                LogWarning("Audio: all " + std::to_string(m_kSlots.size()) + " voices are busy; sounds are dropped");
            }
            return kNoVoice;
        }
        Slot& slot = m_kSlots[static_cast<size_t>(index)];
        // A reused slot may still be playing its tail, and OpenAL refuses a new buffer on a
        // playing source.
        alSourceStop(slot.source);
        alSourcei(slot.source, AL_BUFFER, static_cast<ALint>(buffer));
        // Set before SetParams, which reads it to decide on stereo angles.
        slot.channels = clip.channels();
        slot.held = true;
        // Masked to 24 bits, which with the slot byte make a 32-bit id. Raising it on each start
        // tells the new voice from the slot's earlier ones.
        slot.generation = (slot.generation + 1) & 0xFFFFFFu;
        slot.serial = ++m_iSerial;
        SetParams(slot, params);
        alSourcef(slot.source, AL_SEC_OFFSET, offsetSeconds);
        alSourcePlay(slot.source);
        if (const ALenum err = alGetError(); err != AL_NO_ERROR) ReportError("starting a voice", err);
        // The third start on index 4 gives (3 << 8) | 5 = 773. The added one keeps the low byte
        // above zero, which Find counts as no slot.
        return (slot.generation << 8) | static_cast<VoiceId>(index + 1);
    }

    void Apply(VoiceId voice, const VoiceParams& params) override {
        if (Slot* slot = Find(voice)) SetParams(*slot, params);
    }

    void Seek(VoiceId voice, float offsetSeconds) override {
        if (Slot* slot = Find(voice)) alSourcef(slot->source, AL_SEC_OFFSET, offsetSeconds);
    }

    void Pause(VoiceId voice) override {
        if (Slot* slot = Find(voice)) alSourcePause(slot->source);
    }

    void Resume(VoiceId voice) override {
        Slot* slot = Find(voice);
        if (!slot) return;
        ALint state = AL_STOPPED;
        alGetSourcei(slot->source, AL_SOURCE_STATE, &state);
        // Playing a source that is already playing would restart it, and a stopped one would begin
        // again, so only a paused voice goes on.
        if (state == AL_PAUSED) alSourcePlay(slot->source);
    }

    void Stop(VoiceId voice) override {
        if (Slot* slot = Find(voice)) {
            alSourceStop(slot->source);
            slot->held = false;
        }
    }

    void Release(VoiceId voice) override {
        if (Slot* slot = Find(voice)) {
            // With looping off, the sound plays to its end and stops by itself. The slot may be
            // reused at once, and the id stops working.
            alSourcei(slot->source, AL_LOOPING, AL_FALSE);
            slot->held = false;
        }
    }

    void SetListenerGain(float gain) override { alListenerf(AL_GAIN, std::clamp(gain, 0.0f, 1.0f)); }

private:
    struct Slot {
        ALuint source = 0;
        VoiceId generation = 0;
        bool held = false;    // the engine still drives it
        uint64_t serial = 0;  // start order, to reuse the oldest released voice first
        int channels = 1;
    };

    Slot* Find(VoiceId voice) {
        const VoiceId index = (voice & 0xFFu);
        if (index == 0 || index > m_kSlots.size()) return nullptr;
        Slot& slot = m_kSlots[index - 1];
        // Stop and Release clear held, and a new start changes the generation; either one makes an
        // old id resolve to nothing.
        return slot.held && slot.generation == (voice >> 8) ? &slot : nullptr;
    }

    // A slot the engine does not hold: a silent one first, else the one released longest ago (it is only
    // playing out a tail), else none.
    int FreeSlot() {
        int oldest = -1;
        for (size_t i = 0; i < m_kSlots.size(); ++i) {
            const Slot& slot = m_kSlots[i];
            // A held slot is not taken even after its sound has ended; the engine has to stop or
            // release it first.
            if (slot.held) continue;
            ALint state = AL_STOPPED;
            alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING && state != AL_PAUSED) return static_cast<int>(i);
            if (oldest < 0 || slot.serial < m_kSlots[static_cast<size_t>(oldest)].serial) oldest = static_cast<int>(i);
        }
        return oldest;
    }

    ALuint BufferFor(const AudioClip& clip) {
        // Keyed by clip id, so two clips with the same id would share the first one's samples.
        if (const auto it = m_kBuffers.find(clip.id()); it != m_kBuffers.end()) return it->second;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const auto samples = clip.samples();
        // OpenAL copies the samples, so the clip need not outlive this call.
        alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                     static_cast<ALsizei>(samples.size_bytes()), clip.sampleRate());
        if (const ALenum err = alGetError(); err != AL_NO_ERROR) {
            ReportError("uploading " + clip.name(), err);
            // A failed upload is not cached, so the next start of the clip tries again.
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        m_kBuffers.emplace(clip.id(), buffer);
        return buffer;
    }

    void SetParams(const Slot& slot, const VoiceParams& params) {
        alSourcef(slot.source, AL_GAIN, std::clamp(params.gain, 0.0f, 1.0f));
        // The floor keeps pitch above zero: zero or a negative value plays at a hundredth of the
        // speed.
        alSourcef(slot.source, AL_PITCH, std::max(params.pitch, 0.01f));
        alSourcei(slot.source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
        const float pan = std::clamp(params.pan, -1.0f, 1.0f);
        // OpenAL Soft's stereo mix is fully on one side at 60 degrees; asin scaled to that range gives an
        // even, constant-power feel across the pan range.
        const float angle = std::asin(pan) * (2.0f / 3.0f);
        // The point lies on a unit circle around the listener. Pan 0 is straight ahead at (0, 0,
        // -1); pan 0.5 has an asin of 30 degrees, scaled to 20, which gives about (0.34, 0,
        // -0.94).
        alSource3f(slot.source, AL_POSITION, std::sin(angle), 0.0f, -std::cos(angle));
        if (slot.channels == 2 && m_bStereoAngles) {
            // Both channels lean towards the pan side; at full pan they meet there.
            const float sixth = std::numbers::pi_v<float> / 6.0f;
            // Angles are in radians and positive to the left, hence the minus. Pan 0.5 gives
            // toward = -30 degrees and weight 0.5, moving the left channel from 30 to 0 and
            // leaving the right at -30; pan 1 puts both at -60.
            const float toward = -std::numbers::pi_v<float> / 3.0f * pan;
            const float weight = std::fabs(pan);
            const ALfloat angles[2] = {sixth + (toward - sixth) * weight, -sixth + (toward + sixth) * weight};
            alSourcefv(slot.source, AL_STEREO_ANGLES, angles);
        }
    }

    void ReportError(const std::string& what, ALenum err) {
        // Only the first error is logged, so a lasting fault does not flood the log.
        if (m_bReportedError) return;
        m_bReportedError = true;
        LogWarning("Audio: OpenAL error " + std::to_string(err) + " while " + what);
    }

    ALCdevice* m_pDevice;
    ALCcontext* m_pContext;
    std::vector<Slot> m_kSlots;
    std::unordered_map<uint64_t, ALuint> m_kBuffers;
    uint64_t m_iSerial = 0;
    bool m_bStereoAngles = false;
    bool m_bReportedFull = false;
    bool m_bReportedError = false;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenOpenALDevice(int iVoices, std::string& error) {
    // At most 255 slots, so that index + 1 fits the low byte of a voice id.
    iVoices = std::clamp(iVoices, 1, kMaxVoices);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no output device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        error = "the output device refused a context";
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // Clears any earlier error, so the first check in the loop below judges only its own
    // alGenSources.
    alGetError();
    // Distance does not attenuate: the engine computes every voice's volume and pan itself.
    alDistanceModel(AL_NONE);
    std::vector<ALuint> sources;
    for (int i = 0; i < iVoices; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        // Running out early is accepted: the pool is whatever was created, and only an empty one
        // is a failure.
        if (alGetError() != AL_NO_ERROR) break;
        // Positions count from the listener, so the pan set later holds wherever the listener is.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, -1.0f);
        sources.push_back(source);
    }
    if (sources.empty()) {
        error = "the output device has no voices";
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    Log("Audio: OpenAL Soft on \"" + std::string(name ? name : "?") + "\" with " + std::to_string(sources.size()) +
        " voices");
    // From here the returned object owns the device, context and sources; the failure paths above
    // clean up for themselves.
    return std::make_unique<OpenALDevice>(device, context, std::move(sources));
}

std::unique_ptr<AudioDevice> CreateAudioDevice(int iVoices) {
    std::string error;
    if (auto device = OpenOpenALDevice(iVoices, error)) return device;
    LogWarning("Audio device unavailable (" + error + "), running silent");
    return std::make_unique<NullAudioDevice>();
}

}  // namespace vornith::engine
