// ButtonBase: the tap rule with the click sound and the coming-soon event.
#include "game/ui/widgets/ButtonBase.h"

#include "game/flow/SoundManager.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"

void ButtonBase::Tap() {
  if (!AcceptsTap()) return;
  if (playSoundClick) SoundManager::Instance()->PlayButtonSound();
  if (isComingSoon)
    Vantrel::EventDispatcher::Instance().Dispatch(Vantrel::EventKey::ComingSoon{});
  else
    onClick.Invoke();
  invoked = true;
}
