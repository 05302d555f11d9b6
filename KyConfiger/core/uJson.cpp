/*
 * Turns configurator records into indented JSON text and back, using nlohmann's ordered_json so
 * members keep declaration order. visitFields lists each record's fields once. toJson and fromJson
 * walk that list recursively through nested records, std::vector and std::array down to int32_t
 * and QString. Reading first parses with a callback that limits depth and drops repeated names.
 * readRoot then fills a value-initialised record, so missing members stay empty. Every reading
 * failure becomes an EJsonError.
 */
#include "uJson.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

using nlohmann::ordered_json;

namespace {

// Field lists, in declaration order. `R` may be const (writing) or not (reading).
template <class R, class V> void visitFields(R& r, V&& v)
    requires std::is_same_v<std::remove_const_t<R>, TKEYMAP>
{
    // Each name here is the JSON member name written out exactly; reading matches it ignoring
    // ASCII case.
    v("keyName", r.keyName);
    v("keymapType", r.keymapType);
    v("KeyLocation", r.KeyLocation);
    v("hidcode", r.hidcode);
    v("keyCode", r.keyCode);
    v("mouseButton", r.mouseButton);
    v("mouseX", r.mouseX);
    v("mouseY", r.mouseY);
    v("mouseWheel", r.mouseWheel);
    v("multimediaCode", r.multimediaCode);
    v("comboKeyModifier", r.comboKeyModifier);
    v("comboKeyCode", r.comboKeyCode);
    v("comboKey1", r.comboKey1);
    v("comboKey2", r.comboKey2);
    v("comboKey3", r.comboKey3);
    v("comboKey4", r.comboKey4);
    v("comboKeyIndex", r.comboKeyIndex);
    v("macroId", r.macroId);
    v("macroExcutionWay", r.macroExcutionWay);
    v("macroExcutionTimes", r.macroExcutionTimes);
    v("macroIndex", r.macroIndex);
    v("appPath", r.appPath);
    v("profileID", r.profileID);
    v("profilePath", r.profilePath);
    v("profileIndex", r.profileIndex);
    v("textContent", r.textContent);
}

template <class R, class V> void visitFields(R& r, V&& v)
    requires std::is_same_v<std::remove_const_t<R>, TMACROITEM>
{
    v("itemType", r.itemType);
    v("code", r.code);
    v("delayms", r.delayms);
    v("keyState", r.keyState);
    v("mouseButton", r.mouseButton);
    v("mouseX", r.mouseX);
    v("mouseY", r.mouseY);
    v("mouseWheel", r.mouseWheel);
}

template <class R, class V> void visitFields(R& r, V&& v)
    requires std::is_same_v<std::remove_const_t<R>, TMACRO>
{
    v("name", r.name);
    v("id", r.id);
    v("fullPath", r.fullPath);
    v("macroIndex", r.macroIndex);
    v("itemsSize", r.itemsSize);
    v("delayType", r.delayType);
    v("defaultDelay", r.defaultDelay);
    v("items", r.items);
}

// macroCount is read and written as a plain number; nothing in this file compares it with
// macroList's length.
template <class R, class V> void visitFields(R& r, V&& v)
    requires std::is_same_v<std::remove_const_t<R>, TMACROS>
{
    v("fullPath", r.fullPath);
    v("macroCount", r.macroCount);
    v("macroList", r.macroList);
}

template <class R, class V> void visitFields(R& r, V&& v)
    requires std::is_same_v<std::remove_const_t<R>, TLIGHTMODE>
{
    v("mode", r.mode);
    v("brightness", r.brightness);
    v("speed", r.speed);
    v("LightUp", r.LightUp);
    v("R", r.R);
    v("G", r.G);
    v("B", r.B);
    v("H", r.H);
    v("S", r.S);
    v("V", r.V);
    v("L", r.L);
}

template <class R, class V> void visitFields(R& r, V&& v)
    requires std::is_same_v<std::remove_const_t<R>, TSETTINGMODE>
{
    v("keyMapCount", r.keyMapCount);
    v("macroCount", r.macroCount);
    v("keymaps", r.keymaps);
    v("macros", r.macros);
    v("ComboKeys", r.ComboKeys);
}

template <class R, class V> void visitFields(R& r, V&& v)
    requires std::is_same_v<std::remove_const_t<R>, TPROFILE>
{
    v("activeMode", r.activeMode);
    v("modes", r.modes);
    v("surfacelight", r.surfacelight);
    v("backfacelight", r.backfacelight);
    v("id", r.id);
    v("name", r.name);
    v("fullPath", r.fullPath);
}

template <class R, class V> void visitFields(R& r, V&& v)
    requires std::is_same_v<std::remove_const_t<R>, TPROFILE_AND_MACROSET>
{
    v("PROFILESET", r.PROFILESET);
    v("MACROSET", r.MACROSET);
}

// ---- writing ----

ordered_json toJson(int32_t value) { return value; }
ordered_json toJson(const QString& value) { return value.toStdString(); }
template <class T> ordered_json toJson(const std::vector<T>& list);
template <class T, size_t N> ordered_json toJson(const std::array<T, N>& list);

template <class R> ordered_json toJson(const R& record)
{
    ordered_json object = ordered_json::object();
    // Nested records, lists and arrays reach the matching toJson overload, so the object mirrors
    // the record's nesting.
    visitFields(record, [&](const char* name, const auto& field) { object[name] = toJson(field); });
    return object;
}

template <class T> ordered_json toJson(const std::vector<T>& list)
{
    ordered_json array = ordered_json::array();
    for (const T& element : list)
        array.push_back(toJson(element));
    return array;
}

template <class T, size_t N> ordered_json toJson(const std::array<T, N>& list)
{
    ordered_json array = ordered_json::array();
    for (const T& element : list)
        array.push_back(toJson(element));
    return array;
}

QByteArray toDocumentText(const ordered_json& root)
{
    // Indents by four spaces, writes non-ASCII as raw UTF-8, and replaces invalid UTF-8 in a text
    // rather than throwing.
    const std::string text = root.dump(4, ' ', false, ordered_json::error_handler_t::replace);
    QByteArray bytes;
    // Reserves about one extra byte per 16 for the inserted carriage returns.
    bytes.reserve(static_cast<qsizetype>(text.size() + text.size() / 16));
    for (char c : text) {
        // Line breaks inside texts are escaped by dump, so every raw newline is a line end and
        // gets a CR before it.
        if (c == '\n')
            bytes.append('\r');
        bytes.append(c);
    }
    return bytes;
}

// ---- reading ----

[[noreturn]] void fail(const std::string& what) { throw EJsonError(what); }

bool sameNameIgnoringCase(const std::string& a, const char* b)
{
    const std::string_view sb(b);
    if (a.size() != sb.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Only A to Z are folded, so non-ASCII letters must match exactly.
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(sb[i]))
            return false;
    }
    return true;
}

