// Input: the frame-start pass: injected events, then SDL's, into key, pointer and stick state,
// and on to the widgets and the 3D taps.
//
// Sections: names · service · state reads · injection · SDL.
#include "engine/input/Input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/gui/GuiSystem.h"
#include "engine/input/TapDetector.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace engine {

// ---------------------------------------------------------------- names

namespace {
// PollSdl casts SDL's key symbols straight to KeyCode, with no table between them, so the enum's
// numbers have to equal SDL's. These samples stop the build when the two drift apart.
static_assert(static_cast<int32_t>(KeyCode::RightArrow) == SDLK_RIGHT);
static_assert(static_cast<int32_t>(KeyCode::UpArrow) == SDLK_UP);
static_assert(static_cast<int32_t>(KeyCode::F12) == SDLK_F12);
static_assert(static_cast<int32_t>(KeyCode::LeftShift) == SDLK_LSHIFT);
static_assert(static_cast<int32_t>(KeyCode::RightAlt) == SDLK_RALT);
static_assert(static_cast<int32_t>(KeyCode::Z) == SDLK_z);

// The table behind KeyFromName, built on the first call and kept for the program's life. Its keys
// are all lower case, which is why the caller lowers a name before looking it up. Two names may
// share a key: "return" and "enter" both give Return.
const std::unordered_map<std::string, KeyCode>& KeyNames() {
  static const std::unordered_map<std::string, KeyCode> names = [] {
    std::unordered_map<std::string, KeyCode> m = {
        {"backspace", KeyCode::Backspace},     {"tab", KeyCode::Tab},
        {"return", KeyCode::Return},           {"enter", KeyCode::Return},
        {"escape", KeyCode::Escape},           {"space", KeyCode::Space},
        {"delete", KeyCode::Delete},           {"left", KeyCode::LeftArrow},
        {"right", KeyCode::RightArrow},        {"up", KeyCode::UpArrow},
        {"down", KeyCode::DownArrow},          {"left shift", KeyCode::LeftShift},
        {"right shift", KeyCode::RightShift},  {"left ctrl", KeyCode::LeftControl},
        {"right ctrl", KeyCode::RightControl}, {"left alt", KeyCode::LeftAlt},
        {"right alt", KeyCode::RightAlt}};
    // Letters and digits need no list, because their key codes are their character codes: 'z' is
    // 122, the value of KeyCode::Z.
    for (char c = 'a'; c <= 'z'; ++c) m[std::string(1, c)] = static_cast<KeyCode>(c);
    for (char c = '0'; c <= '9'; ++c) m[std::string(1, c)] = static_cast<KeyCode>(c);
    // Counts on F1 to F12 having consecutive codes: "f5" becomes F1 + 4.
    for (int i = 1; i <= 12; ++i)
      m["f" + std::to_string(i)] = static_cast<KeyCode>(static_cast<int32_t>(KeyCode::F1) + i - 1);
    return m;
  }();
  return names;
}

// Turns a pad button into a key code, so that pad buttons share the held, down and up sets with
// the keyboard. A button without a code gives None, and PollSdl drops it.
KeyCode GamepadKey(uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return KeyCode::GamepadA;
    case SDL_CONTROLLER_BUTTON_B:
      return KeyCode::GamepadB;
    case SDL_CONTROLLER_BUTTON_X:
      return KeyCode::GamepadX;
    case SDL_CONTROLLER_BUTTON_Y:
      return KeyCode::GamepadY;
    case SDL_CONTROLLER_BUTTON_START:
      return KeyCode::GamepadStart;
    case SDL_CONTROLLER_BUTTON_BACK:
      return KeyCode::GamepadBack;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return KeyCode::GamepadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return KeyCode::GamepadRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return KeyCode::GamepadDpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return KeyCode::GamepadDpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return KeyCode::GamepadDpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return KeyCode::GamepadDpadRight;
    default:
      return KeyCode::None;
  }
}

// Stretches what lies beyond the dead zone back over 0 to 1, so the value grows from 0 at the
// zone's edge instead of jumping. With a zone of 0.2, 0.6 gives 0.4 / 0.8 = 0.5, and -0.6 gives
// -0.5. The zone has to be below 1.
float ApplyDeadZone(float v, float deadZone) {
  const float a = std::fabs(v);
  if (a <= deadZone) return 0.0f;
  return std::copysign(std::min(1.0f, (a - deadZone) / (1.0f - deadZone)), v);
}
}  // namespace

