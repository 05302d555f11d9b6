// The reader of the configurator's documents, on RapidJSON: the text is parsed into RapidJSON's
// compact tree (comments allowed, UTF-8 checked, nesting limited while parsing), then each record is
// filled by one walk over its members.

#include "uJson.h"
#include "uJsonFields.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using uJson::detail::visitFields;
using JsonValue = rapidjson::Value;

[[noreturn]] void fail(const std::string& what) { throw EJsonError(what); }

// ---- parsing ----

// Hands every parse event on to the document while it counts the nesting, so a document nested
// deeper than allowed stops at once instead of being read whole.
class TDepthLimit : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TDepthLimit> {
public:
    explicit TDepthLimit(rapidjson::Document& document) : FDocument(document) {}

    bool tooDeep() const { return FTooDeep; }

    bool Null() { return FDocument.Null(); }
    bool Bool(bool b) { return FDocument.Bool(b); }
    bool Int(int i) { return FDocument.Int(i); }
    bool Uint(unsigned u) { return FDocument.Uint(u); }
    bool Int64(int64_t i) { return FDocument.Int64(i); }
    bool Uint64(uint64_t u) { return FDocument.Uint64(u); }
    bool Double(double d) { return FDocument.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return FDocument.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return FDocument.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return FDocument.Key(s, n, copy); }
    bool StartObject() { return enter() && FDocument.StartObject(); }
    bool EndObject(rapidjson::SizeType members) { return leave() && FDocument.EndObject(members); }
    bool StartArray() { return enter() && FDocument.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) { return leave() && FDocument.EndArray(elements); }

private:
    bool enter()
    {
        FTooDeep = ++FDepth > uJson::kMaxDepth;
        return !FTooDeep;
    }
    bool leave()
    {
        --FDepth;
        return true;
    }

    rapidjson::Document& FDocument;
    int FDepth = 0;
    bool FTooDeep = false;
};

// Normal precision reads every number a field can hold (a 32-bit integer, also written as 4.0 or 4e0)
// exactly. Full precision is left off: it reads outside RapidJSON's own tables on a long number with a
// large negative exponent (1.000…01e-400) and reads 0e115 as about 2e96.
constexpr unsigned kParseFlags = rapidjson::kParseCommentsFlag | rapidjson::kParseValidateEncodingFlag |
                                 rapidjson::kParseIterativeFlag;

// One JSON document, exactly: a byte-order mark is skipped, any further text fails. A NUL byte ends the
// text (a document padded with NUL bytes reads as it always has).
void parseDocument(const QByteArray& utf8, rapidjson::Document& document)
{
    const char* begin = utf8.constData();
    const char* const end = begin + utf8.size();
    if (utf8.startsWith("\xEF\xBB\xBF"))
        begin += 3;

    rapidjson::ParseResult result;
    bool tooDeep = false;
    auto generate = [&](rapidjson::Document& handler) {
        rapidjson::MemoryStream bytes(begin, static_cast<size_t>(end - begin));
        TDepthLimit limited(handler);
        rapidjson::Reader reader;
        result = reader.Parse<kParseFlags>(bytes, limited);
        tooDeep = limited.tooDeep();
        return !result.IsError();
    };
    document.Populate(generate);
    if (tooDeep)
        fail("nesting deeper than " + std::to_string(uJson::kMaxDepth));
    if (result.IsError())
        fail(std::string("parse error at byte ") + std::to_string(result.Offset()) + ": " +
             rapidjson::GetParseError_En(result.Code()));
}

// ---- values ----

