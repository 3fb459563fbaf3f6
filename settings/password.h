#pragma once

#include <QString>

// "PasswordValue": a salted one-way digest of the password after folding it to
// upper case, so that the typed password matches in any letter case. The
// text is libsodium's Argon2id string ("$argon2id$v=19$m=...,t=...,p=...$salt$hash"),
// which carries its own salt and cost parameters.

// The digest of a password; empty when it could not be made (out of memory).
QString PasswordDigest(const QString& password);

// True when the typed text, folded the same way, has this digest. A stored
// value that cannot be checked never matches. Costs up to the limits below:
// call it off the window's thread.
bool PasswordMatches(const QString& typed, const QString& storedDigest);

// The check's cost limits: a stored digest asking for more memory or more
// passes is never computed. One check at the limits costs about 0.4 s and
// 130 MB here; the builder writes 19 MiB and 2 passes.
// The longest password, in characters, that the builder's boxes and the
// engine's prompt take (and the digest tool makes a digest of): every key
// typed lays the whole masked text out again, so an unbounded box could be
// kept busy for minutes.
inline constexpr int kMaxPasswordLength = 256;
inline constexpr unsigned long long kMaxDigestMemoryKiB = 128u * 1024u; // 128 MiB
inline constexpr unsigned long long kMaxDigestPasses = 4;

// Why a hold that is not blank can never be checked: not an Argon2 string
// this library verifies (cut short, hand-written text, a lane count other
// than 1, memory below the minimum), or a cost beyond the limits above.
// Empty when the hold is blank or a digest that can be checked.
QString PasswordHoldProblem(const QString& hold);

// True when the password hold asks for a password: a digest that can be
// checked. A hold that is empty or only blanks (the value stored beside
// "Password" "False") asks for none, and neither does one that could never
// be checked: no typed text would ever end the screen saver.
bool PasswordRequiredBy(const QString& hold);
