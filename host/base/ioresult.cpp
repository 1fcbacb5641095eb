/*
 * Keeps the pending number and its cause text in step: the setters return early while a number is
 * pending, and IORESULT clears both, which lets the next failure be recorded.
 */
#include "host/base/ioresult.h"

#include "host/base/printable.h"

#include <cstring>

namespace host {

using detail::pending;

namespace {
std::string cause; // what the pending error concerns, "name: reason"; empty for none
} // namespace

void set_io_error(int code) {
    if (pending != 0) return;
    pending = code;
    cause.clear();
}

void set_io_error(int code, std::string_view name, std::string_view reason) {
    if (pending != 0) return;
    pending = code;
    // Only the name passes through printable; the reason is appended as given.
    cause.assign(printable(name)).append(": ").append(reason);
}

void set_system_error(int code, std::string_view name, int err) {
    set_io_error(code, name, std::strerror(err));
}

std::string error_line(std::string_view cause) {
    return "snapleaf: " + std::string(cause) + "\n";
}

std::string pending_cause() {
    return cause;
}

int IORESULT() {
    const int code = pending;
    pending = 0;
    cause.clear();
    return code;
}

} // namespace host
