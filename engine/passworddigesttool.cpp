/*
 * Makes a password digest from the first line of input; each failure writes a message to `err` and
 * returns 1 with nothing written to `out`.
 */
#include "passworddigesttool.h"

#include "password.h"

#include <QString>

#include <istream>
#include <ostream>
#include <string>

int RunPasswordDigestTool(std::istream& in, std::ostream& out, std::ostream& err)
{
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // The builder takes no blank at either end of a password.
    const QString password = QString::fromStdString(line).trimmed();
    // Blanks alone end here, and so does empty input, for which getline leaves `line` empty.
    if (password.isEmpty()) {
        err << "Lumifram: no password on standard input\n";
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
