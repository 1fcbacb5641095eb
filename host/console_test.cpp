#include "host/console.h"

#include "host/ioresult.h"
#include "host/statements.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

#include <clocale>
#include <vector>

using testing_support::FAKECONSOLE;

TEST(Console, LineInputEchoesEditsAndEndsAtEnter) {
    FAKECONSOLE con("abx\x7f"
                    "c\rnext\r");
    host::STRING line;
    host::READLN(line);
    EXPECT_EQ(line, std::string_view("abc"));
    EXPECT_EQ(con.SHOWN, "abx\b \bc\r\n");
    host::READLN(line);
    EXPECT_EQ(line, std::string_view("next"));
}

TEST(Console, LineInputTakes254CharactersAndRingsForMore) {
    FAKECONSOLE con(std::string(256, 'x') + "\r");
    host::STRING line;
    host::READLN(line);
    EXPECT_EQ(line.LENGTH(), 254);
    EXPECT_EQ(con.SHOWN, std::string(254, 'x') + "\a\a\r\n");
}

TEST(Console, LineInputIgnoresCursorKeysWhole) {
    FAKECONSOLE con("a\x1b[Ab\x1bOP\x1b[15~c\r");
    host::STRING line;
    host::READLN(line);
    EXPECT_EQ(line, std::string_view("abc"));
}

TEST(Console, AtTheEndOfInputALineIsEmptyAndAKeyIsEnter) {
    FAKECONSOLE con("");
    host::STRING line("old");
    host::READLN(line);
    EXPECT_EQ(line.LENGTH(), 0);
    EXPECT_EQ(host::READKEY(), 13);
    EXPECT_EQ(host::READKEY(), 13);
}

TEST(Console, ReadKeyGivesZeroThenTheScanCode) {
    FAKECONSOLE con("\x1b[Dy\x1b", false);
    con.after_a_pause("z");
    EXPECT_EQ(host::READKEY(), 0);
    EXPECT_EQ(host::READKEY(), 75);
    EXPECT_EQ(host::READKEY(), 'y');
    EXPECT_EQ(host::READKEY(), 27); // a pause after Esc: a lone Esc
    EXPECT_EQ(host::READKEY(), 'z');
    EXPECT_EQ(con.SHOWN, ""); // no echo
}

TEST(Console, CursorControlOnlyOnATerminal) {
    {
        FAKECONSOLE con("", true);
        host::GOTOXY(1, 23);
        host::CLREOL();
        EXPECT_EQ(con.SHOWN, "\x1b[23;1H\x1b[K");
    }
    FAKECONSOLE plain("", false);
    host::GOTOXY(1, 23);
    host::CLREOL();
    EXPECT_EQ(plain.SHOWN, "");
}

TEST(Console, OutputIsSilentWhileAnErrorIsPendingAndAFailedWriteLeavesOne) {
    FAKECONSOLE con;
    host::set_io_error(2);
    host::unchecked::WRITELN("hidden");
    EXPECT_EQ(host::IORESULT(), 2);
    host::WRITE("shown ", -7, ' ', 'c');
    EXPECT_EQ(con.SHOWN, "shown -7 c");
    con.WRITEERROR = 101;
    host::unchecked::WRITELN("lost");
    EXPECT_EQ(host::IORESULT(), 101);
}

// Enter sent as CR LF or CR NUL is one Enter: the byte after the CR, however late it comes,
// must not end the next line or answer the next question.
struct ENTERCASE {
    std::string TYPED;
    std::string LATER; // typed after a pause, "" for none
    std::vector<std::string> LINES;
    std::vector<int> KEYS;
};

