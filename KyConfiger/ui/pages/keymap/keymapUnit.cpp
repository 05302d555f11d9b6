/*
 * Builds the key-mapping page and routes its events between the keyboard pictures, the chooser,
 * the profile store and the keyboard. The constructor lays out the controls and the profile menu.
 * INIT seeds the selected key and queues the working-mode and profile reload behind a generation
 * counter, and UNINIT cancels that reload and releases the children. A key clicked on either
 * picture is looked up in the profile store and handed to the chooser; the assignment the chooser
 * returns updates the badges and, in play mode, goes to the play-mode writer. The device link and
 * the writer are built on first use from the injected services, and Writer() dereferences FKIT, so
 * it needs an INIT that found a kit.
 */
#include "pages/keymap/keymapUnit.h"

#include "app/frmMain.h"
#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/mlSkin/MlSkinPanel.h"
#include "controls/uiButton.h"
#include "controls/uiPanel.h"
#include "controls/uiSwitchButton.h"
#include "debugLog.h"
#include "dialogs/frmSettingBorder.h"
#include "pages/keymap/keymapDeviceLink.h"
#include "pages/keymap/keymapPlayModeWriter.h"
#include "pages/keymap/keymapProfileList.h"
#include "pages/keymap/keymapSetting.h"
#include "pages/settings/setting.h"
#include "pictures/TavKeyboardDefaultLayout.h"
#include "pictures/TavKeyboardFNLayout.h"
#include "uGlobalKits.h"
#include "uProfile.h"
#include "uiKeyCode.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QMenu>
#include <QThread>

