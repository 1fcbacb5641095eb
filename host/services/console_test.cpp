#include "host/services/console.h"

#include "host/base/doscodes.h"
#include "host/base/ioresult.h"
#include "host/base/keys.h"
#include "host/statements/statements.h"
#include "tests/fakes.h"
#include "tests/screen.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <vector>

using testing_support::FakeConsole;

TEST(Console, LineInputEchoesEditsAndEndsAtEnter) {
    FakeConsole con("abx\x7f"
                    "c\rnext\r");
    host::STRING line;
    host::READLN(line);
    EXPECT_EQ(line, std::string_view("abc"));
    EXPECT_EQ(con.shown, "abx\b \bc\r\n");
    host::READLN(line);
    EXPECT_EQ(line, std::string_view("next"));
}

TEST(Console, LineInputTakes254CharactersAndRingsForMore) {
    FakeConsole con(std::string(256, 'x') + "\r");
    host::STRING line;
    host::READLN(line);
    EXPECT_EQ(line.LENGTH(), 254);
    EXPECT_EQ(con.shown, std::string(254, 'x') + "\a\a\r\n");
}

TEST(Console, LineInputIgnoresCursorKeysWhole) {
    FakeConsole con("a\x1b[Ab\x1bOP\x1b[15~c\r");
    host::STRING line;
    host::READLN(line);
    EXPECT_EQ(line, std::string_view("abc"));
}

TEST(Console, AtTheEndOfInputALineIsEmptyAndAKeyIsEnter) {
    FakeConsole con("");
    host::STRING line("old");
    host::READLN(line);
    EXPECT_EQ(line.LENGTH(), 0);
    EXPECT_EQ(host::READKEY(), host::key::enter);
    EXPECT_EQ(host::READKEY(), host::key::enter);
}

TEST(Console, ReadKeyGivesZeroThenTheScanCode) {
    FakeConsole con("\x1b[Dy\x1b", false);
    con.after_a_pause("z");
    EXPECT_EQ(host::READKEY(), 0);
    EXPECT_EQ(host::READKEY(), host::scan::left);
    EXPECT_EQ(host::READKEY(), 'y');
    EXPECT_EQ(host::READKEY(), host::key::esc); // a pause after Esc: a lone Esc
    EXPECT_EQ(host::READKEY(), 'z');
    EXPECT_EQ(con.shown, ""); // no echo
}

TEST(Console, CursorControlOnlyOnATerminal) {
    {
        FakeConsole con("", true);
        host::GOTOXY(1, 23);
        host::CLREOL();
        EXPECT_EQ(con.shown, "\x1b[23;1H\x1b[K");
    }
    FakeConsole plain("", false);
    host::GOTOXY(1, 23);
    host::CLREOL();
    EXPECT_EQ(plain.shown, "");
}

TEST(Console, OutputIsSilentWhileAnErrorIsPendingAndAFailedWriteLeavesOne) {
    FakeConsole con;
    host::set_io_error(host::dos::file_not_found);
    host::unchecked::WRITELN("hidden");
    EXPECT_EQ(host::IORESULT(), host::dos::file_not_found);
    host::WRITE("shown ", -7, ' ', 'c');
    EXPECT_EQ(con.shown, "shown -7 c");
    con.write_error = ENOSPC;
    host::unchecked::WRITELN("lost");
    EXPECT_EQ(host::IORESULT(), host::dos::write_fault);
}

// Enter sent as CR LF or CR NUL is one Enter: the byte after the CR, however late it comes,
// must not end the next line or answer the next question.
struct EnterCase {
    std::string typed;
    std::string later; // typed after a pause, "" for none
    std::vector<std::string> lines;
    std::vector<int> keys;
};

