#pragma once
// A skin panel whose stretched background is a picture file rather than a skin image: the device
// pictures are files named by paths relative to the configurator's folder.

#include "controls/mlSkin/MlSkinPanel.h"

#include <QPixmap>

class TPictureFilePanel : public TMlSkinPanel {
    Q_OBJECT
public:
    explicit TPictureFilePanel(QWidget* parent = nullptr);

    // The file shown (as given); an empty name or a file that cannot be read leaves it empty.
    QString PicturePath() const { return FPicturePath; }
    void setPicture(const QString& path, const QString& fullPath);
    bool hasPicture() const { return !FPicture.isNull(); }

protected:
    void Paint(QPainter& painter) override;

private:
    QString FPicturePath;
    QPixmap FPicture;
};
