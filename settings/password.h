#pragma once

#include <QString>

// "PasswordValue": a salted one-way digest of the password after folding it to
// upper case, so that the typed password matches in any letter case. The
// text is libsodium's Argon2id string ("$argon2id$v=19$m=...,t=...,p=...$salt$hash"),
// which carries its own salt and cost parameters.

// The digest of a password; empty when it could not be made (out of memory).
QString PasswordDigest(const QString& password);

// True when the typed text, folded the same way, has this digest. A stored
// value that is no digest never matches.
bool PasswordMatches(const QString& typed, const QString& storedDigest);

// The check's cost limits: a stored digest asking for more memory or more
// passes is never computed, so a hand-edited store cannot make each key
// press allocate gigabytes or run for minutes.
inline constexpr unsigned long long kMaxDigestMemoryKiB = 256u * 1024u; // 256 MiB
inline constexpr unsigned long long kMaxDigestPasses = 10;

// True when the password hold asks for a password. A hold that is empty or
// only blanks (the value stored beside "Password" "False"), or a digest beyond
// the cost limits, which could never be checked, counts as no password.
bool PasswordRequiredBy(const QString& hold);