// Ignores case; an unknown name gives None. The lambda takes an unsigned char because std::tolower
// is undefined for the negative values a plain char can hold.
KeyCode Input::KeyFromName(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const auto& names = KeyNames();
  auto it = names.find(lower);
  return it == names.end() ? KeyCode::None : it->second;
}

// ---------------------------------------------------------------- service

struct Input::Sdl {
  struct CloseController {
    void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
  };
  // Set only once SDL has started the controller subsystem, so the destructor quits just what was
  // begun here.
  bool gamepadStarted = false;
  // The opened controllers, owned here and closed when erased. The front one supplies the stick;
  // the others only send button events.
  std::vector<std::unique_ptr<SDL_GameController, CloseController>> pads;
  // Members are destroyed after this body runs, so the pads are cleared by hand: otherwise they
  // would be closed after their subsystem had already quit.
  ~Sdl() {
    pads.clear();
    if (gamepadStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
};

Input::Input(Runtime& runtime)
    : runtime_(runtime),
      events_(runtime.GetService<EventSystem>()),
      taps_(std::make_unique<TapDetector>(runtime)) {
  // Registered last, when the event system and the tap detector that the handler uses are in
  // place. The lambda keeps this pointer, so the destructor has to remove it.
  handler_ = runtime_.AddPhaseHandler(Phase::FrameStart, [this] { FrameStart(); });
}

Input::~Input() { runtime_.RemovePhaseHandler(handler_); }

// Starts a frame: forgets what lasts one frame only (down and up edges, pointer movement, scroll),
// then applies injected events before SDL's. Held keys, held buttons and the pointer's position
// carry over, since they change only by events.
void Input::FrameStart() {
  down_.clear();
  up_.clear();
  buttonsDown_.fill(false);
  buttonsUp_.fill(false);
  pointerDelta_ = Vec2(0.0f);
  scroll_ = Vec2(0.0f);
  // Taken first: a handler may inject more, which waits for the next frame.
  std::deque<Event> pending;
  pending.swap(queue_);
  for (const Event& e : pending) Apply(e);
  PollSdl();
}

// Carries out one event. The injection queue comes through here, and so do SDL's key and pad
// button events, so both follow the same rules.
void Input::Apply(const Event& e) {
  switch (e.kind) {
    case Event::Kind::Key: {
      const auto k = static_cast<int32_t>(e.key);
      if (e.down) {
        // A press counts as new only if the key was not held, and a release only if it was. A key
        // pressed and released within one frame ends up in both the down and up sets but not in
        // the held one.
        if (held_.insert(k).second) down_.insert(k);
      } else if (held_.erase(k)) {
        up_.insert(k);
      }
      break;
    }
    case Event::Kind::Pointer:
      PointerEvent(e.action, e.position, e.button);
      break;
    case Event::Kind::Scroll:
      // For a scroll, position carries the lines scrolled, not a place; the widgets get it at the
      // pointer's last known position. Several scrolls in a frame add up.
      scroll_ += e.position;
      events_.InjectScroll(pointer_, e.position);
      break;
    case Event::Kind::Stick:
      stick_ = e.position;
      // From here on PollSdl leaves the stick alone; otherwise its read later in the same frame
      // would overwrite the injected value.
      stickInjected_ = true;
      break;
    case Event::Kind::Quit:
      runtime_.RequestQuit();
      break;
    case Event::Kind::Resize:
      Resized(e.width, e.height);
      break;
    case Event::Kind::Focus:
      Focus(e.down);
      break;
  }
}

// Losing the focus can be reported twice, as when a window is minimized; the second time finds
// nothing held and releases nothing.
void Input::Focus(bool focused) {
  if (!focused) {
    // What is held now is let go somewhere else: release it here, or a key or a drag would still
    // be held when the player comes back.
    for (const int32_t k : held_) up_.insert(k);
    held_.clear();
    // Goes through PointerEvent rather than clearing the flags, so that a widget being dragged
    // gets its release too, at the last known position.
    for (int b = 0; b < 3; ++b)
      if (buttons_[b]) PointerEvent(PointerAction::Up, pointer_, b);
    // The old finger's later events no longer match, and the next touch is accepted as a new one.
    touchFinger_ = kNoFinger;
    stick_ = Vec2(0.0f);
  }
  runtime_.SetAway(!focused);
}

void Input::PointerEvent(PointerAction action, Vec2 position, int button) {
  // Read before the button state changes below, so a release still counts as part of the drag it
  // ends.
  const bool primaryHeld = buttons_[0];
  // A press adds no movement: a finger that lifts at (100, 100) and lands at (500, 300) has not
  // dragged 400 pixels. A move always counts, a release only while the primary button is held.
  if (action != PointerAction::Down && (action == PointerAction::Move || primaryHeld))
    pointerDelta_ += position - pointer_;
  pointer_ = position;
  // A button outside 0 to 2, such as the -1 PollSdl passes for extra mouse buttons, still updates
  // the position but nothing else.
  if (button < 0 || button > 2) return;
  if (action == PointerAction::Down) {
    if (buttons_[button]) return;  // already down
    buttons_[button] = true;
    buttonsDown_[button] = true;
  } else if (action == PointerAction::Up) {
    // A release without a press is dropped, for example when the button comes up after Focus has
    // already released it.
    if (!buttons_[button]) return;
    buttons_[button] = false;
    buttonsUp_[button] = true;
  }
  // Only the primary pointer drives widgets and taps (a right click does not press a button).
  if (button != 0 && action != PointerAction::Move) return;
  // The widgets see the event first, and their answer goes on to the tap detector with a press or
  // release. Moves go to the widgets alone.
  const bool over = events_.InjectPointer(action, position);
  if (action == PointerAction::Down)
    taps_->OnPress(position, over);
  else if (action == PointerAction::Up)
    taps_->OnRelease(position, over);
}

void Input::Resized(int width, int height) {
  Renderer* renderer = runtime_.FindService<Renderer>();
  // With an open window, the window handles the new size, and its own width and height replace the
  // given ones before listeners are told: they need drawing-surface pixels, while SDL reports
  // screen points. Without one, as when headless, the given size goes straight to the GUI.
  if (Window* window = renderer ? renderer->GetWindow() : nullptr; window && window->IsOpen()) {
    window->HandleResize(width, height);
    width = window->Width();
    height = window->Height();
  } else {
    runtime_.GetService<GuiSystem>().SetScreenSize(width, height);
  }
  onResize_.Invoke(width, height);
}

// ---------------------------------------------------------------- state reads

bool Input::GetKey(KeyCode key) const { return held_.count(static_cast<int32_t>(key)) > 0; }
bool Input::GetKeyDown(KeyCode key) const { return down_.count(static_cast<int32_t>(key)) > 0; }
bool Input::GetKeyUp(KeyCode key) const { return up_.count(static_cast<int32_t>(key)) > 0; }

bool Input::GetKey(std::string_view name) const {
  const KeyCode k = KeyFromName(name);
  return k != KeyCode::None && GetKey(k);
}

bool Input::GetKeyDown(std::string_view name) const {
  const KeyCode k = KeyFromName(name);
  return k != KeyCode::None && GetKeyDown(k);
}

// The range check comes before the index, so an unknown button reads as not pressed.
bool Input::GetPointerButton(int button) const { return button >= 0 && button < 3 && buttons_[button]; }
bool Input::GetPointerButtonDown(int button) const {
  return button >= 0 && button < 3 && buttonsDown_[button];
}
bool Input::GetPointerButtonUp(int button) const { return button >= 0 && button < 3 && buttonsUp_[button]; }

KeyCode Input::DefaultActionKey(KeyAction action) {
  switch (action) {
    case KeyAction::MoveUp:
      return KeyCode::W;
    case KeyAction::MoveDown:
      return KeyCode::S;
    case KeyAction::MoveLeft:
      return KeyCode::A;
    case KeyAction::MoveRight:
      return KeyCode::D;
    case KeyAction::Back:
      return KeyCode::Escape;
  }
  return KeyCode::None;
}

// None in the table means nothing was chosen, so setting an action's key to None brings its
// default back.
KeyCode Input::ActionKey(KeyAction action) const {
  const KeyCode chosen = actionKeys_.at(static_cast<size_t>(action));
  return chosen != KeyCode::None ? chosen : DefaultActionKey(action);
}

// Other actions are left as they are, so two actions can end up sharing a key.
void Input::SetActionKey(KeyAction action, KeyCode key) { actionKeys_.at(static_cast<size_t>(action)) = key; }

namespace {
// The keys that always do an action besides its chosen one.
std::array<KeyCode, 2> FixedActionKeys(KeyAction action) {
  switch (action) {
    case KeyAction::MoveUp:
      return {KeyCode::UpArrow, KeyCode::GamepadDpadUp};
    case KeyAction::MoveDown:
      return {KeyCode::DownArrow, KeyCode::GamepadDpadDown};
    case KeyAction::MoveLeft:
      return {KeyCode::LeftArrow, KeyCode::GamepadDpadLeft};
    case KeyAction::MoveRight:
      return {KeyCode::RightArrow, KeyCode::GamepadDpadRight};
    // Escape is listed here as well as being the default, so it still goes back after the player
    // has chosen another key.
    case KeyAction::Back:
      return {KeyCode::Escape, KeyCode::GamepadB};
  }
  return {KeyCode::None, KeyCode::None};
}
}  // namespace

bool Input::GetAction(KeyAction action) const {
  if (GetKey(ActionKey(action))) return true;
  for (KeyCode k : FixedActionKeys(action))
    if (GetKey(k)) return true;
  return false;
}

// True for a new press of any of the action's keys, even while another of them is held: pressing
// the up arrow with W down counts as a second MoveUp press.
bool Input::GetActionDown(KeyAction action) const {
  if (GetKeyDown(ActionKey(action))) return true;
  for (KeyCode k : FixedActionKeys(action))
    if (GetKeyDown(k)) return true;
  return false;
}

KeyCode Input::FirstKeyDown() const {
  // The smallest code, so two keys in one frame always give the same answer.
  KeyCode first = KeyCode::None;
  for (int32_t k : down_) {
    const auto key = static_cast<KeyCode>(k);
    // Pad buttons are passed over, so a frame with only those gives None.
    if (IsGamepadKey(key)) continue;
    if (first == KeyCode::None || k < static_cast<int32_t>(first)) first = key;
  }
  return first;
}

// A short name to show for a key. Left and right modifiers share one label, so the label cannot be
// turned back into a key.
std::string Input::KeyLabel(KeyCode key) {
  switch (key) {
    case KeyCode::Escape:
      return "Esc";
    case KeyCode::Return:
      return "Enter";
    case KeyCode::Space:
      return "Space";
    case KeyCode::Backspace:
      return "Bksp";
    case KeyCode::Tab:
      return "Tab";
    case KeyCode::Delete:
      return "Del";
    case KeyCode::UpArrow:
      return "Up";
    case KeyCode::DownArrow:
      return "Down";
    case KeyCode::LeftArrow:
      return "Left";
    case KeyCode::RightArrow:
      return "Right";
    case KeyCode::LeftShift:
    case KeyCode::RightShift:
      return "Shift";
    case KeyCode::LeftControl:
    case KeyCode::RightControl:
      return "Ctrl";
    case KeyCode::LeftAlt:
    case KeyCode::RightAlt:
      return "Alt";
    default:
      break;
  }
  const auto code = static_cast<int32_t>(key);
  // Letter codes are lower case and shown as capitals: 97 ('a') becomes 65 ('A').
  if (code >= 'a' && code <= 'z') return std::string(1, static_cast<char>(code - 'a' + 'A'));
  // Other printable characters stand for themselves, such as ';' or '7'. Space is left out, as it
  // would be an invisible label; it is named above.
  if (code > ' ' && code < 127) return std::string(1, static_cast<char>(code));
  const auto f1 = static_cast<int32_t>(KeyCode::F1);
  if (code >= f1 && code <= static_cast<int32_t>(KeyCode::F12)) return "F" + std::to_string(code - f1 + 1);
  return "?";
}

Vec2 Input::MoveAxes() const {
  Vec2 v(0.0f);
  // Opposite keys cancel out, since each adds or takes away 1.
  if (GetAction(KeyAction::MoveRight)) v.x += 1;
  if (GetAction(KeyAction::MoveLeft)) v.x -= 1;
  if (GetAction(KeyAction::MoveUp)) v.y += 1;
  if (GetAction(KeyAction::MoveDown)) v.y -= 1;
  v += stick_;
  // The clamp has to come before the length cut. A pad's D-pad counts both as a key and in the
  // stick, so right plus a half-raised stick sums to (2, 0.5). Clamped to (1, 0.5), it keeps its
  // direction when shortened to about (0.89, 0.45); unclamped it would flatten to (0.97, 0.24).
  v = glm::clamp(v, Vec2(-1.0f), Vec2(1.0f));
  const float len = glm::length(v);
  // Keeps diagonals no faster than straight moves: right and up together give about (0.71, 0.71).
  // Shorter vectors stay as they are, so a half-tilted stick still reads half.
  return len > 1.0f ? v / len : v;
}

// The pointer and wheel axes cover this frame's movement only, while the other two last as long as
// the input is held. Horizontal and Vertical come after the length cut, so right and up together
// read about 0.71 each, not 1. An unknown name reads 0.
float Input::GetAxis(std::string_view name) const {
  if (name == "Mouse X") return pointerDelta_.x * kPointerAxisScale;
  if (name == "Mouse Y") return pointerDelta_.y * kPointerAxisScale;
  if (name == "Horizontal") return MoveAxes().x;
  if (name == "Vertical") return MoveAxes().y;
  if (name == "Mouse ScrollWheel") return scroll_.y;
  return 0.0f;
}

// ---------------------------------------------------------------- injection

void Input::InjectKey(KeyCode key, bool down) {
  Event e{Event::Kind::Key};
  e.key = key;
  e.down = down;
  queue_.push_back(e);
}

void Input::InjectPointer(PointerAction action, Vec2 position, int button) {
  Event e{Event::Kind::Pointer};
  e.action = action;
  e.position = position;
  e.button = button;
  queue_.push_back(e);
}

void Input::InjectScroll(Vec2 lines) {
  Event e{Event::Kind::Scroll};
  e.position = lines;
  queue_.push_back(e);
}

void Input::InjectGamepadStick(Vec2 stick) {
  Event e{Event::Kind::Stick};
  // Each axis is limited on its own, so (1, 1) is kept here and shortened later by MoveAxes.
  e.position = glm::clamp(stick, Vec2(-1.0f), Vec2(1.0f));
  queue_.push_back(e);
}

void Input::InjectQuit() { queue_.push_back(Event{Event::Kind::Quit}); }

void Input::InjectFocus(bool focused) {
  Event e{Event::Kind::Focus};
  // The down flag carries the focus: true for gained, false for lost.
  e.down = focused;
  queue_.push_back(e);
}

void Input::InjectResize(int width, int height) {
  Event e{Event::Kind::Resize};
  e.width = width;
  e.height = height;
  queue_.push_back(e);
}

// ---------------------------------------------------------------- SDL

void Input::OpenGamepads() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i))
      if (SDL_GameController* c = SDL_GameControllerOpen(i)) sdl_->pads.emplace_back(c);
}

