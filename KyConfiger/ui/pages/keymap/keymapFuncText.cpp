/*
 * Text editor: the memo holds the text with '\n' line ends, while the edit copy stores it with
 * "\r\n", and the limit counts stored characters. Each document change first records where its
 * inserted text ends; the text-changed handler then cuts any excess backwards from that point and
 * copies the memo into the edit copy. REFRESHVIEW shows the stored text with the memo's signals
 * blocked, so displaying a key is not taken for an edit.
 */
#include "pages/keymap/keymapFuncText.h"

#include "controls/mlSkin/MlSkinPanel.h"
#include "pages/keymap/keymapFuncStyle.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The memo's text (line ends '\n') as stored, and back.
QString storedText(const QString& memo)
{
    // Example: "a\nb" becomes "a\r\nb".
    QString text = memo;
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

QString memoText(const QString& stored)
{
    QString text = stored;
    // "\r\n" is replaced before any lone '\r', so "a\r\nb" gives "a\nb" and not "a\n\nb"; a lone
    // '\r' also becomes a line end.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Characters a piece of memo text takes when stored: a line end takes two.
int storedLength(const QString& memo)
{
    // Example: "a\nb" is 3 characters plus 1 line end, which makes 4, the length of "a\r\nb".
    return int(memo.size() + memo.count(QLatin1Char('\n')));
}

} // namespace

TFramekeymapFuncText::TFramekeymapFuncText(QWidget* parent)
    : TKeymapFuncFrame(parent, "TFramekeymapFuncText", 560, TNotifyRule::Always)
{
    EDKEYNAME = MakeReadOnlyEdit(PANFUNCKMLEFT, "EDKEYNAME");
    EDKEYNAME->hide();
    MlSkinPanel1 = new TMlSkinPanel(PANFUNCKMLEFT);
    MlSkinPanel1->setObjectName(QStringLiteral("MlSkinPanel1"));
    MlSkinPanel1->setColor(0x191919);
    MlSkinPanel1->setBorderAlpha(0);
    MlSkinPanel1->setGeometry(0, 115, 520, 100);
    KYTEXT = new QPlainTextEdit(MlSkinPanel1);
    KYTEXT->setObjectName(QStringLiteral("KYTEXT"));
    KYTEXT->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    KYTEXT->setStyleSheet(QString::fromLatin1("QPlainTextEdit { %1 }").arg(QString::fromLatin1(EditStyleSheet())));
    // The memo fills its dark panel.
    KYTEXT->setGeometry(MlSkinPanel1->rect());
    // Connected before textChanged, so KYTEXTChange can rely on FLastChangeEnd already marking the
    // end of the insertion.
    connect(KYTEXT->document(), &QTextDocument::contentsChange, this, &TFramekeymapFuncText::OnContentsChange);
    connect(KYTEXT, &QPlainTextEdit::textChanged, this, [this] { KYTEXTChange(); });
    Retranslate();
}

const char* TFramekeymapFuncText::TitleSource() const
{
    return "文本设置";
}

const char* TFramekeymapFuncText::PromptSource() const
{
    return "改为输入文本";
}

void TFramekeymapFuncText::BindToKey(int, int, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback)
{
    SETCALLBACK(KEYMAP, std::move(callback));
}

void TFramekeymapFuncText::SETCALLBACK(const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback)
{
    BindCommon(KEYMAP, std::move(callback));
    REFRESHVIEW();
    SizeKeyNameByLength();
}

QString TFramekeymapFuncText::MemoText() const
{
    return storedText(KYTEXT->toPlainText());
}

void TFramekeymapFuncText::REFRESHVIEW()
{
    {
        // Showing the stored text is no edit.
        const QSignalBlocker detached(KYTEXT);
        // A key of another type shows an empty memo.
        KYTEXT->setPlainText(FEditKEYMAP.keymapType == kmtTypeText ? memoText(FEditKEYMAP.textContent) : QString());
        // Taking the end of the text as the last change makes any cut start at the text's end.
        FLastChangeEnd = int(KYTEXT->toPlainText().size());
        EnforceLimit(); // a stored text longer than the memo holds is shown cut
    }
    RefreshUndoButton();
}

void TFramekeymapFuncText::OnContentsChange(int position, int, int charsAdded)
{
    // Only the end of the inserted text counts; removed characters never push the text over the
    // limit.
    FLastChangeEnd = position + charsAdded;
}

void TFramekeymapFuncText::EnforceLimit()
{
    const QString memo = KYTEXT->toPlainText();
    // Example: a memo of 3999 characters with one line end stores as 4000, so excess is 0 and
    // nothing is cut.
    int excess = storedLength(memo) - kMaxTextLength;
    if (excess <= 0)
        return;
    // Remove from the end of the added text backwards until the stored text fits.
    int end = qBound(0, FLastChangeEnd, int(memo.size()));
    int start = end;
    // A line end counts 2, so excess can finish at -1: with 1 over and a '\n' just before the end,
    // the whole line end goes.
    while (excess > 0 && start > 0) {
        --start;
        excess -= memo.at(start) == QLatin1Char('\n') ? 2 : 1;
    }
    QTextCursor cursor(KYTEXT->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    // Removing text with signals blocked keeps KYTEXTChange from running again.
    const QSignalBlocker detached(KYTEXT);
    cursor.removeSelectedText();
    // The caret is left where the cut text was.
    KYTEXT->setTextCursor(cursor);
}

void TFramekeymapFuncText::KYTEXTChange()
{
    EnforceLimit();
    // Every edit resets the edit copy to the default as a text key; no undo entry is recorded.
    FEditKEYMAP = DefaultKeyMap();
    FEditKEYMAP.keymapType = kmtTypeText;
    FEditKEYMAP.textContent = MemoText();
}

bool TFramekeymapFuncText::CompleteForSave()
{
    const QString text = MemoText();
    // The edit copy changes only when the memo holds a different stored text.
    if (text != FEditKEYMAP.textContent) {
        FEditKEYMAP.keymapType = kmtTypeText;
        FEditKEYMAP.textContent = text;
    }
    return true;
}