namespace {

// Page geometry.
constexpr int kLeftStrip = 40;
constexpr int kTopSpace = 50;
constexpr int kCentreWidth = 820;
constexpr int kPicturesHeight = 303;
// 980 - 120 = 860, and the mode switch and profile list are about 120 wide, so the right column
// ends at the page's right edge.
constexpr int kRightColumnLeft = TFrameKeymap::kWidth - 120;
constexpr int kCaptionHeight = 40;
constexpr int kChooserHeight = 268;
constexpr int kLayerButtonWidth = 65;
constexpr int kLayerButtonHeight = 33;
constexpr int kLayerButtonGroup = 11;

// The key selected when each visit starts, before any click.
constexpr int kEscapeHidCode = 41;
// FLAYOUTMODE starts at 1 in the header, which is this default layer.
constexpr int kDefaultLayer = 1;
constexpr int kFnLayer = 2;

// The context is fixed, so these free functions and the page's members share one translation
// context.
QString pageText(const char* source)
{
    return QCoreApplication::translate("TFrameKeymap", source);
}

// The two layer buttons differ only in name and position; ShowLayer marks the active one by
// pressing it down, which shows the pressed colour.
TMlSkinColorButton* makeLayerButton(QWidget* parent, const char* name, int left, int top)
{
    auto* button = new TMlSkinColorButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, top, kLayerButtonWidth, kLayerButtonHeight);
    button->setNormalColor(0x191919);
    button->setHotColor(0x3C3C3C);
    button->setPressedColor(clAccent);
    button->setBorderColor(0x4A4A4A);
    button->setGroupIndex(kLayerButtonGroup);
    SkinFont font = button->Font();
    font.Color = clWhite;
    button->setSkinFont(font);
    button->setHotFont(font);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Backs both openFile and saveFile. Cancelling or selecting nothing returns an empty string, which
// callers treat as a cancel. Saving allows a new file name; opening requires an existing file.
QString fileDialog(bool save, QWidget* owner, const QString& title, const QString& folder, const QString& filter,
                   const QString& suffix)
{
    QFileDialog dialog(owner, title, folder, filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(suffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true); // an export replaces without asking
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// The chooser's function button whose caption names a kind of assignment in the key hint.
int functionTagOfType(int keymapType)
{
    // Returns 0 for any type without a chooser button, and OnShowKeymap shows no hint for 0.
    // Remaps never reach this switch; they are handled before it.
    switch (keymapType) {
    case kmtDisabled: return TFrameKeymapSetting::tagDisable;
    case kmtMouse: return TFrameKeymapSetting::tagMouse;
    case kmtCombination: return TFrameKeymapSetting::tagCombo;
    case kmtMacro: return TFrameKeymapSetting::tagMacro;
    case kmtLaunchProgram: return TFrameKeymapSetting::tagApp;
    case kmtSwitchProfile: return TFrameKeymapSetting::tagProfile;
    case kmtTypeText: return TFrameKeymapSetting::tagText;
    default: return 0;
    }
}

} // namespace

// Each lambda looks up the main window when it is called, so a page with no main window runs
// without progress feedback and opens the name dialog as not full screen.
TFrameKeymapServices DefaultKeymapServices()
{
    TFrameKeymapServices services;
    services.makeLink = [] { return std::make_unique<TKyHidKeymapLink>(); };
    services.askProfileName = [](QWidget* owner, const QString& title, const QString& okText, const QString& name,
                                 TFormNotifyEvent callback) {
        const TTavrondCFG* main = MainForm();
        TFormSettingBorder::OpenProfileName(owner, main && main->isFullScreen(), title, okText, name,
                                            std::move(callback));
    };
    services.openFile = [](QWidget* owner, const QString& title, const QString& folder, const QString& filter,
                           const QString& suffix) { return fileDialog(false, owner, title, folder, filter, suffix); };
    services.saveFile = [](QWidget* owner, const QString& title, const QString& folder, const QString& filter,
                           const QString& suffix) { return fileDialog(true, owner, title, folder, filter, suffix); };
    services.pause = [](int ms) { TGlobalKits::SleepMs(QCoreApplication::instance(), ms); };
    services.pumpMessages = [] { QCoreApplication::processEvents(); };
    services.showProgress = [](int percent) {
        if (TTavrondCFG* main = MainForm())
            main->updateSettingProgress(percent);
    };
    services.hideProgress = [] {
        if (TTavrondCFG* main = MainForm())
            main->HideSettingProgress();
    };
    return services;
}

// Retranslate fills the texts of both the menu actions and the layer buttons, so it must run after
// both Create calls. The profile-index signal is connected only if a main window exists at
// construction.
TFrameKeymap::TFrameKeymap(QWidget* parent, TFrameKeymapServices services)
    : TSettingSubPage(parent), FServices(std::move(services))
{
    setObjectName(QStringLiteral("FrameKeymap1"));
    resize(kWidth, kHeight);
    CreateComponents();
    CreateProfileMenu();
    Retranslate();
    if (TTavrondCFG* main = MainForm())
        connect(main, &TTavrondCFG::DeviceProfileIndexChanged, this, &TFrameKeymap::ON_WM_DEVICE_PROFILE_INDEX_CHANGED);
}

TFrameKeymap::~TFrameKeymap()
{
    // The link outlives the page: it must not report progress to a page that is gone.
    if (FLink)
        FLink->SetApp({});
}

void TFrameKeymap::CreateComponents()
{
    SBTNMODE = new TuiSwitchButton(this);
    SBTNMODE->setObjectName(QStringLiteral("SBTNMODE"));
    SBTNMODE->setGeometry(kRightColumnLeft, kTopSpace, 120, 26);
    SBTNMODE->setNormalText(QStringLiteral("ENT"));
    SBTNMODE->setActiveText(QStringLiteral("Play"));
    SBTNMODE->setNormalImage(QStringLiteral("radio-mode-on-em-30"));
    SBTNMODE->setActiveImage(QStringLiteral("radio-mode-off-em-30"));
    SBTNMODE->setNormalColor(clTextGrey);
    SBTNMODE->setActiveColor(clWhite);
    SBTNMODE->setLabelWidth(60);
    SBTNMODE->setCursor(Qt::PointingHandCursor);
    SBTNMODE->Loaded();
    // Every switch change goes to SBTNMODEChange, which stores the new mode and reloads the
    // profiles.
    connect(SBTNMODE, &TuiSwitchButton::OnChange, this, [this] { SBTNMODEChange(); });

    kyprofileLIST = new TKeymapProfileList(this);
    kyprofileLIST->setGeometry(kRightColumnLeft, kTopSpace + 33, 118, 26);
    connect(kyprofileLIST, &TKeymapProfileList::OnChange, this, [this] { OnProfileListSelChanged(); });

    BTNOPENPROFILE = new TMlSkinColorButton(this);
    BTNOPENPROFILE->setObjectName(QStringLiteral("BTNOPENPROFILE"));
    BTNOPENPROFILE->setGeometry(kRightColumnLeft, kTopSpace + 82, 54, 17);
    BTNOPENPROFILE->setAlpha(0);
    BTNOPENPROFILE->setBorderSides(TSides{false, false, false, false});
    BTNOPENPROFILE->setPicture(QStringLiteral("threepoint30"));
    BTNOPENPROFILE->setCursor(Qt::PointingHandCursor);
    // The menu opens just below the button's bottom-left corner, in global coordinates.
    connect(BTNOPENPROFILE, &TMlSkinColorButton::Click, this,
            [this] { pmProfile->popup(BTNOPENPROFILE->mapToGlobal(QPoint(0, BTNOPENPROFILE->height()))); });

    KEYBOARDBACKLIGHT = new TMlSkinPanel(this);
    KEYBOARDBACKLIGHT->setObjectName(QStringLiteral("KEYBOARDBACKLIGHT"));
    KEYBOARDBACKLIGHT->setGeometry(kLeftStrip + 3, kTopSpace, 814, 256);
    KEYBOARDBACKLIGHT->setColor(0x191919);
    KEYBOARDBACKLIGHT->setBorderAlpha(0);

    TTavKeyboardDefaultLayout1 = new TTavKeyboardDefaultLayout(this);
    TTavKeyboardFNLayout1 = new TTavKeyboardFNLayout(this);
    // Both pictures share one rectangle; ShowLayer hides one of them, so only one is ever visible.
    for (QWidget* picture : {static_cast<QWidget*>(TTavKeyboardDefaultLayout1), static_cast<QWidget*>(TTavKeyboardFNLayout1)})
        picture->setGeometry(kLeftStrip + 7, kTopSpace + 3, TKeyboardPicture::kWidth, TKeyboardPicture::kHeight);

    const int layerTop = kTopSpace + 256 + 8;
    // 40 + 820 / 2 - 65 - 4 = 381, so the default button spans 381 to 446 and the FN button starts
    // at 446 + 8 = 454, leaving the 8-pixel gap centred on x = 450, the middle of the centre
    // strip.
    const int layerLeft = kLeftStrip + kCentreWidth / 2 - kLayerButtonWidth - 4;
    BTNGODEFAULTLAYOUT = makeLayerButton(this, "BTNGODEFAULTLAYOUT", layerLeft, layerTop);
    BTNFNLAYOUT = makeLayerButton(this, "BTNFNLAYOUT", layerLeft + kLayerButtonWidth + 8, layerTop);
    connect(BTNGODEFAULTLAYOUT, &TMlSkinColorButton::Click, this, &TFrameKeymap::ONGODEFAULTLAYOUT);
    connect(BTNFNLAYOUT, &TMlSkinColorButton::Click, this, &TFrameKeymap::ONGOFNLAYOUT);
    // While the pointer is over the other layer's button, the current one shows released.
    for (TMlSkinColorButton* button : {BTNGODEFAULTLAYOUT, BTNFNLAYOUT}) {
        const int layer = button == BTNGODEFAULTLAYOUT ? kDefaultLayer : kFnLayer;
        TMlSkinColorButton* other = button == BTNGODEFAULTLAYOUT ? BTNFNLAYOUT : BTNGODEFAULTLAYOUT;
        // FLAYOUTMODE is read when the event fires. On the default layer (1), hovering the FN
        // button (2) releases the default button, and leaving presses it down again.
        connect(button, &TMlSkinColorButton::MouseEnter, this, [this, layer, other] {
            if (FLAYOUTMODE != layer)
                other->setDown(false);
        });
        connect(button, &TMlSkinColorButton::MouseLeave, this, [this, layer, other] {
            if (FLAYOUTMODE != layer)
                other->setDown(true);
        });
    }

    // 50 + 303 + 5 = 358; the chooser starts at 398 and ends at 398 + 268 = 666, the page height.
    const int captionTop = kTopSpace + kPicturesHeight + 5;
    LBLCUSTOMAREA = new TuiPanel(this);
    LBLCUSTOMAREA->setObjectName(QStringLiteral("LBLCUSTOMAREA"));
    LBLCUSTOMAREA->setGeometry(kLeftStrip, captionTop, kCentreWidth, kCaptionHeight);
    LBLCUSTOMAREA->setAlpha(0);
    LBLCUSTOMAREA->setBorderAlpha(0);
    LBLCUSTOMAREA->setAlignmentVertical(taVerticalCenter);
    LBLCUSTOMAREA->setFontColor(clWhite);

    FrameKeyMapSetting1 = new TFrameKeymapSetting(this);
    FrameKeyMapSetting1->setGeometry(kLeftStrip, captionTop + kCaptionHeight, kCentreWidth, kChooserHeight);
    // Sets the first button states and picture visibility before any visit.
    ShowLayer(kDefaultLayer);
}

void TFrameKeymap::CreateProfileMenu()
{
    pmProfile = new QMenu(this);
    pmProfile->setObjectName(QStringLiteral("pmProfile"));
    pmProfile->setStyleSheet(QStringLiteral("QMenu { background: #191919; color: #aaaaaa; border: 1px solid #4a4a4a; }"
                                            "QMenu::item { padding: 6px 24px 6px 12px; }"
                                            "QMenu::item:selected { background: #f14c00; color: #ffffff; }"));
    // Actions start with empty text; Retranslate fills it in, so it runs again after each language
    // change.
    const auto add = [this](const char* name, void (TFrameKeymap::*handler)()) {
        QAction* item = pmProfile->addAction(QString());
        item->setObjectName(QString::fromLatin1(name));
        connect(item, &QAction::triggered, this, handler);
        return item;
    };
    profileMenuNew = add("profileMenuNew", &TFrameKeymap::profileMenuNewClick);
    profileMenuRename = add("profileMenuRename", &TFrameKeymap::profileMenuRenameClick);
    profileMenuDelete = add("profileMenuDelete", &TFrameKeymap::profileMenuDeleteClick);
    profileMenuImport = add("profileMenuImport", &TFrameKeymap::profileMenuImportClick);
    profileMenuExport = add("profileMenuExport", &TFrameKeymap::profileMenuExportClick);
    profileMenuRestoretodefault = add("profileMenuRestoretodefault", &TFrameKeymap::profileMenuRestoretodefaultClick);
    profileMenuSync = add("profileMenuSync", &TFrameKeymap::profileMenuSyncClick);
}

void TFrameKeymap::Retranslate()
{
    profileMenuNew->setText(pageText("新建"));
    profileMenuRename->setText(pageText("重命名"));
    profileMenuDelete->setText(pageText("删除"));
    profileMenuImport->setText(pageText("导入"));
    profileMenuExport->setText(pageText("导出"));
    profileMenuRestoretodefault->setText(pageText("恢复默认"));
    profileMenuSync->setText(pageText("同步"));
    BTNGODEFAULTLAYOUT->setText(pageText("默认"));
    // The FN caption is the same in every language.
    BTNFNLAYOUT->setText(QStringLiteral("FN"));
    LBLCUSTOMAREA->setCaption(pageText("自定义区域："));
}

void TFrameKeymap::changeEvent(QEvent* event)
{
    // The base class handles the event first; only language and font changes get extra work.
    TSettingSubPage::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    else if (event->type() == QEvent::FontChange)
        ONFONTCHANGE();
}

// The frame's font family goes to the profile menu and both layer buttons.
void TFrameKeymap::ONFONTCHANGE()
{
    // Only the family is replaced; the sizes and colours of the menu and button fonts stay as they
    // were.
    QFont menuFont = pmProfile->font();
    menuFont.setFamily(font().family());
    pmProfile->setFont(menuFont);
    for (TMlSkinColorButton* button : {BTNGODEFAULTLAYOUT, BTNFNLAYOUT}) {
        SkinFont normal = button->Font();
        normal.face.setFamily(font().family());
        button->setSkinFont(normal);
        SkinFont hot = button->HotFont();
        hot.face.setFamily(font().family());
        button->setHotFont(hot);
    }
}

// ---- Visits ----

void TFrameKeymap::INIT(QWidget* AOwner)
{
    // FKIT is fetched again on every visit. FSettingPage is set only when the owner is a settings
    // page; without one, OnShowKeymap shows no hints. With no kit, INIT returns before binding
    // anything.
    FKIT = MainFormGlobalKits();
    if (auto* settingPage = qobject_cast<TFrameSETTING*>(AOwner))
        FSettingPage = settingPage;
    if (!FKIT)
        return;

    // The stored assignment of the escape key fills the struct. KeyLocation is reset after the
    // lookup, so the selection starts on the default layer whatever the stored entry holds.
    FCURRENTKEYMAP = TKEYMAP{};
    FCURRENTKEYMAP.hidcode = kEscapeHidCode;
    FCURRENTKEYMAP.keyName = KeyNameOfHidCode(kEscapeHidCode, false);
    FKIT->ProfileClass()->getCurrentKeyMap(kEscapeHidCode, 0, FCURRENTKEYMAP);
    FCURRENTKEYMAP.KeyLocation = 0;
    FrameKeyMapSetting1->KEYNAME->setText(KeyNameOfHidCode(FCURRENTKEYMAP.hidcode, false));

    ShowLayer(kDefaultLayer);

    // The working mode and the list are applied once INIT has returned, as the main thread gets to it;
    // until then the chooser and the FN picture work with the previous mode.
    const int generation = ++FHandOffGeneration;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation != FHandOffGeneration)
                return;
            ApplyDeviceWorkingMode();
            ReloadProfilesForMode();
        },
        Qt::QueuedConnection);

    // These bindings use the previous FWorkingMode. ReloadProfilesForMode later rebinds the
    // chooser and the FN picture with the device's mode; the default picture takes no mode and is
    // bound only here.
    BindChooser();
    TTavKeyboardDefaultLayout1->SETCALLBACK(
        FCURRENTKEYMAP, [this](QObject* s, TKEYMAP k, bool c) { OnDefLayoutKeySelectReturn(s, k, c); }, showCallback());
    BindFNPicture();
}