void Input::PollSdl() {
  // Without SDL's video there is no window to send events, so only injected input counts.
  if (runtime_.Headless() || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  // Made on the first poll that gets this far, so the code below can use it unchecked. If the
  // controller subsystem fails to start, keyboard, mouse and touch still work.
  if (!sdl_) {
    sdl_ = std::make_unique<Sdl>();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) sdl_->gamepadStarted = true;
  }
  Renderer* renderer = runtime_.FindService<Renderer>();
  Window* window = renderer ? renderer->GetWindow() : nullptr;
  // Window coordinates (y down, in screen points) to drawing-surface pixels (y up).
  auto toPixels = [&](float x, float y) {
    if (!window || !window->IsOpen() || !window->Handle()) return Vec2(x, y);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window->Handle(), &ww, &wh);
    // The surface may have more pixels than the window has points. With a window of 800 x 600 and
    // a surface of 1600 x 1200, (100, 50) becomes (200, 1100). A size of 0 falls back to a scale
    // of 1 rather than dividing by it.
    const float sx = ww > 0 ? static_cast<float>(window->Width()) / ww : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(window->Height()) / wh : 1.0f;
    return Vec2(x * sx, window->Height() - y * sy);
  };
  auto fingerToPixels = [&](float nx, float ny) {
    // SDL gives fingers as shares of the window from 0 to 1, y down: (0.25, 0.25) on a 1000 x 800
    // screen is (250, 600).
    const Vec2 size = runtime_.GetService<GuiSystem>().ScreenSize();
    return Vec2(nx * size.x, (1.0f - ny) * size.y);
  };
  auto buttonIndex = [](uint8_t b) {
    return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1;
  };

  SDL_Event e;
  // These events are applied at once rather than queued, so they count in this same frame.
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        runtime_.RequestQuit();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          Resized(e.window.data1, e.window.data2);
        else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
          runtime_.RequestQuit();
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
          Focus(false);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
          Focus(true);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        Focus(false);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        Focus(true);
        break;
      case SDL_APP_TERMINATING:
        runtime_.RequestQuit();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Repeats have to be dropped here: after Focus has emptied the held set, a repeat from a
        // key still pressed would pass for a new press.
        if (e.key.repeat == 0) {
          Event k{Event::Kind::Key};
          k.key = static_cast<KeyCode>(e.key.keysym.sym);
          k.down = e.type == SDL_KEYDOWN;
          Apply(k);
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (const KeyCode pad = GamepadKey(e.cbutton.button); pad != KeyCode::None) {
          Event k{Event::Kind::Key};
          k.key = pad;
          k.down = e.type == SDL_CONTROLLERBUTTONDOWN;
          Apply(k);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // SDL also makes mouse events out of touches. They are skipped, here and for motion and
        // wheel, because the finger cases handle the touch itself and it would count twice.
        if (e.button.which != SDL_TOUCH_MOUSEID)
          PointerEvent(e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                       toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                       buttonIndex(e.button.button));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          PointerEvent(PointerAction::Move,
                       toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), 0);
        break;
      case SDL_MOUSEWHEEL:
        if (e.wheel.which != SDL_TOUCH_MOUSEID) {
          // SDL reverses the signs when the system scrolls the other way round; this turns them
          // back, so the same wheel turn gives the same sign.
          const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
          const Vec2 lines(static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip);
          scroll_ += lines;
          events_.InjectScroll(pointer_, lines);
        }
        break;
      case SDL_FINGERDOWN:
        // One finger at a time acts as the pointer. Others are ignored until it lifts, and one
        // already resting on the screen does not take over then.
        if (touchFinger_ == kNoFinger) {
          touchFinger_ = e.tfinger.fingerId;
          PointerEvent(PointerAction::Down, fingerToPixels(e.tfinger.x, e.tfinger.y), 0);
        }
        break;
      case SDL_FINGERMOTION:
        if (e.tfinger.fingerId == touchFinger_)
          PointerEvent(PointerAction::Move, fingerToPixels(e.tfinger.x, e.tfinger.y), 0);
        break;
      case SDL_FINGERUP:
        if (e.tfinger.fingerId == touchFinger_) {
          touchFinger_ = kNoFinger;
          PointerEvent(PointerAction::Up, fingerToPixels(e.tfinger.x, e.tfinger.y), 0);
        }
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // In this event the device is given by its index, which is what opening needs; in the
        // removal event below it is an instance id.
        if (sdl_->gamepadStarted)
          if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) sdl_->pads.emplace_back(c);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        // Erasing a pad also closes it. If it was the front one, the next in the list supplies the
        // stick.
        std::erase_if(sdl_->pads, [&](const auto& p) {
          return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p.get())) == e.cdevice.which;
        });
        break;
      default:
        break;
    }
  }
  if (!stickInjected_) {
    // Starts from zero, so unplugging the last pad does not leave the stick leaning.
    Vec2 stick(0.0f);
    if (!sdl_->pads.empty()) {
      SDL_GameController* pad = sdl_->pads.front().get();
      // An axis runs from -32768 to 32767, so full left comes out just past -1; ApplyDeadZone cuts
      // it back.
      constexpr float kFull = 32767.0f;
      stick.x =
          ApplyDeadZone(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX) / kFull, kStickDeadZone);
      // Negated because SDL's stick y grows downwards, while up is positive in MoveAxes.
      stick.y =
          -ApplyDeadZone(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY) / kFull, kStickDeadZone);
      // The D-pad overrides the stick on its axis with a full value. If opposite directions are
      // both reported, the later line wins: left over right, down over up.
      if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) stick.x = 1;
      if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) stick.x = -1;
      if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP)) stick.y = 1;
      if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) stick.y = -1;
    }
    stick_ = stick;
  }
}

}  // namespace engine
