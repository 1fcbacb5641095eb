#include "host/base/printable.h"

#include <gtest/gtest.h>

#include <string>

// Each character that a terminal obeys becomes one "?"; whatever it shows stays, byte for
// byte, in UTF-8 or in an 8-bit character set.
TEST(Printable, MasksWhatATerminalObeysAndKeepsWhatItShows) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"IMG_0001.JPG", "IMG_0001.JPG"},
        // DEL among printable ASCII, where nothing else sends the name down the slow path.
        {"IMG\x7f_0001.JPG", "IMG?_0001.JPG"},
        {std::string("a\0b\tc\nd\x1b[2Je\x7f", 13), "a?b?c?d?[2Je?"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\xb7.jpg",
         "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\xb7.jpg"},
        // C1 controls: CSI as UTF-8 and as the raw byte that 8-bit terminals obey.
        {"a\xc2\x9b"
         "2Jb",
         "a?2Jb"},
        {"a\x9b"
         "2Jb",
         "a?2Jb"},
        {"\xc2\x80\xc2\x9f\xc2\xa0", "??\xc2\xa0"}, // U+00A0, no control, stays
        {"\x80\x9f\xa0\xff", "??\xa0\xff"},         // Latin-1 letters stay
        // The marks that turn text around.
        {"evil\xe2\x80\xaegpj.exe", "evil?gpj.exe"},
        {"\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad", "????"},
        {"\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9", "????"},
        {"\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa",
         "\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa"},
        // A cut or overlong sequence is bytes, each judged alone.
        {"\xe2\x80", "\xe2?"},
        {"\xc0\x9b", "\xc0?"},
        {"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(host::printable(c.in), c.out) << c.in;
        EXPECT_EQ(host::holds_unprintable(c.in), c.in != c.out) << c.in;
    }
}
