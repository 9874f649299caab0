/*
 * Feeds the mixer's sound to an OpenAL source through a small ring of buffers. Open fills and
 * queues them, then Update, called once a frame, takes back the played ones, has Fill mix new
 * sound into them and queues them again. A null device_ marks the silent state, in which Update
 * only advances the mixer by the frame's time. Errors found once the device is open go through
 * Fail, which closes it and so leads back to that state.
 */
#include "engine/platform/common/openal_device.h"

#include "engine/core/log.h"

#ifdef PELMORA_GRAPHICS
#include <AL/al.h>
#include <AL/alc.h>
#ifdef PELMORA_WEB
#include <emscripten.h>
#else
#include <AL/alext.h>
#endif
#endif

namespace pel {
namespace {

// Behind by more than this (seconds of real time) and the mixer skips ahead.
constexpr double kMaxLagSeconds = 0.3;

}  // namespace

// Keeps a reference, so the mixer must outlive this object. pcm_ holds one stereo buffer: 1024
// frames of two samples, 2048 in all.
OpenAlDevice::OpenAlDevice(Mixer& mixer)
    : mixer_(mixer), pcm_(static_cast<size_t>(kFramesPerBuffer) * 2) {}

OpenAlDevice::~OpenAlDevice() { Close(); }

void OpenAlDevice::Update(float realSeconds) {
  if (!device_) {
    mixer_.Advance(realSeconds);
    return;
  }
#ifdef PELMORA_GRAPHICS
  auto* dev = static_cast<ALCdevice*>(device_);
#ifdef ALC_CONNECTED
  ALCint connected = 1;
  if (alcIsExtensionPresent(dev, "ALC_EXT_disconnect")) alcGetIntegerv(dev, ALC_CONNECTED, 1, &connected);
  if (!connected) {
    // Fail has closed the device, so this frame's time goes straight to the mixer and the AL calls
    // below are skipped.
    Fail("audio: the output device went away; sound is off");
    mixer_.Advance(realSeconds);
    return;
  }
#else
  (void)dev;
#endif
  const double rate = mixer_.outputRate();
  owedFrames_ += realSeconds * rate;
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0; --processed) {
    ALuint b = 0;
    alSourceUnqueueBuffers(source_, 1, &b);
    Fill(b);
    alSourceQueueBuffers(source_, 1, &b);
  }
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING) alSourcePlay(source_);  // it ran dry after a long frame
  // Open leaves owedFrames_ at -4096, the sound already queued. At 44100 Hz the limit is 13230
  // frames: a 0.4 s stall without refills gives 17640 - 4096 = 13544, so the mixer moves on by
  // about 0.31 s.
  if (owedFrames_ > kMaxLagSeconds * rate) {
    mixer_.Advance(owedFrames_ / rate);
    owedFrames_ = 0;
  }
  // Bounds the credit at -8192 frames, two full queues, when the device plays faster than frame
  // times add up; a larger credit would delay noticing a later stall.
  const double floor = -2.0 * kBuffers * kFramesPerBuffer;
  if (owedFrames_ < floor) owedFrames_ = floor;
  if (alGetError() != AL_NO_ERROR) Fail("audio: the output stream failed; sound is off");
#endif
}

void OpenAlDevice::Fill(unsigned buffer) {
#ifdef PELMORA_GRAPHICS
  mixer_.MixInt16(pcm_.data(), kFramesPerBuffer, 2);
  alBufferData(buffer, AL_FORMAT_STEREO16, pcm_.data(), static_cast<ALsizei>(pcm_.size() * sizeof(int16_t)),
               mixer_.outputRate());
  owedFrames_ -= kFramesPerBuffer;
  ++buffersQueued_;
#else
  (void)buffer;
#endif
}

#ifdef PELMORA_GRAPHICS

bool OpenAlDevice::Open() {
  if (device_) return true;
  ALCdevice* dev = alcOpenDevice(nullptr);
  if (!dev) {
    if (!loggedNoDevice_) Log("audio: no output device; sound is off");
    loggedNoDevice_ = true;
    return false;
  }
  const ALCint attrs[] = {ALC_FREQUENCY, mixer_.outputRate(), 0};
  ALCcontext* ctx = alcCreateContext(dev, attrs);
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    Log("audio: the output device has no usable context; sound is off");
    return false;
  }
  // Stored before the error check below, because Fail relies on Close, which does nothing while
  // device_ is null.
  device_ = dev;
  context_ = ctx;
  // Clears any earlier error, so that the check below judges only this set-up.
  alGetError();
  alGenSources(1, &source_);
  alGenBuffers(kBuffers, buffers_);
  owedFrames_ = 0;
  for (ALuint b : buffers_) Fill(b);
  alSourceQueueBuffers(source_, kBuffers, buffers_);
  alSourcePlay(source_);
  if (alGetError() != AL_NO_ERROR) {
    Fail("audio: the output stream could not start; sound is off");
    return false;
  }
  return true;
}

void OpenAlDevice::Close() {
  if (!device_) return;
  alSourceStop(source_);
  // Detaches the queue first: OpenAL refuses to delete buffers still attached to a source.
  alSourcei(source_, AL_BUFFER, 0);
  alDeleteSources(1, &source_);
  alDeleteBuffers(kBuffers, buffers_);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
  device_ = context_ = nullptr;
  source_ = 0;
}

void OpenAlDevice::ResumeAfterGesture() {
#ifdef PELMORA_WEB
  // Browsers keep a page's audio suspended until the player touches it; this
  // runs inside the tap's handler, where resuming is allowed.
  EM_ASM({
    if (typeof AL !== 'undefined' && AL.contexts) {
      for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (c && c.audioCtx && c.audioCtx.state !== 'running') c.audioCtx.resume();
      }
    }
  });
#endif
}

#else  // a build without the desktop or web platform: always silent

bool OpenAlDevice::Open() {
  if (!loggedNoDevice_) Log("audio: this build has no sound output; sound is off");
  loggedNoDevice_ = true;
  return false;
}

void OpenAlDevice::Close() {}

void OpenAlDevice::ResumeAfterGesture() {}

#endif

void OpenAlDevice::Fail(const char* what) {
  Log(what);
  Close();
}

}  // namespace pel