TEST(Console, EnterAsCrLfOrCrNulIsOneEnter) {
    using namespace std::string_literals;
    constexpr int enter = host::key::enter;
    const EnterCase cases[] = {
        {"ab\r\ncd\r", "", {"ab", "cd"}, {'a', 'b', enter, 'c', 'd', enter}},
        {"ab\r\0cd\r"s, "", {"ab", "cd"}, {'a', 'b', enter, 'c', 'd', enter}},
        {"ab\ncd\n", "", {"ab", "cd"}, {'a', 'b', enter, 'c', 'd', enter}}, // a lone LF is Enter
        {"ab\r", "\ncd\r", {"ab", "cd"}, {'a', 'b', enter, 'c', 'd', enter}},
        {"\r\r\n\n", "", {"", "", ""}, {enter, enter, enter}},
        {"\0\r\0\0"s, "", {"", ""}, {0, 0, enter, 0, 0}}, // only the NUL right after
        {"\r\x1b[A\r\n", "", {"", ""}, {enter, 0, host::scan::up, enter}},
    };
    for (const auto &c : cases) {
        {
            FakeConsole con(c.typed);
            con.after_a_pause(c.later);
            for (const std::string &want : c.lines) {
                host::STRING line;
                host::READLN(line);
                EXPECT_EQ(std::string(line), want) << c.typed;
            }
            EXPECT_EQ(host::READKEY(), host::key::enter)
                << c.typed; // the end of input alone is left
            EXPECT_EQ(con.typed, "") << c.typed;
        }
        FakeConsole con(c.typed);
        con.after_a_pause(c.later);
        for (const int want : c.keys)
            EXPECT_EQ(host::READKEY(), want) << c.typed;
        EXPECT_EQ(host::READKEY(), host::key::enter) << c.typed;
        EXPECT_EQ(con.typed, "") << c.typed;
    }
}

TEST(Console, ALineEndedByCrLfEchoesOneLineEnd) {
    FakeConsole con("root\r\n");
    host::READLN();
    EXPECT_EQ(con.shown, "root\r\n");
}

// Backspace removes the last character: all its bytes where typed text is UTF-8, else one
// byte; the echo moves back over the columns the character took.
TEST(Console, BackspaceRemovesAWholeCharacterInUtf8) {
    const struct {
        const char *typed;
        bool utf8;
        const char *line;
        const char *shown;
    } cases[] = {
        {"caf\xc3\xa9\x7f\r", true, "caf", "caf\xc3\xa9\b \b\r\n"},
        {"caf\xc3\xa9\x7f\r", false, "caf\xc3", "caf\xc3\xa9\b \b\r\n"},
        {"\xc3\xa9\xe2\x82\xac\x7f\x7f\r", true, "", "\xc3\xa9\xe2\x82\xac\b \b\b \b\r\n"},
        {"a\xe9\x7f\r", true, "a", "a\xe9\b \b\r\n"},             // an invalid byte alone
        {"a\xc0\xaf\x7f\r", true, "a\xc0", "a\xc0\xaf\b \b\r\n"}, // overlong: byte by byte
        {"ab\x7f\x7f\x7f\r", true, "", "ab\b \b\b \b\r\n"},
    };
    for (const auto &c : cases) {
        host::use_utf8(c.utf8);
        FakeConsole con(c.typed);
        host::STRING line;
        host::READLN(line);
        EXPECT_EQ(std::string(line), c.line) << c.typed;
        EXPECT_EQ(con.shown, c.shown) << c.typed;
    }
    host::use_utf8(false);
}

TEST(Console, BackspaceMovesBackOverBothColumnsOfAWideCharacter) {
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
    host::use_utf8(true);
    FakeConsole con("\xe6\x97\xa5\x7f\r"); // a CJK ideograph, two columns wide
    host::STRING line;
    host::READLN(line);
    host::use_utf8(false);
    std::setlocale(LC_CTYPE, before.c_str());
    EXPECT_EQ(line.LENGTH(), 0);
    EXPECT_EQ(con.shown, "\xe6\x97\xa5\b \b\b \b\r\n");
}

