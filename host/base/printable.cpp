#include "host/base/printable.h"

namespace host {

std::string printable(std::string_view text) {
    std::string out(text);
    for (char &c : out) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || b == 127) c = '?';
    }
    return out;
}

} // namespace host
