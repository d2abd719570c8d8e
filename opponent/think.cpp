#include "think.h"

namespace tv {

void tmrThink_Timer(Game&, Frontend&) {}

} // namespace tv
