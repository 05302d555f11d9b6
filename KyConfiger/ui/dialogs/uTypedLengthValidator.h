#pragma once
// TTypedLengthValidator: limits what the user types into a line edit to a number of characters
// without ever cutting a text the program put there. QLineEdit::setMaxLength would cut a longer
// pre-filled text at once; this validator leaves such a text whole and only refuses edits that make
// a text over the limit longer. Texts the field already held stay acceptable, so undo and redo can
// bring a long pre-filled text back.
//
// The line edit must tell the validator each text it takes: connect its textChanged to hold(), and
// call hold() before setText() (setText is validated before textChanged is raised).

#include <QSet>
#include <QValidator>

class TTypedLengthValidator : public QValidator {
    Q_OBJECT
public:
    TTypedLengthValidator(int mostTypedLength, QObject* parent);

    // The text the field now holds.
    void hold(const QString& text);

    State validate(QString& input, int& pos) const override;

private:
    int FMost;
    qsizetype FHeldLength = 0;
    QSet<QString> FHeldLongTexts; // every text over the limit the field has held
};