// Both pictures forward their hover show and hide requests through this one callback to
// OnShowKeymap.
TKeyMapFuncShowNotifyEvent TFrameKeymap::showCallback()
{
    return [this](QObject* sender, int hidcode, int keyLocation, int left, int top, int width, int height, bool show) {
        OnShowKeymap(sender, hidcode, keyLocation, left, top, width, height, show);
    };
}

// The FN picture is bound with the current working mode, so it must be bound again whenever the
// mode changes.
void TFrameKeymap::BindFNPicture()
{
    TTavKeyboardFNLayout1->SETCALLBACK(
        FWorkingMode, FCURRENTKEYMAP, [this](QObject* s, TKEYMAP k, bool c) { OnFNLayoutKeySelectReturn(s, k, c); },
        showCallback());
}

void TFrameKeymap::UNINIT()
{
    ++FHandOffGeneration; // a hand-off still waiting does nothing
    FrameKeyMapSetting1->UNINIT();
    TTavKeyboardDefaultLayout1->UNINIT();
    TTavKeyboardFNLayout1->UNINIT();
    ClearKeyTables();
}

// The chooser is re-initialised and rebound on every layer switch and every reload, so it always
// holds the current mode and layer.
void TFrameKeymap::BindChooser()
{
    FrameKeyMapSetting1->INIT();
    FrameKeyMapSetting1->SETCALLBACK(FWorkingMode, FLAYOUTMODE, FCURRENTKEYMAP,
                                     [this](QObject* s, TKEYMAP k) { onKeyMapSettingChanged(s, k); });
}

