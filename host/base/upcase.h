// Upper-casing a character: the letters a to z, and nothing else.
#pragma once

namespace host {

/// The upper-case form of c: a to z become A to Z, every other code stays. No error.
constexpr unsigned char UPCASE(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
}

} // namespace host
