#pragma once
// The private fonts of the two interface languages. Each is added to the process at most once, the
// first time its language is applied, from the first of its candidate files that exists; a missing
// file is silent and leaves the design fonts. Every added font is removed once at release.

#include <QString>
#include <QStringList>

class TPrivateFonts {
public:
    struct Font {
        QStringList candidates;  // file paths, the first that exists is used
        QString designName;      // the name the forms know the font by
        bool updated = false;    // tried once (also when adding failed)
        int id = -1;             // Qt's id of the added font, -1 when none
        QString family;          // the family the file brought, empty when none
    };

    // Candidates in the program's own folder ("assets/fonts/...") and then the free fonts of the
    // Debian packages the setup installs.
    explicit TPrivateFonts(const QString& programFolder);
    TPrivateFonts(QStringList englishCandidates, QStringList chineseCandidates);
    ~TPrivateFonts();
    TPrivateFonts(const TPrivateFonts&) = delete;
    TPrivateFonts& operator=(const TPrivateFonts&) = delete;

    // Adds the font once when a candidate exists; afterwards does nothing.
    void Load(Font& font);

    // The family to set for `font`: the one its file brought, else its design name.
    static QString FamilyOf(const Font& font);

    // Removes each added font once.
    void RemoveAll();

    Font English;
    Font Chinese;
};
