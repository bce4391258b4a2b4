// Score: the score parser and the MIDI writer.
#include "Score.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

namespace soundgen {

namespace {

std::string Trim(std::string s) {
  const size_t semi = s.find(';');
  if (semi != std::string::npos) s.resize(semi);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

struct Parser {
  const std::string& file;
  int line = 0;

  [[noreturn]] void Fail(const std::string& why) const {
    throw ScoreError(file + ":" + std::to_string(line) + ": " + why);
  }

  int Number(const std::string& w, int lo, int hi, const char* what) const {
    size_t used = 0;
    int v = 0;
    try {
      v = std::stoi(w, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used != w.size() || v < lo || v > hi)
      Fail(std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " +
           std::to_string(hi) + ", not \"" + w + "\"");
    return v;
  }

  // "e2", "f#3", "bb1", or a MIDI number.
  int Pitch(const std::string& w) const {
    if (!w.empty() && std::isdigit(static_cast<unsigned char>(w[0])))
      return Number(w, 0, 127, "a note number");
    static const std::map<char, int> steps = {{'c', 0}, {'d', 2}, {'e', 4}, {'f', 5},
                                              {'g', 7}, {'a', 9}, {'b', 11}};
    if (w.size() < 2 || !steps.count(static_cast<char>(std::tolower(w[0]))))
      Fail("not a note: \"" + w + "\"");
    int pitch = steps.at(static_cast<char>(std::tolower(w[0])));
    size_t i = 1;
    if (w[i] == '#') {
      ++pitch;
      ++i;
    } else if (w[i] == 'b' && i + 1 < w.size()) {
      --pitch;
      ++i;
    }
    const int octave = Number(w.substr(i), 0, 9, "an octave");
    const int midi = 12 * (octave + 1) + pitch;
    if (midi < 0 || midi > 127) Fail("note out of range: \"" + w + "\"");
    return midi;
  }

  double Duration(const std::string& w) const {
    std::string d = w;
    bool dotted = false;
    if (!d.empty() && d.back() == '.') {
      dotted = true;
      d.pop_back();
    }
    const int n = Number(d, 1, 64, "a duration");
    if (n != 1 && n != 2 && n != 4 && n != 8 && n != 16 && n != 32)
      Fail("a duration is /1 /2 /4 /8 /16 or /32");
    const double beats = 4.0 / n;
    return dotted ? beats * 1.5 : beats;
  }
};

struct Event {
  int pitch[8];
  int count = 0;  // 0: a rest
  double length = 0;
  bool accent = false;
};

// Expands "[ ... ]*N" groups, then reads each token as chord/duration.
void ReadTokens(const Parser& p, const std::vector<std::string>& words, size_t& i, bool inGroup, double& last,
                std::vector<Event>& out) {
  while (i < words.size()) {
    const std::string& w = words[i];
    if (w == "|") {
      ++i;
      continue;
    }
    if (!w.empty() && w[0] == ']') {
      if (!inGroup) p.Fail("a ] without its [");
      return;
    }
    if (w == "[") {
      ++i;
      std::vector<Event> group;
      ReadTokens(p, words, i, true, last, group);
      if (i >= words.size()) p.Fail("a [ without its ]");
      const std::string& close = words[i++];
      int times = 1;
      if (close.size() > 1) {
        if (close[1] != '*') p.Fail("after ] comes *N, not \"" + close + "\"");
        times = p.Number(close.substr(2), 1, 64, "a repeat count");
      }
      for (int t = 0; t < times; ++t) out.insert(out.end(), group.begin(), group.end());
      continue;
    }
    ++i;
    std::string body = w;
    Event e;
    const size_t slash = body.find('/');
    if (slash != std::string::npos) {
      last = p.Duration(body.substr(slash + 1));
      body.resize(slash);
    }
    e.length = last;
    if (!body.empty() && body.back() == '!') {
      e.accent = true;
      body.pop_back();
    }
    if (body != "r") {
      std::stringstream parts(body);
      for (std::string part; std::getline(parts, part, '+');) {
        if (e.count == 8) p.Fail("a chord has at most 8 notes");
        e.pitch[e.count++] = p.Pitch(part);
      }
    }
    out.push_back(e);
  }
}

void AppendU32(std::vector<uint8_t>& v, uint32_t x) {
  for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
}

void AppendVarLen(std::vector<uint8_t>& v, uint32_t x) {
  uint8_t bytes[5];
  int n = 0;
  bytes[n++] = x & 0x7f;
  while (x >>= 7) bytes[n++] = static_cast<uint8_t>((x & 0x7f) | 0x80);
  while (n) v.push_back(bytes[--n]);
}

}  // namespace

Score ParseScore(const std::string& text, const std::string& file) {
  Parser p{file};
  Score score;
  std::map<std::string, std::vector<ScoreNote>> sections;  // notes relative to the section start
  std::map<std::string, double> sectionBeats;
  std::vector<std::string> form;
  std::string current;  // the section being read
  std::map<std::string, double> filled;
  std::map<std::string, double> lastDuration;
  std::istringstream in(text);
  bool haveTempo = false;
  for (std::string raw; std::getline(in, raw);) {
    ++p.line;
    const std::string s = Trim(raw);
    if (s.empty()) continue;
    const std::vector<std::string> words = Words(s);
    if (!current.empty()) {
      if (words[0] == "end") {
        double length = -1;
        for (const auto& [voice, beats] : filled) {
          if (length >= 0 && std::abs(beats - length) > 1e-9)
            p.Fail("the voices of section " + current + " end at different beats (" + voice + " at " +
                   std::to_string(beats) + ", another at " + std::to_string(length) + ")");
          length = beats;
        }
        if (length <= 0) p.Fail("section " + current + " holds no notes");
        sectionBeats[current] = length;
        current.clear();
        continue;
      }
      const size_t colon = s.find(':');
      if (colon == std::string::npos) p.Fail("expected \"voice: notes\" or \"end\"");
      const std::string name = Trim(s.substr(0, colon));
      int voice = -1;
      for (size_t v = 0; v < score.voices.size(); ++v)
        if (score.voices[v].name == name) voice = static_cast<int>(v);
      if (voice < 0) p.Fail("no voice named " + name);
      std::vector<std::string> tokens;
      // "[" and "]" may touch their neighbours: split them off.
      std::string spaced;
      for (char c : s.substr(colon + 1)) {
        if (c == '[')
          spaced += " [ ";
        else if (c == ']')
          spaced += " ]";
        else
          spaced += c;
      }
      std::vector<std::string> ws = Words(spaced);
      size_t i = 0;
      // A voice named again in the same section goes on where its last line stopped.
      double& last = lastDuration[name];
      if (last <= 0) last = 1;
      std::vector<Event> events;
      ReadTokens(p, ws, i, false, last, events);
      double at = filled.count(name) ? filled[name] : 0;
      for (const Event& e : events) {
        for (int k = 0; k < e.count; ++k)
          sections[current].push_back({voice, at, e.length, e.pitch[k], e.accent ? 104 : 80});
        at += e.length;
      }
      filled[name] = at;
      continue;
    }
    if (words[0] == "tempo" && words.size() == 2) {
      score.tempo = p.Number(words[1], 30, 300, "the tempo");
      haveTempo = true;
    } else if (words[0] == "voice" && words.size() >= 2) {
      ScoreVoice v;
      v.name = words[1];
      for (const ScoreVoice& other : score.voices)
        if (other.name == v.name) p.Fail("voice " + v.name + " is named twice");
      for (size_t i = 2; i < words.size(); ++i) {
        if (words[i] == "drums") {
          v.drums = true;
          continue;
        }
        if (i + 1 >= words.size()) p.Fail(words[i] + " needs a value");
        if (words[i] == "program")
          v.program = p.Number(words[i + 1], 0, 127, "a program");
        else if (words[i] == "volume")
          v.volume = p.Number(words[i + 1], 0, 127, "a volume");
        else if (words[i] == "pan")
          v.pan = p.Number(words[i + 1], 0, 127, "a pan");
        else
          p.Fail("a voice knows program, volume, pan and drums, not " + words[i]);
        ++i;
      }
      if (std::count_if(score.voices.begin(), score.voices.end(),
                        [](const ScoreVoice& x) { return !x.drums; }) >= 15)
        p.Fail("at most 15 melodic voices");
      score.voices.push_back(v);
    } else if (words[0] == "section" && words.size() == 2) {
      if (sections.count(words[1]) || sectionBeats.count(words[1]))
        p.Fail("section " + words[1] + " is written twice");
      current = words[1];
      filled.clear();
      lastDuration.clear();
      sections[current];
    } else if (words[0] == "form" && words.size() >= 2) {
      form.assign(words.begin() + 1, words.end());
    } else {
      p.Fail("expected tempo, voice, section or form, not \"" + s + "\"");
    }
  }
  if (!current.empty()) p.Fail("section " + current + " has no end");
  if (!haveTempo) p.Fail("no tempo");
  if (form.empty()) p.Fail("no form");
  for (const std::string& name : form) {
    if (!sectionBeats.count(name)) p.Fail("the form names section " + name + ", which is not written");
    for (ScoreNote n : sections[name]) {
      n.start += score.beats;
      score.notes.push_back(n);
    }
    score.beats += sectionBeats[name];
  }
  std::stable_sort(score.notes.begin(), score.notes.end(),
                   [](const ScoreNote& a, const ScoreNote& b) { return a.start < b.start; });
  return score;
}

std::vector<uint8_t> WriteMidi(const Score& score, int repeats) {
  constexpr int kTicks = 480;  // a quarter note
  std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  const int tracks = 1 + static_cast<int>(score.voices.size());
  out.push_back(static_cast<uint8_t>(tracks >> 8));
  out.push_back(static_cast<uint8_t>(tracks));
  out.push_back(kTicks >> 8);
  out.push_back(kTicks & 0xff);
  auto track = [&](const std::vector<uint8_t>& body) {
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    AppendU32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
  };
  // Track 0: the tempo.
  {
    std::vector<uint8_t> t = {0, 0xff, 0x51, 3};
    const uint32_t usPerQuarter = static_cast<uint32_t>(std::lround(60e6 / score.tempo));
    t.push_back(static_cast<uint8_t>(usPerQuarter >> 16));
    t.push_back(static_cast<uint8_t>(usPerQuarter >> 8));
    t.push_back(static_cast<uint8_t>(usPerQuarter));
    t.insert(t.end(), {0, 0xff, 0x2f, 0});
    track(t);
  }
  int nextChannel = 0;
  for (size_t v = 0; v < score.voices.size(); ++v) {
    const ScoreVoice& voice = score.voices[v];
    int channel = 9;
    if (!voice.drums) {
      channel = nextChannel++;
      if (channel == 9) channel = nextChannel++;
    }
    struct Ev {
      int64_t tick;
      int order;  // note-offs before note-ons at the same tick
      uint8_t a, b, c;
    };
    std::vector<Ev> evs;
    for (int r = 0; r < repeats; ++r)
      for (const ScoreNote& n : score.notes) {
        if (n.voice != static_cast<int>(v)) continue;
        const double start = n.start + r * score.beats;
        // Notes sound for nine tenths of their value: the instruments' own release does the rest.
        const int64_t on = std::llround(start * kTicks);
        const int64_t off = std::max<int64_t>(on + 1, std::llround((start + n.length * 0.9) * kTicks));
        evs.push_back({on, 1, static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(n.pitch),
                       static_cast<uint8_t>(n.velocity)});
        evs.push_back({off, 0, static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(n.pitch), 0});
      }
    std::stable_sort(evs.begin(), evs.end(), [](const Ev& a, const Ev& b) {
      return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> t;
    auto controller = [&](uint8_t number, int value) {
      t.insert(t.end(), {0, static_cast<uint8_t>(0xb0 | channel), number, static_cast<uint8_t>(value)});
    };
    if (!voice.drums)
      t.insert(t.end(), {0, static_cast<uint8_t>(0xc0 | channel), static_cast<uint8_t>(voice.program)});
    controller(7, voice.volume);
    controller(10, voice.pan);
    controller(91, 40);  // a little room
    int64_t now = 0;
    for (const Ev& e : evs) {
      AppendVarLen(t, static_cast<uint32_t>(e.tick - now));
      now = e.tick;
      t.insert(t.end(), {e.a, e.b, e.c});
    }
    t.insert(t.end(), {0, 0xff, 0x2f, 0});
    track(t);
  }
  return out;
}

uint64_t ScoreHash(const std::string& text) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace soundgen
