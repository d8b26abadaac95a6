#include "app/BotGun.h"

namespace gb::app {

void BotGun::update(BotContext&) {}

}  // namespace gb::app
