// FocusNavigator: the screens without a pointer: the keyboard's or a gamepad's keys move a focus
// between the buttons a tap could reach now, draw a ring round the focused one, and press it.
//
// Keys: Tab and Shift+Tab, or a gamepad's shoulder buttons, go to the next or previous button in
// reading order (top to bottom, left to right); the move keys (arrows, the chosen letter keys, the
// gamepad's pad) go to the nearest button that way, unless a floating stick is live (a level is
// being played: the move keys steer the cat, and the focus moves with Tab or the shoulders);
// Return, Space or the gamepad's A button press the focused button, as a tap at its centre would.
// The first such key only shows the focus. A press of the pointer hides the ring until the next key.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {

class Input;
class SceneObject;

class FocusNavigator : public Service {
 public:
  static constexpr const char* kRingName = "FocusRing";
  // The ring's bars, in canvas units, outside the button's edge.
  static constexpr float kRingWidth = 10.0f;
  // The pointer id of the navigator's own taps (the mouse or first finger is 0).
  static constexpr int kNavigatorPointer = 9;

  explicit FocusNavigator(Runtime& runtime);
  ~FocusNavigator() override;

  // The focused button's object (nullptr when none), and whether its ring is drawn.
  SceneObject* Focused() const { return focused_.Get(); }
  bool RingShown() const;
  // Focuses an object (nullptr clears the focus) and shows the ring.
  void Focus(SceneObject* object);

  // The buttons a tap reaches now, in reading order: every shown object with a click handler whose
  // centre, when tapped, reaches it first.
  std::vector<SceneObject*> Reachable() const;

  // Moves the focus: +1 next, -1 previous in reading order; or toward a direction on the screen.
  void Step(int by);
  void Move(Vec2 direction);
  // Presses the focused button (a tap at its centre).
  void Press();

 private:
  void FrameStart();
  void ShowRing(SceneObject* object);
  void HideRing();
  bool Reaches(SceneObject& object) const;
  bool StickLive() const;

  Runtime& runtime_;
  Input& input_;
  int handler_ = 0;
  Ref<SceneObject> focused_;
  Ref<SceneObject> ring_;
  bool pressing_ = false;  // our own tap is not the player's pointer
};

}  // namespace engine
