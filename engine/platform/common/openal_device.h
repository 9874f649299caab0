// The sound output: the mixer's stereo stream through a few queued OpenAL
// buffers, the same code on the desktop (OpenAL Soft) and on the web
// (emscripten's OpenAL over Web Audio).
//
//   Open()                  the default output device; false when there is none
//   Update(realSeconds)     once a frame: refill the queue (or, silent, move the mixer on)
//   ResumeAfterGesture()    web: call from a tap's input handler; audio may start only then
//   SetMuted / IsMuted      the player's sound toggle (the mixer's master mute)
//   SetMasterVolume         0 … 1
//   BuffersQueued()         buffers handed to the device so far (the page's tests read it)
//   Close()                 also done by the destructor
//
// No device, a device that fails or one that goes away: silence, one log
// line, and the game runs on unchanged (the mixer keeps time).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/mixer.h"

namespace pel {

class OpenAlDevice {
 public:
  static constexpr int kBuffers = 4;
  static constexpr int kFramesPerBuffer = 1024;  // 23 ms at 44.1 kHz; the queue holds 93 ms

  explicit OpenAlDevice(Mixer& mixer = Mixer::Shared());
  ~OpenAlDevice();
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;

  bool Open();
  void Close();
  bool IsOpen() const { return device_ != nullptr; }

  void Update(float realSeconds);
  void ResumeAfterGesture();

  void SetMuted(bool m) { mixer_.SetMuted(m); }
  bool IsMuted() const { return mixer_.muted(); }
  void SetMasterVolume(float v) { mixer_.SetMasterVolume(v); }
  float MasterVolume() const { return mixer_.masterVolume(); }
  // Buffers of sound handed to the device since it opened.
  long BuffersQueued() const { return buffersQueued_; }

 private:
  void Fill(unsigned buffer);
  void Fail(const char* what);

  Mixer& mixer_;
  void* device_ = nullptr;   // ALCdevice
  void* context_ = nullptr;  // ALCcontext
  unsigned source_ = 0;
  unsigned buffers_[kBuffers] = {};
  std::vector<int16_t> pcm_;
  // Real time against frames handed to the device: when the device stalls
  // (a suspended web page, a lost device) the mixer is moved on to keep time.
  double owedFrames_ = 0;
  bool loggedNoDevice_ = false;
  long buffersQueued_ = 0;
};

}  // namespace pel
