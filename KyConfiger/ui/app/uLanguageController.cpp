/*
 * Installs or removes a single English translator on the application, so Qt's translate calls
 * return English or the source text. It then records the id in force and announces the switch.
 */
#include "app/uLanguageController.h"

#include "debugLog.h"
#include "gl.h"

#include <QCoreApplication>

TLanguageController::TLanguageController(QObject* parent) : QObject(parent)
{
    if (!FEnglish.load(QStringLiteral(":/i18n/ky_en.qm")))
        platform::debugLog("TLanguageController: the English translation is missing");
}

TLanguageController::~TLanguageController()
{
    if (FEnglishInstalled)
        QCoreApplication::removeTranslator(&FEnglish);
}

void TLanguageController::SetLanguage(int langId)
{
    const bool english = langId != kLangIdSource;
    // Only a change of state touches the translator. FEnglishInstalled follows whether the install
    // or removal actually succeeded.
    if (english && !FEnglishInstalled)
        FEnglishInstalled = QCoreApplication::installTranslator(&FEnglish);
    else if (!english && FEnglishInstalled)
        FEnglishInstalled = !QCoreApplication::removeTranslator(&FEnglish);
    FLanguageId = english ? kLangIdEnglish : kLangIdSource;
    SetActiveLangID(FLanguageId);
    emit LanguageChanged();
}
