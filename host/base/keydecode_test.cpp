/*
 * Feeds hand-written byte strings to decode_key and compares the bytes used, the character and the
 * scan code it answers with. The tests go from whole sequences and plain bytes to input that stops
 * early or matches no key. decode_key keeps no state between calls, so each case stands alone and
 * the tests can run in any order.
 */
#include "host/base/keydecode.h"

#include "host/base/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// s must hold at least one byte, since decode_key reads the first without checking. The bytes are
// copied as unsigned, so that "\xe9" arrives as 233 even where char is signed.
host::KeyCode decode(const std::string &s, bool complete) {
    const std::vector<unsigned char> bytes(s.begin(), s.end());
    return host::decode_key(bytes, complete);
}

} // namespace

TEST(KeyDecode, WholeSequencesGiveTheirScanCodes) {
    namespace scan = host::scan;
    // Parameters after the first do not change the key: in "\x1b[15;2~" the 15 picks F5 and the 2
    // is dropped, while in "\x1b[1;5A" the final letter alone decides.
    const struct {
        const char *bytes;
        int scan;
    } cases[] = {
        {"\x1b[A", scan::up},      {"\x1b[B", scan::down},     {"\x1b[C", scan::right},
        {"\x1b[D", scan::left},    {"\x1bOA", scan::up},       {"\x1bOD", scan::left},
        {"\x1b[H", scan::home},    {"\x1b[F", scan::end},      {"\x1bOH", scan::home},
        {"\x1b[1~", scan::home},   {"\x1b[4~", scan::end},     {"\x1b[7~", scan::home},
        {"\x1b[8~", scan::end},    {"\x1b[5~", scan::page_up}, {"\x1b[6~", scan::page_down},
        {"\x1b[2~", scan::insert}, {"\x1b[3~", scan::del},     {"\x1bOP", scan::f1},
        {"\x1bOS", scan::f4},      {"\x1b[[A", scan::f1},      {"\x1b[[E", scan::f5},
        {"\x1b[11~", scan::f1},    {"\x1b[15~", scan::f5},     {"\x1b[17~", scan::f6},
        {"\x1b[21~", scan::f10},   {"\x1b[23~", scan::f11},    {"\x1b[24~", scan::f12},
        {"\x1b[1;5A", scan::up},   {"\x1b[15;2~", scan::f5},   {"\x1b[1;2P", scan::f1},
    };
    for (const auto &c : cases) {
        const std::string s(c.bytes);
        // With complete false, a whole sequence must still be recognised at its last byte rather
        // than ask for more.
        const host::KeyCode k = decode(s, false);
        // The failure text leaves out the leading Esc, so that printing it does not start an
        // escape sequence on the terminal.
        EXPECT_EQ(k.used, static_cast<int>(s.size())) << s.substr(1);
        EXPECT_EQ(k.ch, 0) << s.substr(1);
        EXPECT_EQ(k.scan, c.scan) << s.substr(1);
    }
}

TEST(KeyDecode, PlainBytesAreTheirOwnKeys) {
    EXPECT_EQ(decode("a", false).ch, 'a');
    EXPECT_EQ(decode("\r", false).ch, host::key::enter);
    EXPECT_EQ(decode("\x7f", false).ch, host::key::backspace); // as DOS knows it
    EXPECT_EQ(decode("\xe9", false).ch, 0xe9);
    // One call takes one key; the "b" stays for the next call.
    EXPECT_EQ(decode("ab", false).used, 1);
}

TEST(KeyDecode, EscWaitsForMoreUntilTheInputIsComplete) {
    EXPECT_EQ(decode("\x1b", false).used, 0);
    EXPECT_EQ(decode("\x1b[", false).used, 0);
    EXPECT_EQ(decode("\x1b[1", false).used, 0);
    EXPECT_EQ(decode("\x1bO", false).used, 0);
    const host::KeyCode esc = decode("\x1b", true);
    EXPECT_EQ(esc.used, 1);
    EXPECT_EQ(esc.ch, host::key::esc);
    // Esc followed by an ordinary key: Esc alone, the key comes next.
    const host::KeyCode escx = decode("\x1bx", false);
    EXPECT_EQ(escx.used, 1);
    EXPECT_EQ(escx.ch, host::key::esc);
}

TEST(KeyDecode, UnknownAndCutSequencesAreSwallowedWhole) {
    // 99 is in no table, yet all five bytes are used up, so none of them turns up later as typed
    // text.
    const host::KeyCode unknown = decode("\x1b[99~", false);
    EXPECT_EQ(unknown.used, 5);
    EXPECT_EQ(unknown.ch, host::no_key);
    // The "<" ends the search for a first parameter; the scan then runs on to the final "M", which
    // names no key.
    const host::KeyCode mouse = decode("\x1b[<0;1;2M", false);
    EXPECT_EQ(mouse.used, 9);
    EXPECT_EQ(mouse.ch, host::no_key);
    const host::KeyCode cut = decode("\x1b[12", true);
    EXPECT_EQ(cut.used, 4);
    EXPECT_EQ(cut.ch, host::no_key);
    // Only the three bytes before the Enter are used, so the Enter is decoded as a key by the next
    // call.
    const host::KeyCode broken = decode("\x1b[1\r", false); // Enter breaks the sequence
    EXPECT_EQ(broken.used, 3);
    EXPECT_EQ(broken.ch, host::no_key);
}
