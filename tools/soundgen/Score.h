// Score: the game's music as text, and its MIDI form for a synthesiser to play.
//
// A score is a few header lines, voices, sections and a form:
//
//   tempo 105                                   ; quarter notes a minute
//   voice bass program 45 volume 96 pan 54      ; a General MIDI program (0-based)
//   voice kit drums volume 70                   ; the percussion channel
//   section A
//   bass: e2/8 r b1 r | e2/4 r/4                ; note/duration, r a rest, | a bar line (ignored)
//   kit:  36+42/8 42 [37+42/8 42]*3             ; chords with +, groups repeated with [ ]*N
//   end
//   form A A
//
// Notes are c..b with # or b and an octave (c4 is middle C), or a MIDI number (drums); a
// duration is /1 /2 /4 /8 /16 with an optional dot, and a token without one keeps the previous
// duration. A "!" after a note accents it. A voice named on several lines of a section goes on
// from line to line. Every voice of a section must fill the same length; a voice a section does
// not name rests through it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace soundgen {

struct ScoreVoice {
  std::string name;
  int program = 0;
  int volume = 100;  // MIDI channel volume, 0-127
  int pan = 64;
  bool drums = false;
};

struct ScoreNote {
  int voice = 0;
  double start = 0;   // beats from the start of the form
  double length = 0;  // beats
  int pitch = 60;
  int velocity = 80;
};

struct Score {
  double tempo = 120;
  std::vector<ScoreVoice> voices;
  std::vector<ScoreNote> notes;  // the whole form, in order of start
  double beats = 0;              // the form's length
  // Seconds of the form at the tempo.
  double Seconds() const { return beats * 60.0 / tempo; }
};

// A problem in a score, as "FILE:LINE: problem".
struct ScoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

Score ParseScore(const std::string& text, const std::string& file);

// A standard MIDI file (format 1) playing the form `repeats` times in a row.
std::vector<uint8_t> WriteMidi(const Score& score, int repeats);

// FNV-1a (64 bits) of a text: names the score a rendering was made from.
uint64_t ScoreHash(const std::string& text);

}  // namespace soundgen
