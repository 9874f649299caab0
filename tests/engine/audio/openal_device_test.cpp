#include "engine/platform/common/openal_device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/songs.h"
#include "engine/audio/sound_effects.h"

#ifdef PELMORA_GRAPHICS

namespace pel {
namespace {

// OpenAL Soft reads its configuration once per process, so each case runs in
// a fresh process of its own (a re-executed death-test child) with the
// environment it needs; the child reports through its exit code.
class OpenAlDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedStyle_ = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
  void TearDown() override { GTEST_FLAG_SET(death_test_style, savedStyle_); }

  // The same folder in the parent and in the re-executed child.
  static std::string SharedTempDir() {
    if (const char* d = std::getenv("PELMORA_AUDIO_TEST_DIR")) return d;
    std::string tmpl = ::testing::TempDir() + "pelmora_audio_XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    const char* made = mkdtemp(buf.data());
    std::string dir = made ? made : ::testing::TempDir();
    setenv("PELMORA_AUDIO_TEST_DIR", dir.c_str(), 1);
    return dir;
  }

 private:
  std::string savedStyle_;
};

// Plays a tap and a music loop for about half a second of real time.
[[noreturn]] void RecordChild() {
  Mixer mixer;
  AudioClip tap = sfx::Tap(44100);
  AudioClip music = songs::Rabbit(22050);
  OpenAlDevice device(mixer);
  if (!device.Open()) std::_Exit(2);
  mixer.Start(&music, nullptr, true, 0.8f);
  mixer.Start(&tap, nullptr, false);
  for (int i = 0; i < 50; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    device.Update(0.01f);
  }
  device.Close();
  std::_Exit(device.IsOpen() ? 3 : 0);
}

// With no device everything still runs: Open says no, time moves on.
[[noreturn]] void NoDeviceChild() {
  Mixer mixer;
  AudioClip tap = sfx::Tap(44100);
  OpenAlDevice device(mixer);
  if (device.Open() || device.IsOpen()) std::_Exit(2);
  uint32_t id = mixer.Start(&tap, nullptr, false);
  device.SetMuted(true);
  if (!device.IsMuted() || !mixer.muted()) std::_Exit(3);
  device.SetMasterVolume(2.0f);
  if (device.MasterVolume() != 1.0f) std::_Exit(4);
  for (int i = 0; i < 60; ++i) device.Update(1.0f / 60);
  device.ResumeAfterGesture();
  std::_Exit(mixer.IsPlaying(id) ? 5 : 0);  // the half-second tap has ended
}

struct Wave {
  int channels = 0, bits = 0, rate = 0;
  std::vector<int16_t> samples;
};

Wave ReadWave(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::vector<char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  Wave w;
  auto u16 = [&](size_t at) { return static_cast<int>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8); };
  auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at)) | static_cast<uint32_t>(u16(at + 2)) << 16; };
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return w;
  for (size_t at = 12; at + 8 <= b.size();) {
    uint32_t size = u32(at + 4);
    size_t body = at + 8;
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && body + 16 <= b.size()) {
      w.channels = u16(body + 2);
      w.rate = static_cast<int>(u32(body + 4));
      w.bits = u16(body + 14);
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      size_t end = std::min(b.size(), body + size);
      for (size_t i = body; i + 1 < end; i += 2) w.samples.push_back(static_cast<int16_t>(u16(i)));
    }
    at = body + size + (size & 1);
  }
  return w;
}

TEST_F(OpenAlDeviceTest, RecordsTheMixThroughTheWaveBackend) {
  const std::string dir = SharedTempDir();
  const std::string wav = dir + "/out.wav", conf = dir + "/alsoft.conf";
  {
    std::ofstream c(conf);
    c << "[general]\ndrivers=wave\nsample-type=int16\nchannels=stereo\nfrequency=44100\n[wave]\nfile=" << wav << "\n";
  }
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  EXPECT_EXIT(RecordChild(), ::testing::ExitedWithCode(0), "");
  unsetenv("ALSOFT_CONF");
  unsetenv("PELMORA_AUDIO_TEST_DIR");

  Wave w = ReadWave(wav);
  EXPECT_EQ(w.channels, 2);
  ASSERT_EQ(w.bits, 16);
  ASSERT_GT(w.samples.size(), static_cast<size_t>(w.rate) / 10 * 2);  // at least a tenth of a second
  double sum = 0;
  for (int16_t s : w.samples) sum += static_cast<double>(s) * s;
  EXPECT_GT(std::sqrt(sum / static_cast<double>(w.samples.size())) / 32768.0, 0.01);
  std::remove(wav.c_str());
  std::remove(conf.c_str());
  rmdir(dir.c_str());
}

TEST_F(OpenAlDeviceTest, NoDeviceMeansSilenceAndTimeRunsOn) {
  setenv("ALSOFT_DRIVERS", "none-such", 1);
  EXPECT_EXIT(NoDeviceChild(), ::testing::ExitedWithCode(0), "no output device");
  unsetenv("ALSOFT_DRIVERS");
}

}  // namespace
}  // namespace pel

#endif