TEST(Console, EnterAsCrLfOrCrNulIsOneEnter) {
    using namespace std::string_literals;
    const ENTERCASE cases[] = {
        {"ab\r\ncd\r", "", {"ab", "cd"}, {'a', 'b', 13, 'c', 'd', 13}},
        {"ab\r\0cd\r"s, "", {"ab", "cd"}, {'a', 'b', 13, 'c', 'd', 13}},
        {"ab\ncd\n", "", {"ab", "cd"}, {'a', 'b', 13, 'c', 'd', 13}}, // a lone LF is Enter
        {"ab\r", "\ncd\r", {"ab", "cd"}, {'a', 'b', 13, 'c', 'd', 13}},
        {"\r\r\n\n", "", {"", "", ""}, {13, 13, 13}},
        {"\0\r\0\0"s, "", {"", ""}, {0, 0, 13, 0, 0}}, // only the NUL right after
        {"\r\x1b[A\r\n", "", {"", ""}, {13, 0, 72, 13}},
    };
    for (const auto &c : cases) {
        {
            FAKECONSOLE con(c.TYPED);
            con.after_a_pause(c.LATER);
            for (const std::string &want : c.LINES) {
                host::STRING line;
                host::READLN(line);
                EXPECT_EQ(std::string(line), want) << c.TYPED;
            }
            EXPECT_EQ(host::READKEY(), 13) << c.TYPED; // nothing but the end of input is left
            EXPECT_EQ(con.TYPED, "") << c.TYPED;
        }
        FAKECONSOLE con(c.TYPED);
        con.after_a_pause(c.LATER);
        for (const int want : c.KEYS)
            EXPECT_EQ(host::READKEY(), want) << c.TYPED;
        EXPECT_EQ(host::READKEY(), 13) << c.TYPED;
        EXPECT_EQ(con.TYPED, "") << c.TYPED;
    }
}

TEST(Console, ALineEndedByCrLfEchoesOneLineEnd) {
    FAKECONSOLE con("root\r\n");
    host::READLN();
    EXPECT_EQ(con.SHOWN, "root\r\n");
}

// Backspace removes the last character: all its bytes where typed text is UTF-8, else one
// byte; the echo moves back over the columns the character took.
TEST(Console, BackspaceRemovesAWholeCharacterInUtf8) {
    const struct {
        const char *TYPED;
        bool UTF8;
        const char *LINE;
        const char *SHOWN;
    } cases[] = {
        {"caf\xc3\xa9\x7f\r", true, "caf", "caf\xc3\xa9\b \b\r\n"},
        {"caf\xc3\xa9\x7f\r", false, "caf\xc3", "caf\xc3\xa9\b \b\r\n"},
        {"\xc3\xa9\xe2\x82\xac\x7f\x7f\r", true, "", "\xc3\xa9\xe2\x82\xac\b \b\b \b\r\n"},
        {"a\xe9\x7f\r", true, "a", "a\xe9\b \b\r\n"},             // an invalid byte alone
        {"a\xc0\xaf\x7f\r", true, "a\xc0", "a\xc0\xaf\b \b\r\n"}, // overlong: byte by byte
        {"ab\x7f\x7f\x7f\r", true, "", "ab\b \b\b \b\r\n"},
    };
    for (const auto &c : cases) {
        host::use_utf8(c.UTF8);
        FAKECONSOLE con(c.TYPED);
        host::STRING line;
        host::READLN(line);
        EXPECT_EQ(std::string(line), c.LINE) << c.TYPED;
        EXPECT_EQ(con.SHOWN, c.SHOWN) << c.TYPED;
    }
    host::use_utf8(false);
}

TEST(Console, BackspaceMovesBackOverBothColumnsOfAWideCharacter) {
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
    host::use_utf8(true);
    FAKECONSOLE con("\xe6\x97\xa5\x7f\r"); // a CJK ideograph, two columns wide
    host::STRING line;
    host::READLN(line);
    host::use_utf8(false);
    std::setlocale(LC_CTYPE, before.c_str());
    EXPECT_EQ(line.LENGTH(), 0);
    EXPECT_EQ(con.SHOWN, "\xe6\x97\xa5\b \b\b \b\r\n");
}

// The line keeps at most 254 bytes and never part of a character: one that does not fit is
// refused whole with one bell.
TEST(Console, ACharacterThatDoesNotFitIsRefusedWhole) {
    const std::string x252(252, 'x');
    const std::string x253(253, 'x');
    const struct {
        std::string TYPED;
        bool UTF8;
        std::string LINE;
        std::string SHOWN;
    } cases[] = {
        {x252 + "\xc3\xa9\r", true, x252 + "\xc3\xa9", x252 + "\xc3\xa9\r\n"},
        {x253 + "\xc3\xa9y\r", true, x253 + "y", x253 + "\ay\r\n"},
        {x253 + "\xe2\x82\xacz\r", true, x253 + "z", x253 + "\az\r\n"},
        {x253 + "\xc3\xa9y\r", false, x253 + "\xc3", x253 + "\xc3\a\a\r\n"},
        {x253 + "\xa9y\r", true, x253 + "\xa9", x253 + "\xa9\a\r\n"}, // a stray byte is one
    };
    for (const auto &c : cases) {
        host::use_utf8(c.UTF8);
        FAKECONSOLE con(c.TYPED);
        host::STRING line;
        host::READLN(line);
        EXPECT_EQ(std::string(line), c.LINE) << c.UTF8 << c.TYPED.substr(250);
        EXPECT_EQ(con.SHOWN, c.SHOWN) << c.UTF8 << c.TYPED.substr(250);
    }
    host::use_utf8(false);
}

