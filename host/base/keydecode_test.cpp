#include "host/base/keydecode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

host::KeyCode decode(const std::string &s, bool complete) {
    const std::vector<unsigned char> bytes(s.begin(), s.end());
    return host::decode_key(bytes, complete);
}

} // namespace

TEST(KeyDecode, WholeSequencesGiveTheirScanCodes) {
    const struct {
        const char *bytes;
        int scan;
    } cases[] = {
        {"\x1b[A", 72},     {"\x1b[B", 80},    {"\x1b[C", 77},    {"\x1b[D", 75},
        {"\x1bOA", 72},     {"\x1bOD", 75},    {"\x1b[H", 71},    {"\x1b[F", 79},
        {"\x1bOH", 71},     {"\x1b[1~", 71},   {"\x1b[4~", 79},   {"\x1b[7~", 71},
        {"\x1b[8~", 79},    {"\x1b[5~", 73},   {"\x1b[6~", 81},   {"\x1b[2~", 82},
        {"\x1b[3~", 83},    {"\x1bOP", 59},    {"\x1bOS", 62},    {"\x1b[[A", 59},
        {"\x1b[[E", 63},    {"\x1b[11~", 59},  {"\x1b[15~", 63},  {"\x1b[17~", 64},
        {"\x1b[21~", 68},   {"\x1b[23~", 133}, {"\x1b[24~", 134}, {"\x1b[1;5A", 72},
        {"\x1b[15;2~", 63}, {"\x1b[1;2P", 59},
    };
    for (const auto &c : cases) {
        const std::string s(c.bytes);
        const host::KeyCode k = decode(s, false);
        EXPECT_EQ(k.used, static_cast<int>(s.size())) << s.substr(1);
        EXPECT_EQ(k.ch, 0) << s.substr(1);
        EXPECT_EQ(k.scan, c.scan) << s.substr(1);
    }
}

TEST(KeyDecode, PlainBytesAreTheirOwnKeys) {
    EXPECT_EQ(decode("a", false).ch, 'a');
    EXPECT_EQ(decode("\r", false).ch, 13);
    EXPECT_EQ(decode("\x7f", false).ch, 8); // Backspace as DOS knows it
    EXPECT_EQ(decode("\xe9", false).ch, 0xe9);
    EXPECT_EQ(decode("ab", false).used, 1);
}

TEST(KeyDecode, EscWaitsForMoreUntilTheInputIsComplete) {
    EXPECT_EQ(decode("\x1b", false).used, 0);
    EXPECT_EQ(decode("\x1b[", false).used, 0);
    EXPECT_EQ(decode("\x1b[1", false).used, 0);
    EXPECT_EQ(decode("\x1bO", false).used, 0);
    const host::KeyCode esc = decode("\x1b", true);
    EXPECT_EQ(esc.used, 1);
    EXPECT_EQ(esc.ch, 27);
    // Esc followed by an ordinary key: Esc alone, the key comes next.
    const host::KeyCode escx = decode("\x1bx", false);
    EXPECT_EQ(escx.used, 1);
    EXPECT_EQ(escx.ch, 27);
}

TEST(KeyDecode, UnknownAndCutSequencesAreSwallowedWhole) {
    const host::KeyCode unknown = decode("\x1b[99~", false);
    EXPECT_EQ(unknown.used, 5);
    EXPECT_EQ(unknown.ch, host::no_key);
    const host::KeyCode mouse = decode("\x1b[<0;1;2M", false);
    EXPECT_EQ(mouse.used, 9);
    EXPECT_EQ(mouse.ch, host::no_key);
    const host::KeyCode cut = decode("\x1b[12", true);
    EXPECT_EQ(cut.used, 4);
    EXPECT_EQ(cut.ch, host::no_key);
    const host::KeyCode broken = decode("\x1b[1\r", false); // Enter breaks the sequence
    EXPECT_EQ(broken.used, 3);
    EXPECT_EQ(broken.ch, host::no_key);
}
