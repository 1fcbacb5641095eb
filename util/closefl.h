// Closing the caption file and the report at the end of a run.
#pragma once

#include "host/services/textfile.h"

namespace util {

/// Closes the caption file captions, then flushes and closes the report; a failure is not
/// reported here but stays pending, and the steps after it do nothing.
void CLOSEFL(host::TEXTFILE &captions, host::TEXTFILE &report);

} // namespace util
