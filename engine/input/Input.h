// Input: the keyboard, the primary pointer (the mouse's first button or the first finger), the
// pointer's movement axes and a gamepad stick, read once at the start of each frame.
//
// With a window, SDL's events are polled there; headless runs never touch SDL video and take only
// what tests inject. Injected events queue up and are applied, in order, at the next frame start,
// so "went down this frame" reads the same for both. Pointer changes go on to the widgets'
// event system and to the tap detection of 3D objects behind them. A window close asks the runtime
// to quit; a resize is told to the renderer's window and to the resize listeners.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Signal.h"
#include "engine/input/KeyCode.h"

namespace engine {

class TapDetector;

class Input : public Service {
 public:
  using PointerAction = EventSystem::PointerAction;
  // "Mouse X" and "Mouse Y" read the pointer's movement this frame in pixels times this.
  static constexpr float kPointerAxisScale = 0.1f;
  static constexpr float kStickDeadZone = 0.2f;

  explicit Input(Runtime& runtime);
  ~Input() override;

  // --- Keys ---
  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  // By name ("a", "left", "space", "return", "f1"); an unknown name reads as not pressed.
  bool GetKey(std::string_view name) const;
  bool GetKeyDown(std::string_view name) const;
  static KeyCode KeyFromName(std::string_view name);
  // A short name to show for a key ("W", "Esc", "Left"); "?" for one without.
  static std::string KeyLabel(KeyCode key);
  // A keyboard key (not a gamepad button) that went down this frame, or None.
  KeyCode FirstKeyDown() const;

  // --- Remappable keys ---
  // The key of an action: W, S, A, D and Escape unless the player chose another. The arrow keys
  // always move and the gamepad's pad and B button always work as well; Escape stays the back
  // key beside a chosen one (a phone's back key arrives as Escape).
  KeyCode ActionKey(KeyAction action) const;
  static KeyCode DefaultActionKey(KeyAction action);
  // None restores the game's own key.
  void SetActionKey(KeyAction action, KeyCode key);
  bool GetAction(KeyAction action) const;
  bool GetActionDown(KeyAction action) const;

  // --- Pointer: button 0 is the primary one (left mouse button or touch), 1 right, 2 middle ---
  Vec2 PointerPosition() const { return pointer_; }
  bool GetPointerButton(int button) const;
  bool GetPointerButtonDown(int button) const;
  bool GetPointerButtonUp(int button) const;
  // Pixels the pointer moved this frame.
  Vec2 PointerDelta() const { return pointerDelta_; }
  // Wheel lines this frame.
  Vec2 ScrollDelta() const { return scroll_; }
  bool TouchHeld() const { return touchFinger_ != kNoFinger; }

  // "Mouse X", "Mouse Y": pointer movement this frame; "Horizontal", "Vertical": arrow keys or
  // WASD combined with the gamepad stick, in [-1, 1]; "Mouse ScrollWheel": wheel lines. 0 for
  // other names.
  float GetAxis(std::string_view name) const;
  // The keyboard and gamepad direction in [-1, 1] on each axis, at most length 1.
  Vec2 MoveAxes() const;
  Vec2 GamepadStick() const { return stick_; }

  // --- Injection (tests, replays): applied at the next frame start, in order ---
  void InjectKey(KeyCode key, bool down);
  void InjectPointer(PointerAction action, Vec2 position, int button = 0);
  void InjectScroll(Vec2 lines);
  void InjectGamepadStick(Vec2 stick);
  void InjectQuit();
  void InjectResize(int width, int height);
  // The window or the app gained (true) or lost (false) the player's attention.
  void InjectFocus(bool focused);

  // Told the drawing-surface size in pixels after the window changed size.
  Signal<int, int>& OnResize() { return onResize_; }

  TapDetector& Taps() { return *taps_; }

 private:
  static constexpr int64_t kNoFinger = -1;
  struct Event {
    enum class Kind { Key, Pointer, Scroll, Stick, Quit, Resize, Focus } kind;
    KeyCode key = KeyCode::None;
    bool down = false;
    PointerAction action = PointerAction::Move;
    Vec2 position{0.0f};
    int button = 0;
    int width = 0, height = 0;
  };
  void FrameStart();
  void Apply(const Event& e);
  void PointerEvent(PointerAction action, Vec2 position, int button);
  void Resized(int width, int height);
  void Focus(bool focused);
  void PollSdl();
  void OpenGamepads();

  Runtime& runtime_;
  EventSystem& events_;
  std::unique_ptr<TapDetector> taps_;
  int handler_ = 0;
  std::deque<Event> queue_;

  std::unordered_set<int32_t> held_, down_, up_;
  std::array<bool, 3> buttons_{}, buttonsDown_{}, buttonsUp_{};
  Vec2 pointer_{0.0f};
  Vec2 pointerDelta_{0.0f};
  Vec2 scroll_{0.0f};
  Vec2 stick_{0.0f};
  std::array<KeyCode, kKeyActionCount> actionKeys_{};
  bool stickInjected_ = false;
  int64_t touchFinger_ = kNoFinger;
  Signal<int, int> onResize_;

  struct Sdl;
  std::unique_ptr<Sdl> sdl_;
};

}  // namespace engine
