#include "password.h"

#include <QByteArray>
#include <QRegularExpression>

#include <sodium.h>

#include <limits>
#include <optional>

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

struct DigestCost {
    qulonglong memoryKiB = 0;
    qulonglong passes = 0;
    qulonglong lanes = 0;
};

// The cost a stored digest asks for; nothing when the text names none.
std::optional<DigestCost> costOf(const QString& stored)
{
    static const QRegularExpression params(QStringLiteral("\\$m=(\\d+),t=(\\d+),p=(\\d+)\\$"));
    const QRegularExpressionMatch m = params.match(stored);
    if (!m.hasMatch())
        return std::nullopt;
    // A number too long for 64 bits is beyond every limit.
    auto number = [&](int group) {
        bool ok = false;
        const qulonglong value = m.captured(group).toULongLong(&ok);
        return ok ? value : std::numeric_limits<qulonglong>::max();
    };
    return DigestCost{number(1), number(2), number(3)};
}

bool withinLimits(const DigestCost& cost)
{
    return cost.memoryKiB <= kMaxDigestMemoryKiB && cost.passes <= kMaxDigestPasses;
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

QString PasswordHoldProblem(const QString& hold)
{
    const QString trimmed = hold.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QByteArray stored = trimmed.toLatin1();
    if (trimmed.size() >= int(crypto_pwhash_STRBYTES) || QString::fromLatin1(stored) != trimmed)
        return QStringLiteral("it is no Argon2 digest");
    const std::optional<DigestCost> cost = costOf(trimmed);
    if (!cost)
        return QStringLiteral("it is no Argon2 digest");
    if (!withinLimits(*cost))
        return QStringLiteral("its cost (%1 KiB, %2 passes) is beyond the limit of %3 KiB and %4 passes")
            .arg(cost->memoryKiB)
            .arg(cost->passes)
            .arg(kMaxDigestMemoryKiB)
            .arg(kMaxDigestPasses);
    if (cost->lanes != 1)
        return QStringLiteral("it asks for %1 lanes; only 1 can be checked").arg(cost->lanes);
    // A 16-byte salt and a 32-byte hash, as the builder and
    // --password-digest write them: a string cut short can still decode, to
    // a shorter hash that no typed password would ever give.
    static const QRegularExpression whole(QStringLiteral(
        "^\\$argon2id?\\$v=19\\$m=\\d+,t=\\d+,p=\\d+\\$[A-Za-z0-9+/]{22}\\$[A-Za-z0-9+/]{43}$"));
    if (!whole.match(trimmed).hasMatch())
        return QStringLiteral("it is no complete Argon2 digest");
    // Decodes the whole string (its salt, hash, version and minimum cost)
    // without computing anything.
    if (!sodiumReady() || crypto_pwhash_str_needs_rehash(stored.constData(), kOpsLimit, kMemLimit) < 0)
        return QStringLiteral("it is no complete Argon2 digest");
    return {};
}

bool PasswordMatches(const QString& typed, const QString& storedDigest)
{
    if (!sodiumReady() || !PasswordRequiredBy(storedDigest))
        return false;
    const QByteArray stored = storedDigest.trimmed().toLatin1();
    const QByteArray bytes = folded(typed);
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

bool PasswordRequiredBy(const QString& hold)
{
    return !hold.trimmed().isEmpty() && PasswordHoldProblem(hold).isEmpty();
}
