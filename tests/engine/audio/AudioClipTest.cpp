// A clip keeps 16-bit samples: floats given to it come back to within half a step, louder ones are
// clipped to full scale, what is not a number is silence, and an odd trailing sample is dropped.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio/AudioClip.h"

using engine::AudioClip;

namespace {

TEST(AudioClip, FloatsBecomeSixteenBitSamples) {
  struct Case {
    float in, out;
  };
  const float step = AudioClip::kSampleScale;
  const Case cases[] = {
      {0.0f, 0.0f},        {0.5f, 0.5f},          {-1.0f, -1.0f},
      {1.0f, 1.0f - step}, {3.0f, 1.0f - step},   {-7.0f, -1.0f},
      {0.1234f, 0.1234f},  {std::nanf(""), 0.0f}, {std::numeric_limits<float>::infinity(), 0.0f},
      {-0.25f, -0.25f}};
  std::vector<float> in;
  for (const Case& c : cases) in.push_back(c.in);
  in.push_back(0.75f);  // an odd one out: dropped
  AudioClip clip("test", in);
  ASSERT_EQ(clip.Frames(), static_cast<int>(std::size(cases) / 2));
  const std::vector<float> out = clip.Samples();
  for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], cases[i].out, step / 2 + 1e-9f) << i;
  EXPECT_EQ(clip.Pcm().size(), out.size());
}

}  // namespace
