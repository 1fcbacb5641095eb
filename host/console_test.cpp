#include "host/console.h"

#include "host/ioresult.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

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
    FAKECONSOLE con(std::string("\x1b[Dy\x1b\0z", 7), false);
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
    host::SETIOERROR(2);
    host::WRITELN("hidden");
    EXPECT_EQ(host::IORESULT(), 2);
    host::WRITE("shown ", -7, ' ', 'c');
    EXPECT_EQ(con.SHOWN, "shown -7 c");
    con.WRITEERROR = 101;
    host::WRITELN("lost");
    EXPECT_EQ(host::IORESULT(), 101);
}
