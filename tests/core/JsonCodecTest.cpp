/*
 * Tests the uJson codec and NewGuidText. The writer emits fixed key order, four-space indents,
 * CRLF line ends, raw UTF-8 and no byte order mark. The reader matches keys without regard to
 * case, keeps the first of duplicate keys, skips unknown members and comments, and accepts a
 * number given as text. It throws EJsonError on wrong types, wrong mode counts, bad UTF-8 or
 * escapes, stray bytes, and nesting deeper than ten.
 */
#include "uGuid.h"
#include "uJson.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// The golden text is written with bare newlines and turned into the CRLF line ends Serialize
// emits.
QByteArray crlf(const char* text)
{
    return QByteArray(text).replace("\n", "\r\n");
}

// Indented for its place as a member of the root object, with the keys in the order the writer
// uses.
const char* const kLightBlock = R"({
        "mode": 0,
        "brightness": 0,
        "speed": 0,
        "LightUp": 0,
        "R": 0,
        "G": 0,
        "B": 0,
        "H": 0,
        "S": 0,
        "V": 0,
        "L": 0
    })";

// Indented eight spaces for its place inside the modes array.
const char* const kEmptyMode = R"({
            "keyMapCount": 0,
            "macroCount": 0,
            "keymaps": [],
            "macros": [],
            "ComboKeys": []
        })";

// A document nested `levels` deep: the profile object, then an unknown member of nested arrays.
QByteArray nestedProfile(int levels)
{
    // For levels 3 this builds {"unknown": [[]]}: the object is one level and each bracket pair
    // adds one.
    QByteArray doc = "{\"unknown\": ";
    for (int i = 1; i < levels; ++i)
        doc += "[";
    for (int i = 1; i < levels; ++i)
        doc += "]";
    return doc + "}";
}

} // namespace

TEST(JsonCodec, EmptyProfileGoldenBytes)
{
    // A default profile is written with two empty modes, two zeroed light blocks and empty texts,
    // and no line end after the closing brace.
    const QByteArray expected = crlf((QByteArray("{\n    \"activeMode\": 0,\n    \"modes\": [\n        ") + kEmptyMode +
                                      ",\n        " + kEmptyMode + "\n    ],\n    \"surfacelight\": " + kLightBlock +
                                      ",\n    \"backfacelight\": " + kLightBlock +
                                      ",\n    \"id\": \"\",\n    \"name\": \"\",\n    \"fullPath\": \"\"\n}")
                                         .constData());
    EXPECT_EQ(uJson::Serialize(TPROFILE{}), expected);
}

