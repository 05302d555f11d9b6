/*
 * Adds each language's font file to Qt's application font database on first use and removes it at
 * destruction. Load marks a font as tried at the first existing candidate, whatever the outcome.
 * FamilyOf falls back to the design name when no family was registered.
 */
#include "app/uPrivateFonts.h"

#include <QFile>
#include <QFontDatabase>

namespace {

const char* const kEnglishDesignName = "Futura LT Pro Book";
const char* const kChineseDesignName = "阿里巴巴普惠体";

} // namespace

TPrivateFonts::TPrivateFonts(const QString& programFolder)
    : TPrivateFonts({programFolder + QStringLiteral("/assets/fonts/en/FuturaLTProBook.otf"),
                     QStringLiteral("/usr/share/fonts/opentype/urw-base35/URWGothic-Book.otf")},
                    {programFolder + QStringLiteral("/assets/fonts/zh_CN/Alibaba-PuHuiTi-Regular.ttf"),
                     QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")})
{
}

TPrivateFonts::TPrivateFonts(QStringList englishCandidates, QStringList chineseCandidates)
{
    English.candidates = std::move(englishCandidates);
    English.designName = QString::fromUtf8(kEnglishDesignName);
    Chinese.candidates = std::move(chineseCandidates);
    Chinese.designName = QString::fromUtf8(kChineseDesignName);
}

TPrivateFonts::~TPrivateFonts()
{
    RemoveAll();
}

void TPrivateFonts::Load(Font& font)
{
    if (font.updated)
        return;
    for (const QString& path : font.candidates) {
        // Missing paths are skipped, but only the first existing one is tried, so a failed add
        // never falls through to later candidates.
        if (!QFile::exists(path))
            continue;
        font.id = QFontDatabase::addApplicationFont(path);
        const QStringList families = font.id >= 0 ? QFontDatabase::applicationFontFamilies(font.id) : QStringList();
        if (!families.isEmpty())
            font.family = families.first();
        font.updated = true; // also when adding failed: it is not tried again
        return;
    }
}

QString TPrivateFonts::FamilyOf(const Font& font)
{
    return font.family.isEmpty() ? font.designName : font.family;
}

void TPrivateFonts::RemoveAll()
{
    for (Font* font : {&English, &Chinese}) {
        if (font->id >= 0)
            QFontDatabase::removeApplicationFont(font->id);
        // Resetting id to -1 makes any later RemoveAll, including the destructor's after an
        // explicit call, remove nothing twice.
        font->id = -1;
    }
}
