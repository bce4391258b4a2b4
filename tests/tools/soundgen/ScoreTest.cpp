// The score format: notes, durations, chords, repeats and the form become the right notes at the
// right beats; mistakes are named with their file and line; the MIDI file plays them.
#include <gtest/gtest.h>

#include "Score.h"

using namespace soundgen;

TEST(Score, NotesChordsRestsAndRepeatsLandOnTheirBeats) {
  const Score s = ParseScore(R"(tempo 120
voice bass program 32
voice kit drums
section A
bass: e2/8 r b1/4 | c4+e4+g4/2   ; a chord
kit:  [42/8 36!]*2 | 38/4.
kit:  r/8
end
section B
bass: a#3/1
end
form A B A
)",
                             "t.score");
  EXPECT_EQ(s.tempo, 120);
  ASSERT_EQ(s.voices.size(), 2u);
  EXPECT_TRUE(s.voices[1].drums);
  EXPECT_DOUBLE_EQ(s.beats, 4 + 4 + 4);
  EXPECT_DOUBLE_EQ(s.Seconds(), 6.0);
  // Section A's bass: E2 at 0, (rest), B1 at 1, the chord at 2; then B's A#3 at 4; A again at 8.
  std::vector<std::pair<double, int>> bass;
  std::vector<std::pair<double, int>> accented;
  for (const ScoreNote& n : s.notes) {
    if (n.voice == 0) bass.push_back({n.start, n.pitch});
    if (n.velocity > 80) accented.push_back({n.start, n.pitch});
  }
  const std::vector<std::pair<double, int>> expected = {
      {0, 40}, {1, 35}, {2, 60}, {2, 64}, {2, 67}, {4, 58}, {8, 40}, {9, 35}, {10, 60}, {10, 64}, {10, 67}};
  EXPECT_EQ(bass, expected);
  // The repeated group's accent falls on both of its passes.
  ASSERT_GE(accented.size(), 2u);
  EXPECT_EQ(accented[0], (std::pair<double, int>{0.5, 36}));
  EXPECT_EQ(accented[1], (std::pair<double, int>{1.5, 36}));
}

TEST(Score, MistakesNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"tempo 100\nvoice a\nsection S\na: c4/4\nb: c4/4\nend\nform S\n", "t.score:5: no voice named b"},
      {"tempo 100\nvoice a\nvoice b\nsection S\na: c4/4\nb: c4/2\nend\nform S\n",
       "t.score:7: the voices of section S"},
      {"tempo 100\nvoice a\nsection S\na: h4/4\nend\nform S\n", "t.score:4: not a note"},
      {"tempo 100\nvoice a\nsection S\na: c4/3\nend\nform S\n", "t.score:4: a duration is"},
      {"tempo 100\nvoice a\nsection S\na: [c4/4\nend\nform S\n", "t.score:4: a [ without its ]"},
      {"tempo 100\nvoice a\nsection S\na: c4/4\nend\nform S T\n", "t.score:6: the form names section T"},
      {"voice a\nsection S\na: c4/4\nend\nform S\n", "no tempo"},
      {"tempo 100\nvoice a\nsection S\na: c4/4\n", "section S has no end"},
  };
  for (const Case& c : cases) {
    try {
      ParseScore(c.text, "t.score");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ScoreError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(Score, TheMidiFileHoldsATempoTrackAndEachVoicesNotes) {
  const Score s =
      ParseScore("tempo 105\nvoice a program 45\nsection S\na: e2/4 g2 b2 e3\nend\nform S\n", "t.score");
  const std::vector<uint8_t> midi = WriteMidi(s, 3);
  ASSERT_GT(midi.size(), 14u);
  EXPECT_EQ(std::string(midi.begin(), midi.begin() + 4), "MThd");
  EXPECT_EQ(midi[11], 2);  // the tempo track and one voice
  // 60e6 / 105 microseconds a quarter, in the tempo track.
  const std::vector<uint8_t> tempo = {0xff, 0x51, 3, 0x08, 0xb8, 0x25};
  EXPECT_NE(std::search(midi.begin(), midi.end(), tempo.begin(), tempo.end()), midi.end());
  // Three passes of four notes: twelve note-ons on the first channel.
  int ons = 0;
  for (size_t i = 0; i + 2 < midi.size(); ++i)
    if (midi[i] == 0x90 && midi[i + 2] == 80) ++ons;
  EXPECT_EQ(ons, 12);
}
