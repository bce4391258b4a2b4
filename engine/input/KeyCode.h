// KeyCode: keyboard keys by the values SDL gives them, so game code names keys without SDL.
#pragma once

#include <cstdint>

namespace engine {

namespace detail {
constexpr int32_t ScancodeKey(int32_t scancode) { return scancode | (1 << 30); }
}  // namespace detail

enum class KeyCode : int32_t {
  None = 0,
  Backspace = '\b',
  Tab = '\t',
  Return = '\r',
  Escape = '\x1B',
  Space = ' ',
  Delete = '\x7F',
  Alpha0 = '0',
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A = 'a',
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  F1 = detail::ScancodeKey(58),
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  RightArrow = detail::ScancodeKey(79),
  LeftArrow = detail::ScancodeKey(80),
  DownArrow = detail::ScancodeKey(81),
  UpArrow = detail::ScancodeKey(82),
  LeftControl = detail::ScancodeKey(224),
  LeftShift = detail::ScancodeKey(225),
  LeftAlt = detail::ScancodeKey(226),
  RightControl = detail::ScancodeKey(228),
  RightShift = detail::ScancodeKey(229),
  RightAlt = detail::ScancodeKey(230),
  // A gamepad's buttons read as keys of their own (beyond every keyboard scancode), so screens and
  // tests treat a pad's press like a key's.
  GamepadA = detail::ScancodeKey(1024),
  GamepadB,
  GamepadX,
  GamepadY,
  GamepadStart,
  GamepadBack,
  GamepadLeftShoulder,
  GamepadRightShoulder,
  GamepadDpadUp,
  GamepadDpadDown,
  GamepadDpadLeft,
  GamepadDpadRight,
};

// Whether a key is one of a gamepad's buttons.
constexpr bool IsGamepadKey(KeyCode key) {
  return static_cast<int32_t>(key) >= static_cast<int32_t>(KeyCode::GamepadA) &&
         static_cast<int32_t>(key) <= static_cast<int32_t>(KeyCode::GamepadDpadRight);
}

// What a player can remap on the keyboard: the four move keys and the back key.
enum class KeyAction { MoveUp, MoveDown, MoveLeft, MoveRight, Back };
inline constexpr int kKeyActionCount = 5;

}  // namespace engine
