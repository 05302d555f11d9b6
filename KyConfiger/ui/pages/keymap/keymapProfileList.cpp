/*
 * Fills and selects the profile drop-down from code under a QSignalBlocker, so only a choice made
 * by the user reaches OnChange through the currentIndexChanged connection set up in the
 * constructor.
 */
#include "pages/keymap/keymapProfileList.h"

#include <QFileInfo>
#include <QSignalBlocker>

QString ProfileListItemText(const QString& path)
{
    return QFileInfo(path).completeBaseName();
}

TKeymapProfileList::TKeymapProfileList(QWidget* parent) : TMlSkinComboBox(parent)
{
    setObjectName(QStringLiteral("kyprofileLIST"));
    setFontColor(clTextGrey);
    setItemHeight(26);
    connect(this, &QComboBox::currentIndexChanged, this, &TKeymapProfileList::OnChange);
}

void TKeymapProfileList::setProfilePaths(const QStringList& paths)
{
    const QSignalBlocker quiet(this);
    clear();
    for (const QString& path : paths)
        addItem(ProfileListItemText(path));
    // Adding a row to an empty combo box makes it current, so without this the first profile would
    // look selected.
    setCurrentIndex(-1);
}

void TKeymapProfileList::selectQuietly(int index)
{
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
}
