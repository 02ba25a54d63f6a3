#pragma once

#include "RoomStates.h"
#include "TileData.h"

#include <QFrame>

class QLabel;
class QProgressBar;

namespace gw {

// One room tile of the dashboard: state picture, name, time and progress.
// Clicks anywhere but on the progress bar open the room; mouse moves report
// which tile the pointer is over so the dashboard can highlight it.
class RoomTile : public QFrame {
    Q_OBJECT
public:
    explicit RoomTile(int tileIndex, QWidget* parent = nullptr);

    TileData data;

    void setPicture(TilePicture picture);
    void setName(const QString& name);
    void setCaption(const QString& caption); // the second caption label
    void setTimeText(const QString& text);
    void setProgress(int percent);
    // The time text in amber while the room's time is nearly up.
    void setWarning(bool on);
    bool isWarning() const { return warning; }

    QString name() const;
    QString caption() const;
    QString timeText() const;
    int progress() const;
    TilePicture picture() const { return shownPicture; }
    QPixmap pixmap() const;

    bool isHighlighted() const { return highlighted; }
    void setHighlighted(bool on);

signals:
    void clicked(int tileIndex);
    void hovered(int tileIndex);
    void progressHovered(int tileIndex);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* addLabel(const QRect& geometry, const QString& text, Qt::Alignment alignment);

    int index;
    bool highlighted = false;
    bool warning = false;
    TilePicture shownPicture = TilePicture::Idle;
    QLabel* stateImage;
    QLabel* secondCaption = nullptr;
    QLabel* nameLabel = nullptr;
    QLabel* timeLabel = nullptr;
    QProgressBar* tileProgress;
};

} // namespace gw