// The line keeps at most 254 bytes and never part of a character: one that does not fit is
// refused whole with one bell.
TEST(Console, ACharacterThatDoesNotFitIsRefusedWhole) {
    const std::string x252(252, 'x');
    const std::string x253(253, 'x');
    const struct {
        std::string typed;
        bool utf8;
        std::string line;
        std::string shown;
    } cases[] = {
        {x252 + "\xc3\xa9\r", true, x252 + "\xc3\xa9", x252 + "\xc3\xa9\r\n"},
        {x253 + "\xc3\xa9y\r", true, x253 + "y", x253 + "\ay\r\n"},
        {x253 + "\xe2\x82\xacz\r", true, x253 + "z", x253 + "\az\r\n"},
        {x253 + "\xc3\xa9y\r", false, x253 + "\xc3", x253 + "\xc3\a\a\r\n"},
        {x253 + "\xa9y\r", true, x253 + "\xa9", x253 + "\xa9\a\r\n"}, // a stray byte is one
    };
    for (const auto &c : cases) {
        host::use_utf8(c.utf8);
        FakeConsole con(c.typed);
        host::STRING line;
        host::READLN(line);
        EXPECT_EQ(std::string(line), c.line) << c.utf8 << c.typed.substr(250);
        EXPECT_EQ(con.shown, c.shown) << c.utf8 << c.typed.substr(250);
    }
    host::use_utf8(false);
}

// end_line() ends a line only where the cursor is not at a line start already.
TEST(Console, ALineIsEndedOnlyAwayFromItsStart) {
    const struct {
        const char *name;
        void (*show)();
        bool ends;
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
        FakeConsole con("r\r");
        c.show();
        const std::size_t before = con.shown.size();
        host::end_line();
        EXPECT_EQ(con.shown.substr(before), c.ends ? "\r\n" : "") << c.name;
    }
}

TEST(Console, Utf8CharactersTakeOneColumnEach) {
    host::use_utf8(true);
    FakeConsole con;
    host::WRITE("\xc3\xa9\b");
    host::end_line();
    host::use_utf8(false);
    EXPECT_EQ(con.shown, "\xc3\xa9\b");
}

// Output to a file or pipe is gathered and passed on in one write before input is read,
// before a tone or pause, and when flushed; a terminal shows every write at once.
TEST(Console, OutputForAFileIsGatheredUntilInputIsRead) {
    FakeConsole con("y");
    con.screen = false;
    host::WRITE("Overwrite ");
    host::WRITELN("(y/n)");
    EXPECT_EQ(con.shown, "");
    EXPECT_EQ(host::READKEY(), 'y');
    EXPECT_EQ(con.shown, "Overwrite (y/n)\r\n");
    EXPECT_EQ(con.writes, 1);

    host::WRITE("beep");
    host::SOUND(300);
    EXPECT_EQ(con.shown.substr(17), "beep");
    host::WRITE("wait");
    host::DELAY(10);
    EXPECT_EQ(con.shown.substr(21), "wait");
    host::WRITE(std::string(5000, 'z'));
    EXPECT_EQ(con.shown.size(), 5025u); // a large output does not wait for the next read
}

TEST(Console, OnATerminalEveryWriteShowsAtOnce) {
    FakeConsole con;
    host::WRITE("a");
    EXPECT_EQ(con.shown, "a");
    host::WRITE("b");
    EXPECT_EQ(con.writes, 2);
}

TEST(Console, AGatheredWriteThatFailsLeavesItsErrorAtTheFlush) {
    FakeConsole con("typed\r");
    con.screen = false;
    con.write_error = ENOSPC;
    host::WRITE("lost");
    EXPECT_EQ(host::IORESULT(), 0);
    host::flush_console();
    EXPECT_EQ(host::IORESULT(), host::dos::write_fault);
    host::WRITE("lost again");
    host::STRING line("old");
    host::unchecked::READLN(line); // the flush before the read fails: nothing is read
    EXPECT_EQ(host::IORESULT(), host::dos::write_fault);
    EXPECT_EQ(line.LENGTH(), 0);
    EXPECT_EQ(con.typed, "typed\r");
}

// The screen must show what the line holds after every Backspace: across a row the terminal
// wrapped, at its last column, and over stacked combining marks.
struct ScreenCase {
    const char *name;
    std::string typed;
    std::string line; // what the line holds
    int width = 80;
};