// ---- Working mode and profiles ----

void TFrameKeymap::ApplyDeviceWorkingMode()
{
    // Normal mode is used if the query leaves the value unchanged. The first call here creates the
    // device link and the writer.
    int mode = kWorkModeNormal;
    FKIT->GetWorkingMode(Link().GetWorkingPID(), mode);
    FWorkingMode = mode;
    SBTNMODE->setChecked(FWorkingMode != kWorkModeNormal);
    FKIT->ProfileClass()->LoadProfileListByWorkMode(FWorkingMode);
    Writer().SetMode(FWorkingMode);
}

void TFrameKeymap::ReloadProfilesForMode()
{
    // Runs after the mode has changed: it reloads the list, picks a slot, loads that profile,
    // adjusts the menu and, in play mode, syncs the device before refreshing the key views.
    TProfileClass& store = *FKIT->ProfileClass();
    store.LoadProfileListByWorkMode(FWorkingMode);
    QString currentId;
    QString currentPath;
    FKIT->GetCurrentProfilePath(FWorkingMode, currentId, currentPath);

    // Only normal mode creates the default profile; an empty play-mode list stays empty and leaves
    // no slot selected.
    if (FWorkingMode == kWorkModeNormal && store.profileList().isEmpty()) {
        // A first start: the default profile is listed from the start, as after deleting the last one.
        store.createProfile(store.getDefaultProfilePath());
        store.LoadProfileList(getDataFolder());
    }
    kyprofileLIST->setProfilePaths(store.profileList());
    const int matched = IndexOfProfile(currentPath);
    // The device's current path wins; if it is not listed the first profile is used, and -1 only
    // when the list is empty. Example: an unknown path with three profiles selects slot 0.
    kyprofileLIST->selectQuietly(matched >= 0 ? matched : (store.profileList().isEmpty() ? -1 : 0));
    if (SelectedSlot() >= 0) {
        // A load failure is only logged; the rest still runs, so the views show whatever the store
        // holds.
        try {
            store.loadProfile(store.profileList().at(SelectedSlot()));
        } catch (const std::exception& error) {
            platform::debugLog("ReloadProfilesForMode: %s", error.what());
        }
    }
    ApplyMenuForMode();

    if (FWorkingMode == kWorkModePlay && SelectedSlot() >= 0) {
        Writer().SelectSlot(SelectedSlot(), true);
        SyncProfileToDevice();
    }

    // The key is looked up first, so the badges and the chooser show the new profile's entry for
    // the same key and layer location.
    LookUpCurrentKey();
    BindFNPicture();
    UpdateBadges();
    BindChooser();
    FrameKeyMapSetting1->CurrentKeyMapChange(FWorkingMode, FLAYOUTMODE, FCURRENTKEYMAP);
    FKIT->NotifyPlayorEntModeChange(FWorkingMode);
}

