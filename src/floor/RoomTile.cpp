/*
 * Builds one dashboard room tile, laid out at fixed positions: a picture label, caption and value
 * labels, and a progress bar. The tile installs itself as event filter on itself and on each
 * child, so mouse moves anywhere report hovered or progressHovered. A left release inside any part
 * but the bar reports clicked. The warning and highlight setters keep a flag and change a palette
 * only when that flag changes. Pictures load from Res/ under the program directory through the
 * pixmap cache, and a coloured square stands in when a file fails to load.
 */
#include "RoomTile.h"

#include "Globals.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QProgressBar>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Background of a highlighted tile.
const QColor skyBlue(166, 202, 240);
const QColor warningColour(230, 135, 0); // amber

QColor stateColour(TilePicture picture)
{
    switch (picture) {
    case TilePicture::Idle:
        return QColor(238, 240, 242);
    case TilePicture::Occupied:
        return QColor(46, 170, 80);
    case TilePicture::Overtime:
        return QColor(215, 48, 48);
    case TilePicture::Booked:
        return QColor(40, 110, 210);
    case TilePicture::Ring:
        return QColor(245, 166, 35);
    }
    return Qt::gray;
}

// A missing picture file still shows the state: a square in the state's colour.
QPixmap loadPicture(TilePicture picture)
{
    // Cached by path: the timer and every refresh show the same five pictures.
    const QString path = globals().AppDir + u"Res/"_s + pictureFile(picture);
    QPixmap pixmap;
    // A cache hit skips the disk. A failed load is never cached, so a missing file is tried again
    // on each call.
    if (QPixmapCache::find(path, &pixmap))
        return pixmap;
    if (pixmap.load(path)) {
        QPixmapCache::insert(path, pixmap);
        return pixmap;
    }
    // Sixty by sixty pixels, with a one-pixel border from 0 to 59 in a darker shade of the fill.
    pixmap = QPixmap(60, 60);
    pixmap.fill(stateColour(picture));
    QPainter painter(&pixmap);
    painter.setPen(stateColour(picture).darker(140));
    painter.drawRect(0, 0, 59, 59);
    return pixmap;
}

} // namespace

RoomTile::RoomTile(int tileIndex, QWidget* parent) : QFrame(parent), index(tileIndex)
{
    setObjectName(u"RoomTile%1"_s.arg(tileIndex));
    resize(209, 66);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    // The frame filters its own events too, so a move over its edges between children is reported
    // like one over a label.
    installEventFilter(this);

    stateImage = new QLabel(this);
    stateImage->setGeometry(1, 1, 64, 64);
    stateImage->setAlignment(Qt::AlignCenter);
    stateImage->setPixmap(loadPicture(TilePicture::Idle));

    const Qt::Alignment centred = Qt::AlignCenter;
    const Qt::Alignment leftMiddle = Qt::AlignLeft | Qt::AlignVCenter;
    addLabel(QRect(72, 5, 37, 18), u"名称："_s, centred);
    secondCaption = addLabel(QRect(72, 24, 37, 18), u"剩余："_s, centred);
    addLabel(QRect(72, 43, 37, 18), u"进度："_s, centred);
    nameLabel = addLabel(QRect(112, 5, 92, 18), QString(), leftMiddle);
    timeLabel = addLabel(QRect(112, 24, 92, 18), u"00:00:00"_s, leftMiddle);
    // Covers every label made so far, the picture included. The bar is created afterwards and gets
    // its filter separately below.
    for (QLabel* label : findChildren<QLabel*>()) {
        label->setCursor(Qt::PointingHandCursor);
        label->setMouseTracking(true);
        label->installEventFilter(this);
    }

    tileProgress = new QProgressBar(this);
    tileProgress->setGeometry(112, 46, 92, 14);
    tileProgress->setRange(0, 100);
    tileProgress->setValue(0);
    tileProgress->setTextVisible(false);
    tileProgress->setCursor(Qt::PointingHandCursor);
    tileProgress->setMouseTracking(true);
    tileProgress->installEventFilter(this);
    // The tile stays hidden until show() is called on it.
    hide();
}

QLabel* RoomTile::addLabel(const QRect& geometry, const QString& text, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, this);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    // A room name such as "1<b>号" shows as typed, not as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

void RoomTile::setPicture(TilePicture picture)
{
    shownPicture = picture;
    stateImage->setPixmap(loadPicture(picture));
}

void RoomTile::setName(const QString& name)
{
    nameLabel->setText(name);
    // A tip is taken for markup whenever it looks like some; this one always is, escaped.
    nameLabel->setToolTip(Qt::convertFromPlainText(name, Qt::WhiteSpaceNoWrap));
}

void RoomTile::setCaption(const QString& caption)
{
    secondCaption->setText(caption);
}

void RoomTile::setTimeText(const QString& text)
{
    timeLabel->setText(text);
}

void RoomTile::setWarning(bool on)
{
    if (on == warning)
        return;
    warning = on;
    QPalette colours = timeLabel->palette();
    // Turning the warning off restores the tile's own text colour rather than a fixed one.
    colours.setColor(QPalette::WindowText, on ? warningColour : palette().color(QPalette::WindowText));
    timeLabel->setPalette(colours);
}

void RoomTile::setProgress(int percent)
{
    tileProgress->setValue(percent);
}

QString RoomTile::name() const
{
    return nameLabel->text();
}

QString RoomTile::caption() const
{
    return secondCaption->text();
}

QString RoomTile::timeText() const
{
    return timeLabel->text();
}

QPixmap RoomTile::pixmap() const
{
    return stateImage->pixmap();
}

int RoomTile::progress() const
{
    return tileProgress->value();
}

void RoomTile::setHighlighted(bool on)
{
    if (on == highlighted)
        return; // only tiles whose colour really changes are repainted
    highlighted = on;
    QPalette colours = palette();
    // Turning the highlight off sets the default palette's Button colour, not whatever Window
    // colour the tile had before.
    colours.setColor(QPalette::Window, on ? skyBlue : QPalette().color(QPalette::Button));
    setPalette(colours);
}

bool RoomTile::eventFilter(QObject* watched, QEvent* event)
{
    // The bar sends its own hover signal and never counts as a click.
    const bool onBar = watched == tileProgress;
    if (event->type() == QEvent::MouseMove) {
        if (onBar)
            emit progressHovered(index);
        else
            emit hovered(index);
        return true; // not on to the dashboard, whose own move handler clears every highlight
    }
    if (event->type() == QEvent::MouseButtonRelease && !onBar) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        auto* widget = static_cast<QWidget*>(watched);
        // A release outside the widget, e.g. after the press was dragged off it, is not a click.
        if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint())) {
            emit clicked(index);
            return true;
        }
    }
    // All other events take the normal path.
    return QFrame::eventFilter(watched, event);
}

} // namespace gw
