#include "util/closefl.h"

namespace util {

// The one place besides the existence test that runs with the error test off: a failure
// stays pending for the caller's next statement to report.
void CLOSEFL(host::TEXTFILE &captions, host::TEXTFILE &report) {
    host::unchecked::CLOSE(captions);
    if (host::is_open(report)) host::unchecked::FLUSH(report);
    host::unchecked::CLOSE(report);
}

} // namespace util