// end_line() ends a line only where the cursor is not at a line start already.
TEST(Console, ALineIsEndedOnlyAwayFromItsStart) {
    const struct {
        const char *NAME;
        void (*SHOW)();
        bool ENDS;
    } cases[] = {
        {"nothing", [] {}, false},
        {"text", [] { host::WRITE("trip.htm "); }, true},
        {"a whole line", [] { host::WRITELN("done"); }, false},
        {"the bell alone", [] { host::WRITE(host::bell); }, false},
        {"text and the bell", [] { host::WRITE("x", host::bell); }, true},
        {"text rubbed out", [] { host::WRITE("ab\b \b\b \b"); }, false},
        {"a tab", [] { host::WRITE("\t"); }, true},
        {"cursor to column 1", [] { host::GOTOXY(1, 23), host::CLREOL(); }, false},
        {"cursor to column 3", [] { host::GOTOXY(3, 23); }, true},
        {"an answered prompt", [] { host::WRITE("Root ="), host::READLN(); }, false},
    };
    for (const auto &c : cases) {
        FAKECONSOLE con("r\r");
        c.SHOW();
        const std::size_t before = con.SHOWN.size();
        host::end_line();
        EXPECT_EQ(con.SHOWN.substr(before), c.ENDS ? "\r\n" : "") << c.NAME;
    }
}

TEST(Console, Utf8CharactersTakeOneColumnEach) {
    host::use_utf8(true);
    FAKECONSOLE con;
    host::WRITE("\xc3\xa9\b");
    host::end_line();
    host::use_utf8(false);
    EXPECT_EQ(con.SHOWN, "\xc3\xa9\b");
}

// Output to a file or pipe is gathered and passed on in one write before input is read,
// before a tone or pause, and when flushed; a terminal shows every write at once.
TEST(Console, OutputForAFileIsGatheredUntilInputIsRead) {
    FAKECONSOLE con("y");
    con.screen = false;
    host::WRITE("Overwrite ");
    host::WRITELN("(y/n)");
    EXPECT_EQ(con.SHOWN, "");
    EXPECT_EQ(host::READKEY(), 'y');
    EXPECT_EQ(con.SHOWN, "Overwrite (y/n)\r\n");
    EXPECT_EQ(con.writes, 1);

    host::WRITE("beep");
    host::SOUND(300);
    EXPECT_EQ(con.SHOWN.substr(17), "beep");
    host::WRITE("wait");
    host::DELAY(10);
    EXPECT_EQ(con.SHOWN.substr(21), "wait");
    host::WRITE(std::string(5000, 'z'));
    EXPECT_EQ(con.SHOWN.size(), 5025u); // a large output does not wait for the next read
}

TEST(Console, OnATerminalEveryWriteShowsAtOnce) {
    FAKECONSOLE con;
    host::WRITE("a");
    EXPECT_EQ(con.SHOWN, "a");
    host::WRITE("b");
    EXPECT_EQ(con.writes, 2);
}

TEST(Console, AGatheredWriteThatFailsLeavesItsErrorAtTheFlush) {
    FAKECONSOLE con("typed\r");
    con.screen = false;
    con.WRITEERROR = 101;
    host::WRITE("lost");
    EXPECT_EQ(host::IORESULT(), 0);
    host::flush_console();
    EXPECT_EQ(host::IORESULT(), 101);
    host::WRITE("lost again");
    host::STRING line("old");
    host::unchecked::READLN(line); // the flush before the read fails: nothing is read
    EXPECT_EQ(host::IORESULT(), 101);
    EXPECT_EQ(line.LENGTH(), 0);
    EXPECT_EQ(con.TYPED, "typed\r");
}
