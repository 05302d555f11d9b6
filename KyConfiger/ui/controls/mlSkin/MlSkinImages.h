#pragma once
// The skin image module: pictures by id, drawn in the project and kept in the ":/skin" resource.
// An image can be replaced by a tinted copy and put back; everything that shows a skin image asks
// here, so a tint shows wherever the id is used.

#include <QHash>
#include <QImage>
#include <QString>
#include <optional>

class TMlSkinImages {
public:
    TMlSkinImages();

    // The program's one image module.
    static TMlSkinImages& instance();

    // The image shown for the id: the tinted copy when there is one, else the original; a null
    // image for an unknown id.
    QImage image(const QString& id) const;

    // A greyscale copy of the original (alpha kept); nothing for an unknown id.
    std::optional<QImage> greyscale(const QString& id) const;

    // Shows `tinted` in place of the original until `restore`.
    void setTinted(const QString& id, const QImage& tinted);
    void restore(const QString& id);
    bool isTinted(const QString& id) const { return tinted_.contains(id); }

private:
    QImage original(const QString& id) const;

    mutable QHash<QString, QImage> originals_; // rendered once, on first use
    QHash<QString, QImage> tinted_;
};
