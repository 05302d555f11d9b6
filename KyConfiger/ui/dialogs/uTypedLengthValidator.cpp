#include "dialogs/uTypedLengthValidator.h"

TTypedLengthValidator::TTypedLengthValidator(int mostTypedLength, QObject* parent)
    : QValidator(parent), FMost(mostTypedLength)
{
}

void TTypedLengthValidator::hold(const QString& text)
{
    FHeldLength = text.size();
    if (text.size() > FMost)
        FHeldLongTexts.insert(text);
}

// A text that QLineEdit finds Invalid after an edit is undone; one it finds Invalid after setText or
// undo is kept and switches the field's checks off until the next acceptable text. So every text the
// field can come back to must stay acceptable.
QValidator::State TTypedLengthValidator::validate(QString& input, int&) const
{
    if (input.size() <= FMost || input.size() <= FHeldLength || FHeldLongTexts.contains(input))
        return Acceptable;
    return Invalid;
}
