#include "extra_protocol.h"

// The evaluation test needs the evaluation and the position reader, which
// are not part of the engine yet; until then the command reports nothing.
void ExtraProtocol::run_evaltest() {}