const ordered_json* findMember(const ordered_json& object, const char* name)
{
    // Scans linearly in document order, so of "Name" and "name" the earlier one is used.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (sameNameIgnoringCase(it.key(), name))
            return &it.value();
    }
    return nullptr;
}

bool isDecimalInteger(const std::string& text)
{
    // Accepts an optional leading minus then one or more digits: "-12" passes, while "-", "+5", "
    // 7" and an empty text fail.
    size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
    if (start == text.size())
        return false;
    for (size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

void fromJson(const ordered_json& value, int32_t& out, const char* name)
{
    constexpr auto lo = std::numeric_limits<int32_t>::min();
    constexpr auto hi = std::numeric_limits<int32_t>::max();
    // Integers, integral floats and digit strings are accepted; null leaves out unchanged.
    if (value.is_number_integer() || value.is_number_unsigned()) {
        // Unsigned values only need the upper check; for example 2147483648 fails while 2147483647
        // passes.
        if (value.is_number_unsigned() ? value.get<uint64_t>() > uint64_t(hi)
                                       : (value.get<int64_t>() < lo || value.get<int64_t>() > hi))
            fail(std::string("number out of range for ") + name);
        out = static_cast<int32_t>(value.get<int64_t>());
    } else if (value.is_number_float()) {
        const double d = value.get<double>();
        // 3.0 becomes 3; 3.5, infinity and NaN fail.
        if (!std::isfinite(d) || d != std::trunc(d) || d < lo || d > hi)
            fail(std::string("not an integer: ") + name);
        out = static_cast<int32_t>(d);
    } else if (value.is_string() && isDecimalInteger(value.get_ref<const std::string&>())) {
        try {
            // stoll throws out_of_range for digit strings beyond long long, which is caught below;
            // the EJsonError from fail is not an out_of_range, so it passes through.
            const long long parsed = std::stoll(value.get_ref<const std::string&>());
            if (parsed < lo || parsed > hi)
                fail(std::string("number out of range for ") + name);
            out = static_cast<int32_t>(parsed);
        } catch (const std::out_of_range&) {
            fail(std::string("number out of range for ") + name);
        }
    } else if (!value.is_null()) {
        fail(std::string("expected an integer for ") + name);
    }
}

void fromJson(const ordered_json& value, QString& out, const char* name)
{
    // Only strings and null are accepted; a number is not turned into text.
    if (value.is_string())
        out = QString::fromStdString(value.get_ref<const std::string&>());
    else if (!value.is_null())
        fail(std::string("expected a text for ") + name);
}

template <class T> void fromJson(const ordered_json& value, std::vector<T>& out, const char* name);
template <class T, size_t N> void fromJson(const ordered_json& value, std::array<T, N>& out, const char* name);

template <class R> void fromJson(const ordered_json& value, R& out, const char* name)
{
    // Null leaves the whole record as it was.
    if (value.is_null())
        return;
    if (!value.is_object())
        fail(std::string("expected an object for ") + name);
    // Fields without a matching member keep their value; members matching no field are never
    // looked at.
    visitFields(out, [&](const char* field, auto& target) {
        if (const ordered_json* member = findMember(value, field))
            fromJson(*member, target, field);
    });
}

template <class T> void fromJson(const ordered_json& value, std::vector<T>& out, const char* name)
{
    if (value.is_null())
        return;
    if (!value.is_array())
        fail(std::string("expected a list for ") + name);
    // The list takes the document's length, so earlier entries beyond it are dropped.
    out.resize(value.size());
    for (size_t i = 0; i < value.size(); ++i)
        fromJson(value[i], out[i], name);
}

template <class T, size_t N> void fromJson(const ordered_json& value, std::array<T, N>& out, const char* name)
{
    if (value.is_null())
        return;
    // A length other than N fails before any entry is read.
    if (!value.is_array() || value.size() != N)
        fail(std::string(name) + " must hold exactly " + std::to_string(N) + " entries");
    for (size_t i = 0; i < N; ++i)
        fromJson(value[i], out[i], name);
}

// Parses with comments allowed, refuses nesting deeper than kMaxDepth and keeps only the first of
// members that repeat the same name exactly.
ordered_json parseDocument(const QByteArray& utf8)
{
    // Holds one set of seen names per nesting level of objects, indexed by the depth the parser
    // reports for their keys.
    std::vector<std::set<std::string>> keysByDepth;
    const ordered_json::parser_callback_t callback = [&](int depth, ordered_json::parse_event_t event,
                                                         ordered_json& parsed) {
        using E = ordered_json::parse_event_t;
        if (event == E::object_start || event == E::array_start) {
            // depth + 1 is the nesting level of the container being opened; with kMaxDepth 10, an
            // eleventh level fails.
            if (depth + 1 > uJson::kMaxDepth)
                fail("nesting deeper than " + std::to_string(uJson::kMaxDepth));
            if (event == E::object_start) {
                // A new object at depth d gets an empty set at d + 1, where its keys are reported;
                // an earlier sibling's names there are cleared.
                keysByDepth.resize(static_cast<size_t>(depth) + 2);
                keysByDepth[static_cast<size_t>(depth) + 1].clear();
            }
        } else if (event == E::key) {
            if (static_cast<size_t>(depth) < keysByDepth.size())
                return keysByDepth[static_cast<size_t>(depth)].insert(parsed.get<std::string>()).second;
        }
        return true;
    };
    try {
        // The last two arguments keep exceptions on and skip comments.
        return ordered_json::parse(utf8.begin(), utf8.end(), callback, true, true);
    } catch (const ordered_json::exception& e) {
        // Parser errors become EJsonError; an EJsonError thrown in the callback is not a parser
        // exception and passes through unchanged.
        fail(e.what());
    }
}

template <class Root> Root readRoot(const QByteArray& utf8, const char* rootName)
{
    const ordered_json document = parseDocument(utf8);
    // A document holding only null would otherwise yield an empty record silently.
    if (document.is_null())
        fail(std::string("empty document for ") + rootName);
    // Value-initialised, so fields the document lacks are zero or empty.
    Root root{};
    fromJson(document, root, rootName);
    return root;
}

} // namespace

namespace uJson {

// Each writer builds the tree for its record and renders it with CR LF line ends.
QByteArray Serialize(const TPROFILE& profile) { return toDocumentText(toJson(profile)); }
QByteArray Serialize(const TMACROS& library) { return toDocumentText(toJson(library)); }
QByteArray Serialize(const TMACRO& macro) { return toDocumentText(toJson(macro)); }
QByteArray Serialize(const TPROFILE_AND_MACROSET& package) { return toDocumentText(toJson(package)); }
QByteArray Serialize(const TPROFILESET& profiles) { return toDocumentText(toJson(profiles)); }

// Each reader names its root for the error messages.
TPROFILE DeserializeProfile(const QByteArray& utf8) { return readRoot<TPROFILE>(utf8, "profile"); }
TMACROS DeserializeMacros(const QByteArray& utf8) { return readRoot<TMACROS>(utf8, "macro library"); }
TMACRO DeserializeMacro(const QByteArray& utf8) { return readRoot<TMACRO>(utf8, "macro"); }
TPROFILE_AND_MACROSET DeserializePackage(const QByteArray& utf8)
{
    return readRoot<TPROFILE_AND_MACROSET>(utf8, "package");
}
TPROFILESET DeserializeProfileSet(const QByteArray& utf8) { return readRoot<TPROFILESET>(utf8, "profile set"); }

} // namespace uJson
