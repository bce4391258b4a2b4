// LossCause: what ended the running level as lost, so the result screen can say it.
#pragma once

#include <string_view>

// The end-of-level events carry no cause (a catch and a shock both end in a plain loss), so the
// piece that ends the level notes its cause here just before it raises the end. The first cause of
// a level wins, as the first end does; the level flow clears it when it loads the next level.
enum class LossCause { None, Caught, Shocked, Shot, PetShocked };

namespace LossCauses {

void Note(LossCause cause);
LossCause Last();
void Clear();

// The result screen's title and line for a loss of this cause.
std::string_view LoseTitle(LossCause cause);
std::string_view LoseText(LossCause cause);

}  // namespace LossCauses
