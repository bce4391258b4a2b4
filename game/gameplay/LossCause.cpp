// LossCause: the cause of the running level's loss and the result screen's line for it.
#include "game/gameplay/LossCause.h"

namespace LossCauses {

namespace {
// Remembers why the running level was lost and turns a cause into the result screen's words. The
// cause is a single value shared by the whole program: Note fills it, Last reads it, and Clear has
// to run between levels, or the next loss would still report the old cause.
LossCause last = LossCause::None;
}

void Note(LossCause cause) {
  // If Shot is noted and Caught follows, Shot stays.
  if (last == LossCause::None) last = cause;
}

LossCause Last() { return last; }

void Clear() { last = LossCause::None; }

std::string_view LoseTitle(LossCause cause) {
  switch (cause) {
    case LossCause::Shocked:
      return "Zapped!";
    case LossCause::Shot:
      return "Hit!";
    case LossCause::PetShocked:
      return "Pet zapped!";
    case LossCause::Caught:
    case LossCause::None:
      break;
  }
  // Caught and None both end here, so a loss with no noted cause still gets a title.
  return "Caught!";
}

std::string_view LoseText(LossCause cause) {
  switch (cause) {
    case LossCause::Shocked:
      return "Zapped by a live floor! Press its button to switch it off. Try again, or watch a video to "
             "skip this level.";
    case LossCause::Shot:
      return "A turret's shot hit you. Time your run between its shots. Try again, or watch a video to "
             "skip this level.";
    case LossCause::PetShocked:
      return "A pet stepped on a live floor. Lead your pets around it. Try again, or watch a video to "
             "skip this level.";
    case LossCause::Caught:
    case LossCause::None:
      break;
  }
  return "The police spotted you. Try again, or watch a video to skip this level.";
}

}  // namespace LossCauses
