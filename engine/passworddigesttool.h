#pragma once

#include <iosfwd>

// `Lumifram --password-digest`: reads a password from the first line of
// `in` and writes the "PasswordValue" text for it to `out`, for
// administrators who deploy a screen saver by writing the store. The return
// value is the process's exit code.
int RunPasswordDigestTool(std::istream& in, std::ostream& out, std::ostream& err);

inline constexpr char kPasswordDigestSwitch[] = "--password-digest";
