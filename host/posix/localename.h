// The locale that names the language a person reads, as the environment gives it.
#pragma once

#include <string>

namespace host {

/// The locale of messages: LC_ALL, else LC_MESSAGES, else LANG, the first of them set and
/// not empty, as written (fr_FR.UTF-8); empty when none is. No error.
std::string message_locale();

} // namespace host
