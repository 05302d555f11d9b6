#include "dialogs/uPackSignature.h"

#include "debugLog.h"

#include <QFile>

#include <sodium.h>

#include <cctype>

namespace {

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

bool VerifyPackSignature(const QString& packPath, const QByteArray& signature, const QByteArray& publicKey)
{
    static_assert(crypto_sign_BYTES == kPackSignatureBytes && crypto_sign_PUBLICKEYBYTES == kPackPublicKeyBytes);
    if (signature.size() != kPackSignatureBytes || publicKey.size() != kPackPublicKeyBytes || !sodiumReady())
        return false;
    QFile pack(packPath);
    if (!pack.open(QIODevice::ReadOnly) || pack.size() == 0)
        return false;
    uchar* content = pack.map(0, pack.size());
    if (!content) {
        platform::debugLog("VerifyPackSignature: the pack cannot be mapped");
        return false;
    }
    const bool valid = crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                                   content, static_cast<unsigned long long>(pack.size()),
                                                   reinterpret_cast<const unsigned char*>(publicKey.constData()))
                       == 0;
    pack.unmap(content);
    return valid;
}

QByteArray BytesOfHex(const QString& text, int bytes)
{
    const QByteArray hex = text.trimmed().toLatin1();
    if (hex.size() != 2 * bytes)
        return {};
    for (const char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
    return QByteArray::fromHex(hex);
}