void TFrameKeymap::ApplyMenuForMode()
{
    // Import, Export and Restore are never hidden here; only New, Rename, Delete and Sync change
    // with the mode.
    const bool normal = FWorkingMode == kWorkModeNormal;
    profileMenuNew->setVisible(normal);
    profileMenuRename->setVisible(normal);
    profileMenuDelete->setVisible(normal);
    profileMenuSync->setVisible(!normal);
}

void TFrameKeymap::SBTNMODEChange()
{
    // The new mode is stored through the kit and given to the writer before the reload, so the
    // list loaded is the one for the new mode. Only a switch to normal forces the default layer;
    // play keeps the current layer.
    FWorkingMode = SBTNMODE->Checked() ? kWorkModePlay : kWorkModeNormal;
    FKIT->SetWorkingMode(Link().GetWorkingPID(), FWorkingMode);
    Writer().SetMode(FWorkingMode);
    if (FWorkingMode == kWorkModeNormal)
        ShowLayer(kDefaultLayer);
    ReloadProfilesForMode();
}

// The list is reloaded before the bounds check, so a slot past its end returns without loading.
// Any std::exception is logged and skips the remaining steps. Normal mode notifies a profile
// change; play mode selects the device slot and syncs the whole profile.
void TFrameKeymap::OnProfileListSelChanged()
{
    const int slot = SelectedSlot();
    if (slot < 0 || !FKIT)
        return;
    TProfileClass& store = *FKIT->ProfileClass();
    try {
        store.LoadProfileListByWorkMode(FWorkingMode);
        if (slot >= store.profileList().size())
            return;
        store.loadProfile(store.profileList().at(slot));
        WriteCurrentProfileOfMode();
        RefreshCurrentKey();
        if (FWorkingMode == kWorkModeNormal) {
            FKIT->NotifyProfileChange(0);
        } else {
            Writer().SelectSlot(slot, false);
            SyncProfileToDevice();
        }
    } catch (const std::exception& error) {
        platform::debugLog("OnProfileListSelChanged: %s", error.what());
    }
}