TEST(Console, BackspaceLeavesTheScreenShowingTheLine) {
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
    const std::string prompt = "Root for file name ="; // 20 columns
    std::string letters;
    for (int i = 0; i < 70; ++i)
        letters += static_cast<char>('a' + i % 26);
    const auto first = [&letters](std::size_t n) { return letters.substr(0, n); };
    const std::string bs = "\x7f";
    const std::string e_marks = "e\xcc\x81\xcc\xa3"; // e, acute above, dot below
    const ScreenCase cases[] = {
        {.name = "back over the wrap",
         .typed = first(62) + std::string(6, '\x7f'),
         .line = first(56)},
        {.name = "at the last column", .typed = first(60) + bs, .line = first(59)},
        {.name = "back to the last column and on",
         .typed = first(62) + bs + bs + bs + "xy",
         .line = first(59) + "xy"},
        {.name = "back over two rows",
         .typed = first(25) + std::string(17, '\x7f'),
         .line = first(8),
         .width = 30},
        {.name = "one of two marks", .typed = e_marks + bs, .line = "e\xcc\x81"},
        {.name = "both marks", .typed = e_marks + bs + bs, .line = "e"},
        {.name = "marks and letter", .typed = "a" + e_marks + bs + bs + bs, .line = "a"},
        {.name = "a mark at the last column",
         .typed = first(59) + e_marks + bs,
         .line = first(59) + "e\xcc\x81"},
        {.name = "a wide character wrapped early",
         .typed = first(59) + "\xe6\x97\xa5" + bs,
         .line = first(59)},
        {.name = "a wide character before the wrap",
         .typed = first(58) + "\xe6\x97\xa5" + "x" + bs + bs,
         .line = first(58)},
    };
    host::use_utf8(true);
    for (const ScreenCase &c : cases) {
        FakeConsole con(c.typed + "\r");
        con.width = c.width;
        host::WRITE(prompt);
        host::STRING line;
        host::READLN(line);
        EXPECT_EQ(std::string(line), c.line) << c.name;
        testing_support::Screen shown(c.width);
        shown.show(con.shown);
        testing_support::Screen plain(c.width);
        plain.show(prompt + c.line + "\r\n");
        EXPECT_EQ(shown.rows(), plain.rows()) << c.name;
    }
    host::use_utf8(false);
    std::setlocale(LC_CTYPE, before.c_str());
}

// Stopped and continued while it waits, a read shows its prompt again on a fresh line, the
// line input with what was typed, and the next keys add to it.
TEST(Console, AfterAStopTheReadShowsItsPromptAgain) {
    {
        FakeConsole con("tr");
        con.after_a_stop("ip\r");
        host::WRITELN("banner");
        host::WRITE("Root =");
        host::STRING line;
        host::READLN(line);
        EXPECT_EQ(std::string(line), "trip");
        EXPECT_EQ(con.shown, "banner\r\nRoot =tr\r\nRoot =trip\r\n");
    }
    FakeConsole con;
    con.after_a_stop("y");
    host::WRITE(host::bell, "Overwrite? ");
    EXPECT_EQ(host::READKEY(), 'y');
    EXPECT_EQ(con.shown, "\aOverwrite? \r\nOverwrite? ");
}

// A key reading holds the terminal once, however deep it is made; reads outside one leave
// the terminal alone.
TEST(Console, AKeyReadingHoldsTheTerminalOnceFromThePromptToTheAnswer) {
    FakeConsole con("y\r");
    host::WRITE("before ");
    {
        const host::KeyReading outer;
        host::WRITE("Overwrite? ");
        {
            const host::KeyReading inner;
            EXPECT_EQ(host::READKEY(), 'y');
        }
        EXPECT_TRUE(con.reading);
    }
    EXPECT_FALSE(con.reading);
    host::READLN();
    EXPECT_EQ(con.reads, std::vector<std::string>{"Overwrite? "});
}
