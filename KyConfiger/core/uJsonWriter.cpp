// The writer of the configurator's documents. The text is produced directly, without a JSON tree, in
// the form the files have always had (the form of nlohmann's dump(4) with CR LF line ends): members
// "name": value, 4 spaces a level, [] for an empty list, raw UTF-8, and the escapes \" \\ \b \f \n
// \r \t and \u00xx (lower-case digits) for the other control characters. A library writer would
// change these bytes (upper-case escapes, LF line ends), and the files must stay byte for byte.

#include "uJson.h"
#include "uJsonFields.h"

#include <array>
#include <charconv>
#include <vector>

namespace {

using uJson::detail::visitFields;

class TJsonTextWriter {
public:
    explicit TJsonTextWriter(qsizetype expectedSize) { FText.reserve(expectedSize); }

    void beginObject() { begin('{'); }
    void endObject() { end('}'); }
    void beginArray() { begin('['); }
    void endArray() { end(']'); }

    void key(const char* name)
    {
        nextValue();
        FText.append('"').append(name).append("\": ");
        FKeyWritten = true;
    }

    void number(int32_t value)
    {
        nextValue();
        std::array<char, 12> digits{};
        const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
        FText.append(digits.data(), result.ptr - digits.data());
    }

    void text(const QString& value)
    {
        nextValue();
        appendQuoted(value.toUtf8());
    }

    QByteArray take() { return std::move(FText); }

private:
    // A value inside a container starts on a line of its own; a member's value follows its key.
    void nextValue()
    {
        if (FKeyWritten) {
            FKeyWritten = false;
            return;
        }
        if (FOpen.empty())
            return;
        FText.append(FOpen.back() ? ",\r\n" : "\r\n");
        FOpen.back() = true;
        FText.append(static_cast<qsizetype>(4 * FOpen.size()), ' ');
    }

    void begin(char bracket)
    {
        nextValue();
        FText.append(bracket);
        FOpen.push_back(false);
    }

    void end(char bracket)
    {
        const bool hadValues = FOpen.back();
        FOpen.pop_back();
        if (hadValues) {
            FText.append("\r\n");
            FText.append(static_cast<qsizetype>(4 * FOpen.size()), ' ');
        }
        FText.append(bracket);
    }

    void appendQuoted(const QByteArray& utf8)
    {
        static constexpr char kHex[] = "0123456789abcdef";
        FText.append('"');
        const char* run = utf8.constData(); // bytes written as they are, up to the next escape
        const char* const stop = run + utf8.size();
        for (const char* c = run; c != stop; ++c) {
            const auto byte = static_cast<unsigned char>(*c);
            if (byte >= 0x20 && byte != '"' && byte != '\\')
                continue;
            FText.append(run, c - run);
            run = c + 1;
            switch (byte) {
            case '"': FText.append("\\\""); break;
            case '\\': FText.append("\\\\"); break;
            case '\b': FText.append("\\b"); break;
            case '\f': FText.append("\\f"); break;
            case '\n': FText.append("\\n"); break;
            case '\r': FText.append("\\r"); break;
            case '\t': FText.append("\\t"); break;
            default: FText.append("\\u00").append(kHex[byte >> 4]).append(kHex[byte & 0xF]); break;
            }
        }
        FText.append(run, stop - run);
        FText.append('"');
    }

    QByteArray FText;
    std::vector<bool> FOpen; // per open container: a value was written in it
    bool FKeyWritten = false;
};

void write(TJsonTextWriter& w, int32_t value) { w.number(value); }
void write(TJsonTextWriter& w, const QString& value) { w.text(value); }
template <class T> void write(TJsonTextWriter& w, const std::vector<T>& list);
template <class T, size_t N> void write(TJsonTextWriter& w, const std::array<T, N>& list);

template <class R> void write(TJsonTextWriter& w, const R& record)
{
    w.beginObject();
    visitFields(record, [&](const char* name, const auto& field) {
        w.key(name);
        write(w, field);
    });
    w.endObject();
}

template <class T> void write(TJsonTextWriter& w, const std::vector<T>& list)
{
    w.beginArray();
    for (const T& element : list)
        write(w, element);
    w.endArray();
}

template <class T, size_t N> void write(TJsonTextWriter& w, const std::array<T, N>& list)
{
    w.beginArray();
    for (const T& element : list)
        write(w, element);
    w.endArray();
}

// Room for a typical document at once, so the text is seldom moved while it grows.
constexpr qsizetype kTypicalDocumentSize = 64 * 1024;

template <class Root> QByteArray documentText(const Root& root)
{
    TJsonTextWriter writer(kTypicalDocumentSize);
    write(writer, root);
    return writer.take();
}

} // namespace

namespace uJson {

QByteArray Serialize(const TPROFILE& profile) { return documentText(profile); }
QByteArray Serialize(const TMACROS& library) { return documentText(library); }
QByteArray Serialize(const TMACRO& macro) { return documentText(macro); }
QByteArray Serialize(const TPROFILE_AND_MACROSET& package) { return documentText(package); }
QByteArray Serialize(const TPROFILESET& profiles) { return documentText(profiles); }

} // namespace uJson
