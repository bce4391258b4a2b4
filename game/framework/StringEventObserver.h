// StringEventObserver: a channel keyed by text, whose listeners take any value.
#pragma once

#include <any>
#include <string>
#include <string_view>

#include "game/framework/EventObserver.h"

namespace Vantrel::Observer {

class StringEventObserver : public EventObserver<std::string, std::any> {
 public:
  void SetLogPrefix(std::string_view text) { SetLogPrefixCopy(text); }
};

}  // namespace Vantrel::Observer