// The selection moves only when the active profile's path is listed; otherwise the list keeps its
// current index.
void TFrameKeymap::RefreshProfileList()
{
    const TProfileClass& store = *FKIT->ProfileClass();
    kyprofileLIST->setProfilePaths(store.profileList());
    const int active = IndexOfProfile(store.getActiveProfilePath());
    if (active >= 0)
        kyprofileLIST->selectQuietly(active);
}

void TFrameKeymap::RefreshCurrentKey()
{
    LookUpCurrentKey();
    UpdateBadges();
    FrameKeyMapSetting1->CurrentKeyMapChange(FWorkingMode, FLAYOUTMODE, FCURRENTKEYMAP);
}

// The stored assignment of the selected key; the key stays where it is, on either layer.
void TFrameKeymap::LookUpCurrentKey()
{
    // The location is saved before the lookup because the lookup fills the whole struct.
    const int keyLocation = FCURRENTKEYMAP.KeyLocation;
    FKIT->ProfileClass()->getCurrentKeyMap(FCURRENTKEYMAP.hidcode, keyLocation, FCURRENTKEYMAP);
    FCURRENTKEYMAP.KeyLocation = keyLocation;
}

void TFrameKeymap::UpdateBadges()
{
    // Both pictures get the badges of the profile's active mode, so switching layer needs no
    // refresh.
    const TPROFILE& profile = FKIT->ProfileClass()->profile();
    const TKEYMAPSET& keyMaps = profile.modes[profile.activeMode].keymaps;
    TTavKeyboardDefaultLayout1->UpdateSettingFlag(keyMaps);
    TTavKeyboardFNLayout1->UpdateSettingFlag(keyMaps);
}

