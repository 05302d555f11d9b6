#pragma once
// The key-mapping page's drop-down list of profiles: one row per profile file, drawn by the page's own
// rule (the selected row in the accent colour, the others dark, the name inset and vertically centred).
// Selections made from code never raise OnChange; only the user's choice does.

#include <QComboBox>

class TKeymapProfileList : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kItemHeight = 26;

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
