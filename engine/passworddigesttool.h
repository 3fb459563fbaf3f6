#pragma once

#include <iosfwd>

// `Lumifram --password-digest`: reads a password and writes the
// "PasswordValue" text for it to `out`, for administrators who deploy a
// screen saver by writing the store. From a pipe the password is the first
// line of `in`; on a terminal (`onTerminal`) it is asked for twice on `err`
// and typed unseen. The return value is the process's exit code.
int RunPasswordDigestTool(std::istream& in, std::ostream& out, std::ostream& err, bool onTerminal);

// `Lumifram --help`: the command lines the engine understands.
int RunHelp(std::ostream& out);

// The longest password line read, in bytes: the rest of a larger input is
// never read into memory.
inline constexpr int kMaxPasswordBytes = 4096;

inline constexpr char kPasswordDigestSwitch[] = "--password-digest";