// The argument is ignored. The list is reloaded in every mode, but the selection follows the
// device only in normal mode and only when the device's current path is listed; if loading fails,
// the key views are left as they were.
void TFrameKeymap::ON_WM_DEVICE_PROFILE_INDEX_CHANGED(quint64)
{
    if (!FKIT)
        return; // not shown yet
    TProfileClass& store = *FKIT->ProfileClass();
    store.LoadProfileListByWorkMode(FWorkingMode);
    QString currentId;
    QString currentPath;
    FKIT->GetCurrentProfilePath(FWorkingMode, currentId, currentPath);
    if (FWorkingMode != kWorkModeNormal)
        return;
    const int index = IndexOfProfile(currentPath);
    if (index < 0)
        return;
    kyprofileLIST->selectQuietly(index);
    try {
        store.loadProfile(store.profileList().at(index));
    } catch (const std::exception& error) {
        platform::debugLog("ON_WM_DEVICE_PROFILE_INDEX_CHANGED: %s", error.what());
        return;
    }
    RefreshCurrentKey();
}

int TFrameKeymap::SelectedSlot() const
{
    // A negative index means no profile is selected; every caller checks for that.
    return kyprofileLIST->currentIndex();
}

int TFrameKeymap::IndexOfProfile(const QString& path) const
{
    // An exact, case-sensitive path match; -1 when the path is not listed.
    return FKIT->ProfileClass()->profileList().indexOf(path);
}

// Records the active profile as current for this mode, so the next ReloadProfilesForMode selects
// it again.
void TFrameKeymap::WriteCurrentProfileOfMode()
{
    const TProfileClass& store = *FKIT->ProfileClass();
    FKIT->ProfileClass()->SetCurrentProfilePath(FWorkingMode, store.getActiveProfileID(), store.getActiveProfilePath());
}

// ---- Keys, layers, hint ----

void TFrameKeymap::OnDefLayoutKeySelectReturn(QObject*, TKEYMAP KeyMap, bool)
{
    // Sender and the cancel flag are ignored. The key name is shown before the lookup, and the
    // clicked location is applied afterwards, as in LookUpCurrentKey.
    if (!FKIT)
        return;
    FCURRENTKEYMAP.hidcode = KeyMap.hidcode;
    FCURRENTKEYMAP.keyName = KeyNameOfHidCode(KeyMap.hidcode, false);
    FrameKeyMapSetting1->KEYNAME->setText(FCURRENTKEYMAP.keyName);
    FKIT->ProfileClass()->getCurrentKeyMap(KeyMap.hidcode, KeyMap.KeyLocation, FCURRENTKEYMAP);
    FCURRENTKEYMAP.KeyLocation = KeyMap.KeyLocation;
    FrameKeyMapSetting1->CurrentKeyMapChange(FWorkingMode, FLAYOUTMODE, FCURRENTKEYMAP);
}

// FN keys without a code of their own cannot be assigned: every such key would share one entry.
void TFrameKeymap::OnFNLayoutKeySelectReturn(QObject* Sender, TKEYMAP KeyMap, bool isCancel)
{
    // A hidcode of 0 marks such a key.
    if (KeyMap.hidcode == 0)
        return;
    OnDefLayoutKeySelectReturn(Sender, KeyMap, isCancel);
}

void TFrameKeymap::OnShowKeymap(QObject*, int HIDCODE, int KeyLocation, int cLEFT, int cTOP, int cWidth, int cHeight,
                                bool SHOWHIDE)
{
    // A hide request goes through even without a kit; a show request needs the kit to look up the
    // key.
    if (!FSettingPage)
        return;
    if (!SHOWHIDE) {
        FSettingPage->SHOWKEYMAPHINT(HIDCODE, QString(), 0, 0, 0, 0, false);
        return;
    }
    if (!FKIT)
        return;
    TKEYMAP key;
    key.hidcode = HIDCODE;
    FKIT->ProfileClass()->getCurrentKeyMap(HIDCODE, KeyLocation, key);
    QString text;
    // Example: key 4 remapped to 5 shows the name of 5; remapped to 4, or with no target code, it
    // shows nothing. Other types show their chooser button's caption. An empty text sends no show
    // request.
    if (key.keymapType == kmtRemap) {
        if (key.keyCode != 0 && key.keyCode != HIDCODE)
            text = KeyNameOfHidCode(key.keyCode, false);
    } else if (const int tag = functionTagOfType(key.keymapType)) {
        text = FrameKeyMapSetting1->FunctionButton(tag)->Caption();
    }
    if (!text.isEmpty())
        FSettingPage->SHOWKEYMAPHINT(HIDCODE, text, cLEFT, cTOP, cWidth, cHeight, true);
}

