#pragma once

#include "RoomTimer.h"

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace gw {

class RoomTile;

// The dashboard: the room tiles in the main window's client panel, with the
// filter, sort and counter box that the main window places in its left panel.
class RoomDashboard : public QWidget {
    Q_OBJECT
public:
    static constexpr int TileCount = 36;

    explicit RoomDashboard(QWidget* parent = nullptr);

    // The "显示与排序" box, parented by the caller.
    QGroupBox* filterBox() const { return groupBox; }

    // Creates the 36 tiles; before this no layout or refresh runs.
    void buildTiles();
    bool tilesBuilt() const { return built; }

    void ArrangeTiles(bool large);
    void RefreshRooms();
    // Reloads the page after another desk's change: the page, the filter and
    // the highlighted tile stay; tiles whose room is as it was are left alone,
    // so a running time does not blink; a failed read shows nothing, the next
    // change or tick tries again.
    void FollowOtherDesks();
    void OpenRoomTile(int tile);
    void HighlightTile(int tile);
    // One tick of the one-second timer over the visible tiles.
    void TimerTick();

    // Windows of the room floor; each returns true when the dashboard must reload.
    std::function<bool(int roomIndex)> openRoomWindow;
    std::function<bool()> openNewRoomWindow;

    int roomPage() const { return RoomPage; }
    RoomTile* tile(int index) const { return tiles[index]; }
    QComboBox* filterCombo() const { return ComboBox1; }
    QComboBox* sortCombo() const { return ComboBox2; }
    QPushButton* priorButton() const { return PriorRoomPage; }
    QPushButton* nextButton() const { return NextRoomPage; }
    QPushButton* newRoomButton() const { return NewRoom; }
    QLabel* emptyPicture() const { return ImageRoom; }
    QLabel* counter(int index) const; // 0 idle .. 4 total

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool showPage(bool keepUnchanged, QString* error);
    bool fillCounters();
    void clearHighlights();
    void applyChange(const TileChange& change);

    bool built = false;
    bool ticking = false;
    bool followPending = false; // another desk's change came while a tick ran
    TimerMemory timerMemory;
    int RoomPage = 0;
    std::array<RoomTile*, TileCount> tiles{};

    QGroupBox* groupBox;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    std::array<QLabel*, 5> counters{};
    QLabel* ImageRoom;
    QPushButton* PriorRoomPage;
    QPushButton* NewRoom;
    QPushButton* NextRoomPage;
};

} // namespace gw
