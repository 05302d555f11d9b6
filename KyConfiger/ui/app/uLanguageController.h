#pragma once
// The language controller: switches the configurator's texts between the source language (2052,
// Chinese, the texts in the code) and the stored English translation (every other id, kept as
// 2057). Widgets retranslate on Qt's LanguageChange event; LanguageChanged follows every switch.

#include <QObject>
#include <QTranslator>

class TLanguageController : public QObject {
    Q_OBJECT
public:
    explicit TLanguageController(QObject* parent = nullptr);
    ~TLanguageController() override;

    // The language in force: 2052 or 2057.
    int LanguageId() const { return FLanguageId; }

    // Switches to 2052, or to the English translation for any other id, and raises LanguageChanged
    // (also when the language stays the same).
    void SetLanguage(int langId);

signals:
    void LanguageChanged();

private:
    QTranslator FEnglish;
    bool FEnglishInstalled = false;
    int FLanguageId = 2052;
};
