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
