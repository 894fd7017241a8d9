/*
 * Hashes passwords with PBKDF2-HMAC-SHA256 into the text "pbkdf2-sha256$iterations$salt$hash",
 * with salt and hash in Base64. It checks a typed password against such text with a comparison
 * whose time does not depend on where the bytes differ.
 */
#include "passwordhash.h"

#include "apperror.h"

#include <QList>
#include <QRandomGenerator>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace {

const QString Scheme = QStringLiteral("pbkdf2-sha256");
constexpr int Iterations = 50000;
constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;

// Compares without stopping at the first difference, so timing tells nothing.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    // Sizes are compared first because CRYPTO_memcmp reads the same length from both.
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace

QByteArray Pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, int length)
{
    QByteArray key(length, '\0');
    // OpenSSL returns 1 on success; any other result becomes an AppError.
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), length, reinterpret_cast<unsigned char *>(key.data())) != 1)
        throw AppError(QStringLiteral("PBKDF2 failed"));
    return key;
}

QString HashPassword(const QString &plain)
{
    QByteArray salt(SaltBytes, '\0');
    // The 16 salt bytes are filled as four 32-bit words from the system generator.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), SaltBytes / 4);
    const QByteArray hash = Pbkdf2Sha256(plain.toUtf8(), salt, Iterations, HashBytes);
    return Scheme + QLatin1Char('$') + QString::number(Iterations) + QLatin1Char('$')
        + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(hash.toBase64());
}

bool CheckPassword(const QString &plain, const QString &stored)
{
    const QList<QStringView> parts = QStringView(stored).split(QLatin1Char('$'));
    // A stored value not in the four-part form is compared with the typed text as it is.
    if (parts.size() != 4 || parts[0] != Scheme)
        return sameBytes(plain.toUtf8(), stored.toUtf8());

    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray hash = QByteArray::fromBase64(parts[3].toLatin1());
    if (!ok || iterations < 1 || salt.isEmpty() || hash.isEmpty())
        return false;
    // The iteration count and hash length come from the stored text, so hashes made with other
    // settings still check.
    return sameBytes(Pbkdf2Sha256(plain.toUtf8(), salt, iterations, int(hash.size())), hash);
}
