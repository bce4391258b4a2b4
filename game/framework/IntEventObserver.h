// IntEventObserver: the integer-keyed channel, whose listeners take any value.
#pragma once

#include <any>
#include <string_view>

#include "game/framework/EventObserver.h"

namespace Vantrel::Observer {

class IntEventObserver : public EventObserver<int, std::any> {
 public:
  void SetLogPrefix(std::string_view text) { SetLogPrefixCopy(text); }
};

}  // namespace Vantrel::Observer
