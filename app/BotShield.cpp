#include "app/BotShield.h"

namespace gb::app {

void BotShield::update(BotContext&) {}

}  // namespace gb::app
