/*
 * Reads one password from a stream, trims it, checks it and writes its digest as a single line; a
 * second entry point prints the usage text. In the digest run, prompts and errors go to `err` and
 * every failure returns 1 before `out` is touched, so a caller can capture `out` and find either
 * the digest or nothing.
 */
#include "passworddigesttool.h"

#include "password.h"
#include "terminal.h"

#include <QString>

#include <istream>
#include <optional>
#include <ostream>
#include <string>

namespace {

enum class LineRead { Line, TooLong };

// One line of `in` without its end of line, at most kMaxPasswordBytes long.
LineRead readLine(std::istream& in, std::string& line)
{
    line.clear();
    char c = 0;
    // End of input ends the line as a newline does, so empty input gives an empty line, which the
    // caller reports as no password.
    while (in.get(c) && c != '\n') {
        // Tested before the append: 4096 bytes pass, one more before the newline is too long. A
        // trailing '\r' counts too.
        if (line.size() >= size_t(kMaxPasswordBytes))
            return LineRead::TooLong;
        line.push_back(c);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return LineRead::Line;
}

// The password as the builder takes it: no blank at either end.
QString passwordOf(const std::string& line) { return QString::fromStdString(line).trimmed(); }

} // namespace

int RunPasswordDigestTool(std::istream& in, std::ostream& out, std::ostream& err, bool onTerminal)
{
    std::string line;
    QString password;
    {
        // Lives only in this block, so it is destroyed before the digest is made and on the early
        // returns as well.
        std::optional<HiddenTyping> hidden;
        if (onTerminal) {
            hidden.emplace();
            err << "Password: " << std::flush;
        }
        if (readLine(in, line) == LineRead::TooLong) {
            err << "Lumifram: the password is longer than " << kMaxPasswordBytes << " bytes\n";
            return 1;
        }
        password = passwordOf(line);
        if (onTerminal && !password.isEmpty()) {
            err << "Password again: " << std::flush;
            // `line` is reused, since `password` already holds the first entry. Entries differing
            // only in case match, and the first is digested.
            if (readLine(in, line) == LineRead::TooLong ||
                passwordOf(line).compare(password, Qt::CaseInsensitive) != 0) {
                err << "Lumifram: the two passwords differ\n";
                return 1;
            }
        }
    }
    if (password.isEmpty()) {
        err << "Lumifram: no password on standard input\n";
        return 1;
    }
    // Counts UTF-16 units after trimming, not bytes: "é" in UTF-8 is two bytes above but one here.
    if (password.size() > kMaxPasswordLength) {
        err << "Lumifram: the password is longer than " << kMaxPasswordLength
            << " characters, more than the password prompt takes\n";
        return 1;
    }
    const QString digest = PasswordDigest(password);
    if (digest.isEmpty()) {
        err << "Lumifram: the password's digest could not be made\n";
        return 1;
    }
    out << digest.toStdString() << '\n';
    return 0;
}

int RunHelp(std::ostream& out)
{
    out << "Usage:\n"
           "  Lumifram /s                  runs the screen saver (any argument containing s)\n"
           "  Lumifram /c                  starts the builder, Screen Saver Lumiframe\n"
           "  Lumifram --password-digest   prints the stored form of a password read from\n"
           "                               standard input (asked twice on a terminal)\n"
           "  Lumifram --help              shows this\n"
           "Anything else (/p 1234, /a, nothing) ends at once.\n";
    return 0;
}
