#pragma once
// The one JSON serialiser of the configurator's documents (profile, macro library, macro, package,
// profile set).
//
// Written form: members in declaration order, every field always written, 4-space indent, CR LF line
// ends, raw UTF-8 without byte-order mark, [] for empty lists.
// Reading: member names match fields without regard to ASCII case (the first matching member wins),
// unknown members are skipped, missing members leave the empty value, `modes` must hold exactly two
// entries, nesting deeper than 10 fails, a value of the wrong kind fails. Comments are allowed.

#include "uConst.h"

#include <QByteArray>

#include <stdexcept>

class EJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace uJson {

inline constexpr int kMaxDepth = 10;

QByteArray Serialize(const TPROFILE& profile);
QByteArray Serialize(const TMACROS& library);
QByteArray Serialize(const TMACRO& macro);
QByteArray Serialize(const TPROFILE_AND_MACROSET& package);
QByteArray Serialize(const TPROFILESET& profiles);

// Each reader returns the document's record or throws EJsonError; nothing else is touched.
TPROFILE DeserializeProfile(const QByteArray& utf8);
TMACROS DeserializeMacros(const QByteArray& utf8);
TMACRO DeserializeMacro(const QByteArray& utf8);
TPROFILE_AND_MACROSET DeserializePackage(const QByteArray& utf8);
TPROFILESET DeserializeProfileSet(const QByteArray& utf8);

} // namespace uJson
