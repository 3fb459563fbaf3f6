#include "password.h"

#include <QByteArray>
#include <QRegularExpression>

#include <sodium.h>

namespace {

// Argon2id at t=2 and 19 MiB: checking one typed character costs about 23 ms,
// which the prompt does at every key press.
constexpr unsigned long long kOpsLimit = 2;
constexpr size_t kMemLimit = 19u * 1024u * 1024u;

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QByteArray folded(const QString& password) { return password.toUpper().toUtf8(); }

// The check takes its cost from the stored text; a hand-edited store must not
// make every key press allocate gigabytes or run for minutes.
bool affordable(const QString& stored)
{
    static const QRegularExpression params(QStringLiteral("\\$m=(\\d{1,10}),t=(\\d{1,10}),"));
    const QRegularExpressionMatch m = params.match(stored);
    if (!m.hasMatch())
        return false;
    const qulonglong memoryKiB = m.captured(1).toULongLong();
    const qulonglong passes = m.captured(2).toULongLong();
    return memoryKiB <= 256u * 1024u && passes <= 10;
}

} // namespace

QString PasswordDigest(const QString& password)
{
    if (!sodiumReady())
        return {};
    const QByteArray bytes = folded(password);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          kOpsLimit, kMemLimit) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool PasswordMatches(const QString& typed, const QString& storedDigest)
{
    if (!sodiumReady())
        return false;
    const QByteArray stored = storedDigest.trimmed().toLatin1();
    if (stored.isEmpty() || stored.size() >= crypto_pwhash_STRBYTES || !affordable(storedDigest))
        return false;
    const QByteArray bytes = folded(typed);
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}
