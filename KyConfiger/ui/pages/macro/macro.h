#pragma once
// TFrameMacro: the settings page's macro page. It edits the macro library ("Macros.ma"): lists its
// macros; creates, copies, renames, deletes, imports and exports them; records a macro's keys through
// the input hook component; shows a macro's steps and edits one step at a time; sets the macro's
// delay type. Every change goes through the macro library, which saves its file at once; most are
// then announced to the background program (NotifyProfileChange(0)). The page never writes to the
// keyboard.
//
// The form (macroForm.cpp), the macro commands (macroCommands.cpp), the recording
// (macroRecording.cpp) and the step editing (macroSteps.cpp) are kept apart; the lists are drawn by
// the delegates of macroListDrawing.h.

#include "hook/uiHookRecords.h"
#include "pages/settings/settingSubPages.h"
#include "uConst.h"

#include <QStringList>

#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class TGlobalKits;
class TMacroClass;
class TMlSkinColorButton;
class TMlSkinLabel;
class TMlSkinPanel;
class TuiButton;
class TuiHook;

class TFrameMacro : public TMacroSubPage {
    Q_OBJECT
public:
    static constexpr int kMacroRowHeight = 50;
    static constexpr int kStepRowHeight = 40;
    static constexpr int kNameMaxLength = 100;
    static constexpr int kLargestStepDelay = 1000000;
    static constexpr const char* kCopySuffix = " COPY";

    // Asks for a file name: (parent, title, filter, default suffix); empty when cancelled.
    using TFileNameDialog =
        std::function<QString(QWidget* parent, const QString& title, const QString& filter, const QString& suffix)>;

    explicit TFrameMacro(QWidget* parent = nullptr);
    ~TFrameMacro() override;

    // Areas (disabled while recording) and their captions.
    TMlSkinPanel* PANMACROLIST;
    TMlSkinPanel* PANMACRONAME;
    TMlSkinPanel* PANMACROOP;
    TMlSkinPanel* PANMACROITEMLIST;
    TMlSkinPanel* PANDELAY;
    TMlSkinPanel* PANMACRODELAY;
    TMlSkinLabel* LBLMACROLIST;
    TMlSkinLabel* LBLMACRONAME;
    TMlSkinLabel* LBLRECLIST;
    TMlSkinLabel* LBLPROPERTY;
    TMlSkinLabel* LBLDELAYUNIT;
    TMlSkinLabel* LBLRECDELAY;
    TMlSkinLabel* LBLRECDELAYUNIT;

    // Macros.
    QListWidget* MALIST;
    QLineEdit* EDMACRONAME;
    TuiButton* MANEW;
    TuiButton* MACOPY;
    TuiButton* MADELETEMACRO;
    TuiButton* MAIMPORT;
    TuiButton* MAEXPORT;
    // Recording and delay type.
    TuiButton* MARECORD;
    TuiButton* MACROSTOPREC;
    QRadioButton* CKNODELAY;
    QRadioButton* CKDefaultDelay;
    QRadioButton* CKRECORDDELAY;
    QLineEdit* eddefdelay;
    // Steps.
    QListWidget* RECLIST;
    TuiButton* maclear;
    TuiButton* madelete;
    TMlSkinColorButton* maup;   // shows "ma_down": moves the step down
    TMlSkinColorButton* madown; // shows "ma_up": moves the step up
    TMlSkinPanel* RECPROP;
    QCheckBox* CKKBEVENT;
    QCheckBox* CKMSEVENT;
    QLineEdit* EDRECKEYNAME;
    QListWidget* mamouselist;
    QLineEdit* EDRECDELAY;
    TuiHook* uiHook1;

    // Called by the settings page and the main window.
    void INIT(QWidget* AOwner) override;
    void UNINIT() override {}
    // Stops a running recording (its steps are kept) and gives the page back its controls; without
    // a recording it only stops the hook.
    void StopRecord() override;

    // File dialogs of import and export; replaceable for tests.
    void SetOpenFileDialog(TFileNameDialog dialog) { FOpenFileDialog = std::move(dialog); }
    void SetSaveFileDialog(TFileNameDialog dialog) { FSaveFileDialog = std::move(dialog); }

    // Macro commands.
    void ONNEWMACRO();
    void ONCOPYMACRO();
    void ONRENAMEMACRO(); // Enter in the name box
    void ONDELMACRO();
    void ONIMPORT();
    void ONEXPORT();
    void ONSELMACROITEM(int row);
    // Delay type.
    void ONCHECKDELAYTYPE();
    void eddefdelayChange();
    void eddefdelayEnter();
    // Recording.
    void MARECORDMouseDown();
    void MACROSTOPRECMouseDown();
    void uiHook1RecordKeyboardMacroKeyEx(int MacroType, int HidKey1, int Key1, int AState, int Extended,
                                         uint32_t TotalTime);
    void uiHook1StopRecordKeyboardMacroKey(const TMacroKeyList& KeyoboardRecordList);
    // Step editing.
    void ONRECITEMSEL(int row);
    void OnItemTypeKBEvent();
    void OnItemTypeMSEvent();
    void EDRECKEYNAMEKeyUp(int vkCode, int extended);
    void ONRECMOUSEEVENTITEMCHANGE(int row);
    void ONRECDELAYCHANGE();
    void ONRECDEL();
    void ONRECCLEAR();
    void ONRECMOVEDOWN();
    void ONRECMOVEUP();

    // State, for the lists' drawing and for tests.
    const QString& SelectMacroId() const { return FSelectMacroId; }
    const QString& EdingMacroId() const { return FEdingMacroId; }
    int RecState() const { return FRecState; }
    int DelayType() const { return FDelayType; }
    int DelayValue() const { return FDelayValue; }
    int SelectMacroItemIndex() const { return FSelectMacroItemIndex; }
    const std::vector<TMACROITEM>& RecMacroItems() const { return FRECMacroItems; }
    int RecMacroItemSize() const { return FRECMacroItemSize; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The form.
    void CreateMacroArea();
    void CreateRecordArea();
    void CreatePropertyArea();
    void BindHandlers();
    void Retranslate();
    void PlaceAreas();

    // Internal operations.
    void RefreshMacroList();
    void SelectMacroById(const QString& id);
    void ShowMacro(const QString& id);
    void ShowDelayType(int type);
    // The number in the default delay box; 50 when it holds none.
    int DefaultDelayBoxValue() const;
    void RefreshItemList();
    void ClearItemSelection();
    void RenameSelectedMacro(const QString& name);
    void AddNewMacro(const TMACRO& macro);
    void Notify();
    void SetRecordingControls(bool recording);
    void AppendRecordedStep(const TMACROITEM& step);
    // Gives every key the recording leaves down its release as the last steps.
    void ReleaseHeldKeys();
    // The step edits share their ending: the list refilled and the step shown again.
    void ShowEditedStep();
    bool StepEditAllowed() const;
    TMacroClass* Library() const;

    TGlobalKits* FKIT = nullptr;
    int FDelayType = 0;
    int FDelayValue = 0;
    QStringList FMacroIdList;
    QString FEdingMacroId;
    QString FSelectMacroId;
    int FRecState = 0;
    int FRECMacroItemSize = 0;
    std::vector<TMACROITEM> FRECMacroItems;
    int FSelectMacroItemIndex = -1;
    bool FMacroItemPropUpdating = false;
    // While recording: time of the keys left out since the last recorded step, so the next recorded
    // delay still spans them.
    uint32_t FSkippedKeyTime = 0;
    TFileNameDialog FOpenFileDialog;
    TFileNameDialog FSaveFileDialog;
};
