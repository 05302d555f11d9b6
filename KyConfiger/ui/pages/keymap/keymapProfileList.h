#pragma once
// The key-mapping page's drop-down list of profiles: one row per profile file, showing its name.
// Selections made from code never raise OnChange; only the user's choice does.

#include "controls/mlSkin/MlSkinComboBox.h"

class TKeymapProfileList : public TMlSkinComboBox {
    Q_OBJECT
public:
    explicit TKeymapProfileList(QWidget* parent = nullptr);

    // Replaces the rows with the file names (without folder and extension) of `paths`, selecting none.
    void setProfilePaths(const QStringList& paths);
    // Selects a row from code (-1 selects none); OnChange is not raised.
    void selectQuietly(int index);

signals:
    // The user chose another row.
    void OnChange(int index);
};

// The row text of a profile file: its name without folder and extension.
QString ProfileListItemText(const QString& path);
