#pragma once
// Empty stand-ins for the settings page's sub-pages that are not built yet. They can be navigated
// to, count how often they were initialised and keep the state the settings page hands them.

#include "pages/settings/settingSubPages.h"

// An empty page with a caption naming it; stands in for the key-mapping page and the macro page.
class TPlaceholderPage : public TMacroSubPage {
    Q_OBJECT
public:
    TPlaceholderPage(QWidget* parent, const QString& name, const QString& caption);
    void INIT(QWidget* AOwner) override;
    void UNINIT() override { ++FUninitCount; }
    void StopRecord() override { ++FStopRecordCount; }

    int InitCount() const { return FInitCount; }
    int UninitCount() const { return FUninitCount; }
    int StopRecordCount() const { return FStopRecordCount; }
    QWidget* Owner() const { return FOwner; }

private:
    QWidget* FOwner = nullptr;
    int FInitCount = 0;
    int FUninitCount = 0;
    int FStopRecordCount = 0;
};

// The lighting start page's stand-in: SelectLight acts as the user's pick of a zone.
class TPlaceholderLightStart : public TLightStartSubPage {
    Q_OBJECT
public:
    explicit TPlaceholderLightStart(QWidget* parent);
    void INIT(QWidget*) override { ++FInitCount; }
    void UNINIT() override { ++FUninitCount; }
    int GetLightIndex() const override { return FLightIndex; }
    void SetLightIndex(int index) override { FLightIndex = index; }
    void SetSelectionChangedCallBack(std::function<void(QObject* Sender)> callBack) override;

    void SelectLight(int index);
    int InitCount() const { return FInitCount; }
    int UninitCount() const { return FUninitCount; }

private:
    std::function<void(QObject*)> FSelectionChanged;
    int FLightIndex = -1;
    int FInitCount = 0;
    int FUninitCount = 0;
};

// The lighting editor's stand-in: GoBack acts as the user's click on its return button.
class TPlaceholderLightEditor : public TLightEditorSubPage {
    Q_OBJECT
public:
    explicit TPlaceholderLightEditor(QWidget* parent);
    void INIT(int lightType) override;
    void UNINIT() override { ++FUninitCount; }
    void SetLightIndex(int index) override { FLightIndex = index; }
    void SetReturnCallBackEvent(std::function<void(QObject* Sender)> callBack) override;

    void GoBack();
    int InitCount() const { return FInitCount; }
    int UninitCount() const { return FUninitCount; }
    int LightType() const { return FLightType; }
    int LightIndex() const { return FLightIndex; }

private:
    std::function<void(QObject*)> FReturn;
    int FLightType = -1;
    int FLightIndex = -1;
    int FInitCount = 0;
    int FUninitCount = 0;
};
