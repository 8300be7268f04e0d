#include "app/CommandIcons.h"

#include <QFile>
#include <QIconEngine>
#include <QString>

#include <optional>

namespace {

// An icon of one of our drawings, read from the file when it is first drawn
// or measured: the icons of commands not on screen yet (menus, hidden tool
// bars, the program's icon offscreen) cost nothing at start.
class DrawingIconEngine final : public QIconEngine {
public:
    explicit DrawingIconEngine(QString path) : path_(std::move(path)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        // `size` is in device pixels here; QIcon::pixmap takes it in logical ones.
        return icon().pixmap(size / scale, scale, mode, state);
    }
    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode,
                 QIcon::State state) override
    {
        icon().addFile(fileName, size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon_ ? icon_->isNull() : !QFile::exists(path_); }
    QString key() const override { return QStringLiteral("DrawingIconEngine"); }
    QIconEngine *clone() const override { return new DrawingIconEngine(*this); }

private:
    QIcon &icon()
    {
        if (!icon_)
            icon_.emplace(path_);
        return *icon_;
    }

    QString path_;
    std::optional<QIcon> icon_;
};

} // namespace

QIcon DrawingIcon(const QString &path)
{
    // The drawings live in the UI library: they are brought in by hand.
    [[maybe_unused]] static const bool drawingsLoaded = [] {
        Q_INIT_RESOURCE(CommandIcons);
        return true;
    }();
    Q_ASSERT_X(QFile::exists(path), "DrawingIcon", "the drawing is one of our resources");
    return QIcon(new DrawingIconEngine(path));
}

QIcon CommandIcon(const char *freedesktopName)
{
    const QString name = QString::fromLatin1(freedesktopName);
    return QIcon::fromTheme(name, DrawingIcon(QStringLiteral(":/icons/%1.png").arg(name)));
}
