/*
 * Provides simple sub pages for the settings window: a captioned page used for key mapping and for
 * macros, a light start page and a light editor. They record the calls they get and pass selection
 * and return on to their callbacks. DefaultSettingSubPages bundles one creator for each of them.
 */
#include "settingPlaceholders.h"

#include "mlSkin/MlSkinLabel.h"


namespace {

void nameWidget(QWidget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
}

} // namespace

TPlaceholderPage::TPlaceholderPage(QWidget* parent, const QString& name, const QString& caption)
    : TMacroSubPage(parent), FCaption(new TMlSkinLabel(this))
{
    // The caption's object name is derived from the page's, for example "FrameMacro1Caption".
    setObjectName(name);
    FCaption->setObjectName(name + QStringLiteral("Caption"));
    FCaption->setCaption(caption);
    FCaption->setFontColor(0xAAAAAA);
    FCaption->setGeometry(40, 40, 600, 30);
}

void TPlaceholderPage::INIT(QWidget* AOwner)
{
    FOwner = AOwner;
    // The count records how many times INIT ran; repeated calls keep the latest owner.
    ++FInitCount;
}

TPlaceholderLightStart::TPlaceholderLightStart(QWidget* parent) : TLightStartSubPage(parent)
{
    nameWidget(this, "FrameLight1");
}

void TPlaceholderLightStart::SetSelectionChangedCallBack(std::function<void(QObject* Sender)> callBack)
{
    FSelectionChanged = std::move(callBack);
}

void TPlaceholderLightStart::SelectLight(int index)
{
    // The index is stored before the callback runs, so the callback sees the new selection;
    // without a callback only the index changes.
    FLightIndex = index;
    if (FSelectionChanged)
        FSelectionChanged(this);
}

TPlaceholderLightEditor::TPlaceholderLightEditor(QWidget* parent) : TLightEditorSubPage(parent)
{
    nameWidget(this, "FrameLightSetting1");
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
    // Without a return callback, going back does nothing.
    if (FReturn)
        FReturn(this);
}

TSettingSubPageFactory DefaultSettingSubPages()
{
    // The creators follow the factory's order: key mapping page, light start, light editor, macro
    // page.
    return {
        [](QWidget* parent) -> TSettingSubPage* {
            return new TPlaceholderPage(parent, QStringLiteral("FrameKeymap1"), QStringLiteral("Key mapping"));
        },
        [](QWidget* parent) -> TLightStartSubPage* { return new TPlaceholderLightStart(parent); },
        [](QWidget* parent) -> TLightEditorSubPage* { return new TPlaceholderLightEditor(parent); },
        [](QWidget* parent) -> TMacroSubPage* {
            return new TPlaceholderPage(parent, QStringLiteral("FrameMacro1"), QStringLiteral("Macro"));
        },
    };
}
