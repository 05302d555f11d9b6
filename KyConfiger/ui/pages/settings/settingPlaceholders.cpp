/*
 * Implements the placeholder sub-pages, which keep what the settings page hands them (owner, light
 * index, light type and callbacks) and count their INIT and UNINIT calls. It also builds the
 * default sub-page factory.
 */
#include "pages/settings/settingPlaceholders.h"

#include "pages/keymap/keymapUnit.h"

#include "controls/mlSkin/MlSkinLabel.h"
#include "pages/light/light.h"
#include "pages/light/lightSetting.h"
#include "pages/macro/macro.h"


namespace {

// Names the page and puts a caption on it that says which page stands here.
void labelPlaceholder(QWidget* page, const QString& name, const QString& caption)
{
    // The caption label is named after the page plus "Caption", for example "FrameLight1Caption",
    // so it can be found by name.
    page->setObjectName(name);
    auto* label = new TMlSkinLabel(page);
    label->setObjectName(name + QStringLiteral("Caption"));
    label->setCaption(caption);
    label->setFontColor(0xAAAAAA);
    label->setGeometry(40, 40, 600, 30);
}

} // namespace

TPlaceholderPage::TPlaceholderPage(QWidget* parent, const QString& name, const QString& caption)
    : TMacroSubPage(parent)
{
    labelPlaceholder(this, name, caption);
}

void TPlaceholderPage::INIT(QWidget* AOwner)
{
    FOwner = AOwner;
    // Each INIT call is counted, so a repeated entry into the page shows up as a higher InitCount.
    ++FInitCount;
}

TPlaceholderLightStart::TPlaceholderLightStart(QWidget* parent) : TLightStartSubPage(parent)
{
    labelPlaceholder(this, QStringLiteral("FrameLight1"), QStringLiteral("Lighting"));
}

void TPlaceholderLightStart::SetSelectionChangedCallBack(std::function<void(QObject* Sender)> callBack)
{
    FSelectionChanged = std::move(callBack);
}

void TPlaceholderLightStart::SelectLight(int index)
{
    // The index is stored before the callback runs, so a handler that reads GetLightIndex sees the
    // new zone. With no callback set, the index is only stored.
    FLightIndex = index;
    if (FSelectionChanged)
        FSelectionChanged(this);
}

TPlaceholderLightEditor::TPlaceholderLightEditor(QWidget* parent) : TLightEditorSubPage(parent)
{
    labelPlaceholder(this, QStringLiteral("FrameLightSetting1"), QStringLiteral("Lighting editor"));
}

void TPlaceholderLightEditor::INIT(int lightType)
{
    FLightType = lightType;
    ++FInitCount;
}

void TPlaceholderLightEditor::SetReturnCallBackEvent(std::function<void(QObject* Sender)> callBack)
{
    FReturn = std::move(callBack);
}

void TPlaceholderLightEditor::GoBack()
{
    // Without a return callback this does nothing, as the user's return click would have no
    // receiver.
    if (FReturn)
        FReturn(this);
}

// Each maker builds its page inside the given parent only when it is called, so no page exists
// until the settings page first asks for it. The four makers return TFrameKeymap, TFrameLight,
// TFrameLightSetting and TFrameMacro.
TSettingSubPageFactory DefaultSettingSubPages()
{
    return {
        [](QWidget* parent) -> TSettingSubPage* { return new TFrameKeymap(parent); },
        [](QWidget* parent) -> TLightStartSubPage* { return new TFrameLight(parent); },
        [](QWidget* parent) -> TLightEditorSubPage* { return new TFrameLightSetting(parent); },
        [](QWidget* parent) -> TMacroSubPage* { return new TFrameMacro(parent); },
    };
}