bool isDecimalInteger(const char* text, size_t length)
{
    const size_t start = (length > 0 && text[0] == '-') ? 1 : 0;
    if (start == length)
        return false;
    for (size_t i = start; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

void takeInt64(int64_t value, int32_t& out, const char* name)
{
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        fail(std::string("number out of range for ") + name);
    out = static_cast<int32_t>(value);
}

// An integer, a whole real number or a text of decimal digits; null leaves the field as it is.
void read(const JsonValue& value, int32_t& out, const char* name)
{
    if (value.IsInt64()) {
        takeInt64(value.GetInt64(), out, name);
    } else if (value.IsUint64()) {
        fail(std::string("number out of range for ") + name);
    } else if (value.IsDouble()) {
        const double d = value.GetDouble();
        if (!std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<int32_t>::min() ||
            d > std::numeric_limits<int32_t>::max())
            fail(std::string("not an integer: ") + name);
        out = static_cast<int32_t>(d);
    } else if (value.IsString() && isDecimalInteger(value.GetString(), value.GetStringLength())) {
        const std::string digits(value.GetString(), value.GetStringLength());
        errno = 0;
        const long long parsed = std::strtoll(digits.c_str(), nullptr, 10);
        if (errno == ERANGE)
            fail(std::string("number out of range for ") + name);
        takeInt64(parsed, out, name);
    } else if (!value.IsNull()) {
        fail(std::string("expected an integer for ") + name);
    }
}

// A \u escape of half a surrogate pair stands in the text as the three bytes ED A0..BF xx.
bool holdsLoneSurrogate(const char* text, size_t length)
{
    for (const char* c = static_cast<const char*>(std::memchr(text, '\xED', length)); c;
         c = static_cast<const char*>(std::memchr(c + 1, '\xED', length - static_cast<size_t>(c + 1 - text)))) {
        if (c + 1 < text + length && static_cast<unsigned char>(c[1]) >= 0xA0)
            return true;
    }
    return false;
}

void read(const JsonValue& value, QString& out, const char* name)
{
    if (value.IsString()) {
        if (holdsLoneSurrogate(value.GetString(), value.GetStringLength()))
            fail(std::string("half a surrogate pair in ") + name);
        out = QString::fromUtf8(value.GetString(), static_cast<qsizetype>(value.GetStringLength()));
    } else if (!value.IsNull()) {
        fail(std::string("expected a text for ") + name);
    }
}

template <class T> void read(const JsonValue& value, std::vector<T>& out, const char* name);
template <class T, size_t N> void read(const JsonValue& value, std::array<T, N>& out, const char* name);

// ---- records ----

bool sameNameIgnoringCase(const char* a, size_t length, const char* b)
{
    for (size_t i = 0; i < length; ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (b[i] == '\0' || lower(a[i]) != lower(b[i]))
            return false;
    }
    return b[length] == '\0';
}

// The field names of a record type, in declaration order.
template <class R> const std::vector<const char*>& fieldNames()
{
    static const std::vector<const char*> names = [] {
        std::vector<const char*> list;
        R probe{};
        visitFields(probe, [&](const char* name, auto&) { list.push_back(name); });
        return list;
    }();
    return names;
}

// The field a member name matches without regard to case; -1 for none. The field after the one
// matched last is tried first: the writer puts the members in that order.
int fieldOfMember(const std::vector<const char*>& names, const JsonValue& memberName, int expected)
{
    const char* text = memberName.GetString();
    const size_t length = memberName.GetStringLength();
    if (expected < static_cast<int>(names.size()) && sameNameIgnoringCase(text, length, names[size_t(expected)]))
        return expected;
    for (size_t i = 0; i < names.size(); ++i) {
        if (sameNameIgnoringCase(text, length, names[i]))
            return static_cast<int>(i);
    }
    return -1;
}

// Each field takes the first member whose name matches it; other members are passed over.
template <class R> void read(const JsonValue& value, R& out, const char* name)
{
    if (value.IsNull())
        return;
    if (!value.IsObject())
        fail(std::string("expected an object for ") + name);
    const std::vector<const char*>& names = fieldNames<R>();
    std::vector<const JsonValue*> members(names.size(), nullptr);
    int expected = 0;
    for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member) {
        const int field = fieldOfMember(names, member->name, expected);
        if (field < 0)
            continue;
        expected = field + 1;
        if (!members[size_t(field)])
            members[size_t(field)] = &member->value;
    }
    size_t field = 0;
    visitFields(out, [&](const char* fieldName, auto& target) {
        if (const JsonValue* member = members[field++])
            read(*member, target, fieldName);
    });
}

template <class T> void read(const JsonValue& value, std::vector<T>& out, const char* name)
{
    if (value.IsNull())
        return;
    if (!value.IsArray())
        fail(std::string("expected a list for ") + name);
    out.resize(value.Size());
    for (rapidjson::SizeType i = 0; i < value.Size(); ++i)
        read(value[i], out[i], name);
}

template <class T, size_t N> void read(const JsonValue& value, std::array<T, N>& out, const char* name)
{
    if (value.IsNull())
        return;
    if (!value.IsArray() || value.Size() != N)
        fail(std::string(name) + " must hold exactly " + std::to_string(N) + " entries");
    for (size_t i = 0; i < N; ++i)
        read(value[static_cast<rapidjson::SizeType>(i)], out[i], name);
}

template <class Root> Root readRoot(const QByteArray& utf8, const char* rootName)
{
    rapidjson::Document document;
    parseDocument(utf8, document);
    if (document.IsNull())
        fail(std::string("empty document for ") + rootName);
    Root root{};
    read(document, root, rootName);
    return root;
}

} // namespace

namespace uJson {

TPROFILE DeserializeProfile(const QByteArray& utf8) { return readRoot<TPROFILE>(utf8, "profile"); }
TMACROS DeserializeMacros(const QByteArray& utf8) { return readRoot<TMACROS>(utf8, "macro library"); }
TMACRO DeserializeMacro(const QByteArray& utf8) { return readRoot<TMACRO>(utf8, "macro"); }
TPROFILE_AND_MACROSET DeserializePackage(const QByteArray& utf8)
{
    return readRoot<TPROFILE_AND_MACROSET>(utf8, "package");
}
TPROFILESET DeserializeProfileSet(const QByteArray& utf8) { return readRoot<TPROFILESET>(utf8, "profile set"); }

} // namespace uJson