// Changes only the layer state and the visuals; callers rebind the chooser when the layer matters
// to it.
void TFrameKeymap::ShowLayer(int layoutMode)
{
    FLAYOUTMODE = layoutMode;
    const bool fn = layoutMode == kFnLayer;
    BTNGODEFAULTLAYOUT->setDown(!fn);
    BTNFNLAYOUT->setDown(fn);
    TTavKeyboardDefaultLayout1->setVisible(!fn);
    TTavKeyboardFNLayout1->setVisible(fn);
}

void TFrameKeymap::ONGODEFAULTLAYOUT()
{
    // The selected key is not looked up again; the chooser gets it on the new layer with its
    // existing location.
    ShowLayer(kDefaultLayer);
    BindChooser();
    FrameKeyMapSetting1->CurrentKeyMapChange(FWorkingMode, FLAYOUTMODE, FCURRENTKEYMAP);
}

void TFrameKeymap::ONGOFNLAYOUT()
{
    ShowLayer(kFnLayer);
    BindChooser();
    FrameKeyMapSetting1->CurrentKeyMapChange(FWorkingMode, FLAYOUTMODE, FCURRENTKEYMAP);
}

// ---- Play-mode writes ----

void TFrameKeymap::onKeyMapSettingChanged(QObject*, TKEYMAP KeyMap)
{
    // Whatever the chooser returns becomes the selected key. The badges change in any mode, but
    // only play mode with a selected slot and a kit writes the key to the keyboard.
    FCURRENTKEYMAP = KeyMap;
    if (FKIT)
        UpdateBadges();
    if (FWorkingMode == kWorkModeNormal || SelectedSlot() < 0 || !FKIT)
        return;
    Writer().WriteKey(SelectedSlot(), KeyMap);
}

void TFrameKeymap::SyncProfileToDevice()
{
    // Without a kit or a selected slot nothing is sent, and the writer is not created.
    if (FKIT && SelectedSlot() >= 0)
        Writer().SyncProfile(SelectedSlot());
}

void TFrameKeymap::SendProfileToSlot(int ConfigIndex, const TPROFILE& profile)
{
    if (FKIT)
        Writer().SendProfileToSlot(ConfigIndex, profile);
}

void TFrameKeymap::OnDeviceWriteProgress(int percent)
{
    // Calls from another thread are posted to the page's thread and handled there. Messages are
    // pumped before and after the update so the bar repaints during a blocking write.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, percent] { OnDeviceWriteProgress(percent); }, Qt::QueuedConnection);
        return;
    }
    FServices.pumpMessages();
    FServices.showProgress(percent);
    FServices.pumpMessages();
}

bool TFrameKeymap::isWriting() const
{
    // False until the first Writer() call creates the writer.
    return FWriter && FWriter->isWriting();
}

// While a write sequence runs, nothing may change which profile is loaded or which slot is selected.
void TFrameKeymap::SetWriting(bool writing)
{
    // Only the profile list, the menu button and the mode switch are disabled; the layer buttons
    // and the chooser stay usable.
    for (QWidget* control : {static_cast<QWidget*>(kyprofileLIST), static_cast<QWidget*>(BTNOPENPROFILE),
                             static_cast<QWidget*>(SBTNMODE)})
        control->setEnabled(!writing);
}

TKeymapDeviceLink& TFrameKeymap::Link()
{
    // Built once from the services and kept across visits until the page is destroyed.
    if (!FLink)
        FLink = FServices.makeLink();
    return *FLink;
}

TPlayModeWriter& TFrameKeymap::Writer()
{
    // Built on the first call, with the services' hooks plus SetWriting, so the controls lock for
    // as long as a write runs.
    if (!FWriter) {
        TPlayModeWriterHooks hooks{FServices.pause, FServices.pumpMessages, FServices.showProgress,
                                   FServices.hideProgress, [this](bool writing) { SetWriting(writing); }};
        FWriter = std::make_unique<TPlayModeWriter>(*FKIT, Link(), std::move(hooks),
                                                    [this](int percent) { OnDeviceWriteProgress(percent); });
    }
    return *FWriter;
}
