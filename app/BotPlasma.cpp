#include "app/BotPlasma.h"

namespace gb::app {

void BotPlasma::update(BotContext&) {}

}  // namespace gb::app
