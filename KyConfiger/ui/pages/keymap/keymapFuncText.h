#pragma once
// TFramekeymapFuncText: the text editor (keymapType 8). The key types a text the user writes in the
// memo. The text is stored with "\r\n" line ends, since the background program presses Enter on '\r'
// and skips '\n', and it holds at most 4000 characters as stored.

#include "pages/keymap/keymapFuncFrame.h"

class QPlainTextEdit;
class TMlSkinPanel;

class TFramekeymapFuncText : public TKeymapFuncFrame {
    Q_OBJECT
public:
    static constexpr int kMaxTextLength = 4000;

    explicit TFramekeymapFuncText(QWidget* parent = nullptr);

    void SETCALLBACK(const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback);
    void BindToKey(int mode, int layoutType, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback) override;

    // Every change of the memo's text: the edit copy becomes that text.
    void KYTEXTChange();

    // The memo's text as it is stored: line ends "\r\n".
    QString MemoText() const;

    TMlSkinPanel* MlSkinPanel1;
    QPlainTextEdit* KYTEXT;

protected:
    void REFRESHVIEW() override;
    bool CompleteForSave() override;
    const char* TitleSource() const override;
    const char* PromptSource() const override;

private:
    // Cuts what the last change added beyond the limit, as a memo with a maximum length refuses it.
    void EnforceLimit();
    void OnContentsChange(int position, int charsRemoved, int charsAdded);

    int FLastChangeEnd = 0; // where the text the last change added ends
};
