// The one-key answer to a yes/no question.
#pragma once

namespace util {

/// Reads one key without echo; true when it is the default answer (letters compared
/// without case, Enter taking the default), false for any other key. No error.
bool QUICKYN(char dflt);

} // namespace util
