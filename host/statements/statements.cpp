/*
 * Runs the raw form of a statement from host::unchecked, then the error test with the caller's
 * site, so that a report names the line of the program that made the call. The opens look for a
 * refused name before that test. A failure therefore does not return to the caller, except that
 * create_new answers false for a name already taken.
 */
#include "host/statements/statements.h"

#include "host/base/doscodes.h"
#include "host/base/halt.h"
#include "host/base/printable.h"
#include "host/posix/linkrule.h"

namespace host {

namespace {

// What another user planted is never used: the run stops before anything is read from or
// written to what it names.
[[noreturn]] void stop_at_refusal(std::string_view name, Refusal why, Site at) {
    // Comes first because a complaint goes to standard error with status 2 and must leave the
    // console alone.
    if (failure_report() == FailureReport::complaint) complain_of_refusal(name, why);
    end_line(at);
    // The site is handed on explicitly; the default argument would name this line instead of the
    // caller's statement.
    WRITELN(FirstPiece(bell, at), "ERROR -- ", printable(name), " ", refusal_words(why).said,
            " -- not used");
    HALT(0);
}

} // namespace

void refuse_by_rules(const std::string &name, bool for_writing, Site at) {
    if (const Refusal why = rule_refusal(name, for_writing); why != Refusal::none)
        stop_at_refusal(name, why, at);
}

void WRITELN(Site at) {
    unchecked::console_write(crlf);
    IOCHECK(at);
}

void end_line(Site at) {
    unchecked::end_line();
    IOCHECK(at);
}

void READLN(STRING &line, Site at) {
    unchecked::READLN(line);
    IOCHECK(at);
}

void READLN(Site at) {
    unchecked::READLN();
    IOCHECK(at);
}

void GOTOXY(int x, int y, Site at) {
    unchecked::GOTOXY(x, y);
    IOCHECK(at);
}

void CLREOL(Site at) {
    unchecked::CLREOL();
    IOCHECK(at);
}

void RESET(TEXTFILE &f, Site at) {
    unchecked::RESET(f);
    // Looked at before the error test, so that a refused name ends the run with its own message
    // rather than a numbered report.
    if (refusal(f) != Refusal::none) stop_at_refusal(name_of(f), refusal(f), at);
    IOCHECK(at);
}

void REWRITE(TEXTFILE &f, Site at) {
    unchecked::REWRITE(f);
    if (refusal(f) != Refusal::none) stop_at_refusal(name_of(f), refusal(f), at);
    IOCHECK(at);
}

bool create_new(TEXTFILE &f, Site at) {
    unchecked::create_new(f);
    if (refusal(f) != Refusal::none) stop_at_refusal(name_of(f), refusal(f), at);
    if (pending_io() == dos::file_exists) {
        // Reading the error clears it; left pending, it would end the run at the next error test,
        // although a taken name is an ordinary answer here.
        IORESULT();
        return false;
    }
    // Any other failure ends the run here, so true means that f is open for writing.
    IOCHECK(at);
    return true;
}

void READLN(TEXTFILE &f, STRING &line, Site at) {
    unchecked::READLN(f, line);
    IOCHECK(at);
}

void READLN(TEXTFILE &f, STRING &line, std::string &whole, Site at) {
    unchecked::READLN(f, line, whole);
    IOCHECK(at);
}

bool ISEOF(TEXTFILE &f, Site at) {
    // Kept until the test has passed: the raw form also says true after a read error, which must
    // not pass for the end of the file.
    const bool at_end = unchecked::ISEOF(f);
    IOCHECK(at);
    return at_end;
}

void FLUSH(TEXTFILE &f, Site at) {
    unchecked::FLUSH(f);
    IOCHECK(at);
}

void CLOSE(TEXTFILE &f, Site at) {
    unchecked::CLOSE(f);
    IOCHECK(at);
}

void ERASE(TEXTFILE &f, Site at) {
    unchecked::ERASE(f);
    IOCHECK(at);
}

} // namespace host
