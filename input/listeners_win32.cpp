// Listener threads (placeholder until the listener threads land).
#include "input/listeners.h"

void rawInputListenerSetup() {}
