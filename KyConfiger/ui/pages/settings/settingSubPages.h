#pragma once
// The three sub-pages of the settings page as the page drives them: key mapping, lighting (a start
// page and an editor) and macros. The settings page only makes, shows, initialises and releases
// them; what each page shows is its own. Until a page is built, a placeholder stands in for it.

#include <QWidget>

#include <functional>
#include <memory>

// A sub-page that reloads its data each time it is entered.
class TSettingSubPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void INIT(QWidget* AOwner) = 0;
    virtual void UNINIT() = 0;
};

// The macro page: also stops a running recording when the user leaves the settings page.
class TMacroSubPage : public TSettingSubPage {
    Q_OBJECT
public:
    using TSettingSubPage::TSettingSubPage;
    virtual void StopRecord() = 0;
};

// The lighting start page: the user picks a light zone; its light index is -1 while the start page
// itself is to be shown, 0 (surface) or 1 (back face) while the editor is open for that zone.
class TLightStartSubPage : public TSettingSubPage {
    Q_OBJECT
public:
    using TSettingSubPage::TSettingSubPage;
    virtual int GetLightIndex() const = 0;
    virtual void SetLightIndex(int index) = 0;
    // Raised after the user picked a zone (or went back to the start page).
    virtual void SetSelectionChangedCallBack(std::function<void(QObject* Sender)> callBack) = 0;
};

// The lighting editor of one zone.
class TLightEditorSubPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void INIT(int lightType) = 0; // 0 surface light, 1 back-face light
    virtual void UNINIT() = 0;
    virtual void SetLightIndex(int index) = 0;
    // Raised when the user leaves the editor by its own return button.
    virtual void SetReturnCallBackEvent(std::function<void(QObject* Sender)> callBack) = 0;
};

// Makes the sub-pages inside `parent`; each is made on the first visit of its sub-page.
struct TSettingSubPageFactory {
    std::function<TSettingSubPage*(QWidget* parent)> makeKeymap;
    std::function<TLightStartSubPage*(QWidget* parent)> makeLight;
    std::function<TLightEditorSubPage*(QWidget* parent)> makeLightSetting;
    std::function<TMacroSubPage*(QWidget* parent)> makeMacro;
};

// The factory of the sub-pages that exist today (placeholders where a page is not built yet).
TSettingSubPageFactory DefaultSettingSubPages();
