#pragma once
// The update pack's signature: a detached Ed25519 signature (64 bytes) over the whole pack file,
// checked with libsodium against the update key (32 bytes).

#include <QByteArray>
#include <QString>

inline constexpr int kPackSignatureBytes = 64;
inline constexpr int kPackPublicKeyBytes = 32;

// True when `signature` signs the file at `packPath` under `publicKey`. The file is mapped, not read
// into memory. False for a missing or empty file and for a signature or key of the wrong size.
bool VerifyPackSignature(const QString& packPath, const QByteArray& signature, const QByteArray& publicKey);

// The bytes of a hexadecimal text of exactly `bytes` bytes (either letter case, surrounding blanks
// ignored); empty for anything else.
QByteArray BytesOfHex(const QString& text, int bytes);