TEST(JsonCodec, TextsPathsAndNegativeNumbersRoundTripAsRawUtf8)
{
    TPROFILE profile;
    profile.name = QString::fromUtf8("游戏配置");
    TKEYMAP key;
    key.keyName = "say \"hi\" \\ now\r\nnext";
    key.keymapType = kmtLaunchProgram;
    key.appPath = "C:\\Tools\\app.exe";
    key.comboKeyIndex = -2;
    profile.modes[0].keymaps.push_back(key);
    profile.modes[0].keyMapCount = 1;

    const QByteArray text = uJson::Serialize(profile);
    EXPECT_TRUE(text.contains(QString::fromUtf8("\"name\": \"游戏配置\"").toUtf8()));
    EXPECT_TRUE(text.contains(R"("keyName": "say \"hi\" \\ now\r\nnext")"));
    EXPECT_TRUE(text.contains(R"("appPath": "C:\\Tools\\app.exe")"));
    // The comma and CRLF are checked too, to show the negative number is written in full, with its
    // sign, at the end of its line.
    EXPECT_TRUE(text.contains("\"comboKeyIndex\": -2,\r\n"));
    EXPECT_FALSE(text.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(text.contains("\\u"));
    // Each newline in the output belongs to a CRLF pair; the CRLF inside keyName appears only as
    // escape text.
    EXPECT_EQ(text.count('\n'), text.count("\r\n"));

    EXPECT_EQ(uJson::DeserializeProfile(text), profile);
}

TEST(JsonCodec, EveryRootDocumentRoundTrips)
{
    TMACRO macro;
    macro.name = "m";
    macro.id = NewGuidText();
    macro.items = {{mitKey, 4, 0, 1, 0, 0, 0, 0}, {mitDelay, 0, 30, 0, 0, 0, 0, 0}, {mitMouseReport, 0, 0, 0, 0, -3, 4, -1}};
    macro.itemsSize = 3;
    TMACROS library;
    library.macroList = {macro, macro};
    library.macroCount = 2;
    TPROFILE profile;
    profile.name = "p";
    profile.backfacelight.H = 200;
    profile.modes[1].macros.push_back(macro);
    TPROFILE_AND_MACROSET package{{profile, TPROFILE{}}, {macro}};
    const TPROFILESET set{profile, profile};

    EXPECT_EQ(uJson::DeserializeMacro(uJson::Serialize(macro)), macro);
    EXPECT_EQ(uJson::DeserializeMacros(uJson::Serialize(library)), library);
    EXPECT_EQ(uJson::DeserializePackage(uJson::Serialize(package)), package);
    EXPECT_EQ(uJson::DeserializeProfileSet(uJson::Serialize(set)), set);
    // An empty set is written compactly, with no line breaks.
    EXPECT_TRUE(uJson::Serialize(TPROFILESET{}) == "[]");
}

TEST(JsonCodec, ReadingRules)
{
    // NAME comes before name, so the first key wins. The string "5" is read as a number, 1.0 is
    // read as the integer 1, and keyMapCount stays 0 because counts are never recomputed.
    const TPROFILE read = uJson::DeserializeProfile(R"(
        // comments are allowed
        { "NAME": "first", "name": "second", "future": {"x": [1, 2]}, "ACTIVEMODE": 1,
          "modes": [ { "KEYMAPS": [ { "KEYMAPTYPE": 1, "Hidcode": 4, "keycode": "5" } ] }, {} ],
          "surfaceLight": { "lightup": 1.0 } })");
    EXPECT_EQ(read.name, "first");
    EXPECT_EQ(read.activeMode, 1);
    ASSERT_EQ(read.modes[0].keymaps.size(), 1u);
    EXPECT_EQ(read.modes[0].keymaps[0].keymapType, 1);
    EXPECT_EQ(read.modes[0].keymaps[0].hidcode, 4);
    EXPECT_EQ(read.modes[0].keymaps[0].keyCode, 5);
    EXPECT_EQ(read.modes[0].keyMapCount, 0) << "counts are taken as they stand";
    EXPECT_EQ(read.surfacelight.LightUp, 1);
    EXPECT_TRUE(read.modes[1].keymaps.empty());

    const TPROFILE noModes = uJson::DeserializeProfile(R"({"id": "{X}"})");
    // A missing modes member leaves the two default modes in place.
    EXPECT_EQ(noModes.modes, (std::array<TSETTINGMODE, 2>{}));
    EXPECT_EQ(noModes.id, "{X}");

    const TMACRO exactDuplicate = uJson::DeserializeMacro(R"({"name": "a", "name": "b"})");
    EXPECT_EQ(exactDuplicate.name, "a");
}

TEST(JsonCodec, MalformedDocumentsFail)
{
    // Modes must number exactly two and hold objects. activeMode must be a whole number that fits
    // a 32-bit int, and 2147483648 is one past the largest. The root must be an object, with
    // nothing after it, and the bytes must be valid UTF-8.
    const char* const bad[] = {
        R"({"modes": [{}]})",
        R"({"modes": [{}, {}, {}]})",
        R"({"modes": {}})",
        R"({"activeMode": "one"})",
        R"({"activeMode": {}})",
        R"({"activeMode": 1.5})",
        R"({"activeMode": 2147483648})",
        R"({"activeMode": true})",
        R"({"name": 5})",
        R"({"surfacelight": []})",
        R"([])",
        R"({"name": "x"} trailing)",
        "{\"name\": \"\xff\"}",
        "null",
        "{",
    };
    for (const char* doc : bad)
        EXPECT_THROW(uJson::DeserializeProfile(doc), EJsonError) << doc;
}

// The bytes the files have always had: other control characters as \u00xx with lower-case digits.
TEST(JsonCodec, ControlCharactersAreEscapedAsTheFilesHaveThem)
{
    TMACRO macro;
    macro.name = QString::fromUtf8("a\x01\x1f\x7f\b\f\t/\xE5\x90\x8D");
    const QByteArray text = uJson::Serialize(macro);
    EXPECT_TRUE(text.contains("\"name\": \"a\\u0001\\u001f\x7f\\b\\f\\t/\xE5\x90\x8D\",\r\n")) << text.constData();
    EXPECT_EQ(uJson::DeserializeMacro(text).name, macro.name);
}

TEST(JsonCodec, ByteOrderMarkTrailingCommentAndNulPaddingAreReadAndStrayBytesRefused)
{
    EXPECT_EQ(uJson::DeserializeMacro("\xEF\xBB\xBF{\"name\": \"m\"} // end").name, "m");
    // The explicit length 16 keeps the three NUL bytes, which may follow the root.
    EXPECT_EQ(uJson::DeserializeMacro(QByteArray("{\"name\": \"m\"}\0\0\0", 16)).name, "m"); // NUL padding
    // A surrogate pair escape becomes one four-byte UTF-8 character.
    EXPECT_EQ(uJson::DeserializeMacro(R"({"name": "\uD83D\uDE00"})").name, QString::fromUtf8("\xF0\x9F\x98\x80"));
    // The refused set is an embedded NUL (kept by the length 13), a lone low surrogate, a high
    // surrogate with no low one after it, a raw control byte inside a string, and a number with a
    // leading zero.
    const QByteArray bad[] = {QByteArray("{\"name\": \"\0\"}", 13), R"({"name": "\uDC00"})", R"({"name": "\uD800x"})",
                              "{\"name\": \"a\x01\"}", "{\"name\": 01}"};
    for (const QByteArray& doc : bad)
        EXPECT_THROW(uJson::DeserializeMacro(doc), EJsonError) << doc.constData();
}

TEST(JsonCodec, NestingOfTenIsReadAndElevenRefused)
{
    EXPECT_NO_THROW(uJson::DeserializeProfile(nestedProfile(10)));
    EXPECT_THROW(uJson::DeserializeProfile(nestedProfile(11)), EJsonError);
}

TEST(JsonCodec, GuidTextShape)
{
    // Upper-case hex in 8-4-4-4-12 groups inside braces. Two calls must give different texts.
    const QRegularExpression shape("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
    const QString a = NewGuidText();
    EXPECT_TRUE(shape.match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, NewGuidText());
}
