/*
 * Renders the SVG pictures of ":/skin" on first request and caches them by id. A separate map of
 * tinted replacements takes precedence in image(); greyscale always works from the original, never
 * from a tint.
 */
#include "MlSkinImages.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace {

QImage renderSvg(const QString& resourcePath)
{
    QSvgRenderer renderer(resourcePath);
    if (!renderer.isValid())
        return {};
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

} // namespace

static void initSkinResource()
{
    // The pictures live in this static library; make sure the linker keeps them.
    Q_INIT_RESOURCE(skin);
}

TMlSkinImages::TMlSkinImages()
{
    // The function-local static registers the resource once, at the first construction only.
    static const bool resourceReady = (initSkinResource(), true);
    Q_UNUSED(resourceReady);
}

TMlSkinImages& TMlSkinImages::instance()
{
    static TMlSkinImages images;
    return images;
}

QImage TMlSkinImages::original(const QString& id) const
{
    if (id.isEmpty())
        return {};
    auto cached = originals_.constFind(id);
    if (cached != originals_.constEnd())
        return *cached;
    const QString path = QStringLiteral(":/skin/") + id;
    // A missing file or an invalid SVG is cached as a null image, so an unknown id is looked up
    // once.
    const QImage image = QFile::exists(path) ? renderSvg(path) : QImage();
    originals_.insert(id, image);
    return image;
}

QImage TMlSkinImages::image(const QString& id) const
{
    auto tinted = tinted_.constFind(id);
    // An empty id falls through to original, which returns null without caching it.
    return tinted != tinted_.constEnd() ? *tinted : original(id);
}

std::optional<QImage> TMlSkinImages::greyscale(const QString& id) const
{
    QImage grey = original(id);
    if (grey.isNull())
        return std::nullopt;
    // The conversion gives 32-bit QRgb scanlines that the loop can rewrite in place.
    grey = grey.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int level = qGray(line[x]);
            line[x] = qRgba(level, level, level, qAlpha(line[x]));
        }
    }
    return grey;
}

void TMlSkinImages::setTinted(const QString& id, const QImage& tinted)
{
    tinted_.insert(id, tinted);
}

void TMlSkinImages::restore(const QString& id)
{
    tinted_.remove(id);
}
