// ConditionLevel: the kind of a level (single, rescue, bonus), shared by the level flow, its scenes and
// events.
#pragma once

#include <cstdint>

enum class ConditionLevel : int32_t { Single = 0, Rescue = 1, Bonus = 2 };
