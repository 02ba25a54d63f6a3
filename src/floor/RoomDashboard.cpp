/*
 * Shows the rooms as a grid of RoomTile widgets, with filter and sort combos, per-state counters,
 * page buttons and a new-room button. buildTiles must run first: until the built flag is set, the
 * layout, refresh, follow and tick methods do nothing. ArrangeTiles places the tiles for the small
 * or large layout and refreshes. RefreshRooms refills every tile on the page, while
 * FollowOtherDesks refills only tiles that differ. TimerTick hands a copy of the tile data to
 * RunTimerTick and writes it back, and the ticking and followPending flags put a follow after any
 * tick in progress.
 */
#include "RoomDashboard.h"

#include "Clock.h"
#include "DashboardRooms.h"
#include "Globals.h"
#include "Messages.h"
#include "RoomTile.h"
#include "RoomTimer.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

QPushButton* pageButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->resize(81, 25);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

RoomDashboard::RoomDashboard(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"Panel2"_s);
    setMouseTracking(true);

    groupBox = new QGroupBox;
    groupBox->setObjectName(u"GroupBox1"_s);
    groupBox->resize(105, 221);
    auto* caption = new QLabel(u"显示与排序"_s, groupBox);
    caption->setGeometry(8, 10, 89, 18);
    caption->setAlignment(Qt::AlignCenter);
    ComboBox1 = new QComboBox(groupBox);
    ComboBox1->setGeometry(8, 34, 89, 22);
    ComboBox1->addItems({u"所有房间"_s, u"空闲房间"_s, u"预订房间"_s, u"占用房间"_s, u"超时房间"_s});
    ComboBox2 = new QComboBox(groupBox);
    ComboBox2->setGeometry(8, 62, 89, 22);
    ComboBox2->addItems({u"按编号排"_s, u"按名称排"_s, u"按状态排"_s, u"按类型排"_s});
    const char16_t* const counterTexts[] = {u"空闲：0", u"预订：0", u"占用：0", u"超时：0", u"合计：0"};
    for (int i = 0; i < 5; ++i) {
        counters[i] = new QLabel(QString::fromUtf16(counterTexts[i]), groupBox);
        counters[i]->setObjectName(u"Label%1"_s.arg(i + 2));
        counters[i]->setGeometry(16, 98 + i * 22, 81, 18);
    }
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { RefreshRooms(); });
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this] { RefreshRooms(); });

    ImageRoom = new QLabel(this);
    ImageRoom->resize(240, 150);
    ImageRoom->setPixmap(QPixmap(globals().AppDir + u"Res/NoRoom.png"_s));
    ImageRoom->setAlignment(Qt::AlignCenter);
    ImageRoom->hide();

    PriorRoomPage = pageButton(u"上一页"_s, this);
    NewRoom = pageButton(u"新增房间"_s, this);
    NextRoomPage = pageButton(u"下一页"_s, this);
    // RoomPage moves only while showPage has the button enabled, which keeps it from going below 0
    // through this button.
    connect(PriorRoomPage, &QPushButton::clicked, this, [this] {
        --RoomPage;
        RefreshRooms();
    });
    connect(NextRoomPage, &QPushButton::clicked, this, [this] {
        ++RoomPage;
        RefreshRooms();
    });
    connect(NewRoom, &QPushButton::clicked, this, [this] {
        // The callback may be unset; a true return means a room was added, so the page is
        // reloaded.
        if (openNewRoomWindow && openNewRoomWindow())
            RefreshRooms();
    });
}

QLabel* RoomDashboard::counter(int index) const
{
    return counters[index];
}

void RoomDashboard::buildTiles()
{
    if (built)
        return;
    // Creates TileCount tiles once; the built flag keeps repeat calls from creating more or
    // connecting twice.
    for (int i = 0; i < TileCount; ++i) {
        tiles[i] = new RoomTile(i, this);
        connect(tiles[i], &RoomTile::clicked, this, &RoomDashboard::OpenRoomTile);
        connect(tiles[i], &RoomTile::hovered, this, &RoomDashboard::HighlightTile);
        // Hovering a tile's progress bar takes the highlight off that tile.
        connect(tiles[i], &RoomTile::progressHovered, this, [this](int t) { tiles[t]->setHighlighted(false); });
    }
    built = true;
}

void RoomDashboard::ArrangeTiles(bool large)
{
    if (!built)
        return;
    globals().LargeLayout = large;
    const int columns = large ? 4 : 3;
    const int columnStep = large ? 216 : 224;
    const int rowStep = large ? 72 : 80;
    for (int i = 0; i < TileCount; ++i) {
        // Large layout: tile 5 lands in column 1, row 1, at (232, 88). Small layout: column 2, row
        // 1, at (464, 96).
        tiles[i]->move((i % columns) * columnStep + 16, (i / columns) * rowStep + 16);
        // The small layout uses 18 tiles, 3 columns by 6 rows, which matches the pageSize of 18 in
        // showPage.
        if (!large && i >= 18)
            tiles[i]->hide();
    }
    const int buttonTop = large ? 672 : 494;
    const int middle = large ? 404 : 304;
    PriorRoomPage->move(16, buttonTop);
    NewRoom->move(middle, buttonTop);
    NextRoomPage->move(large ? 792 : 592, buttonTop);
    ImageRoom->move(middle - 79, buttonTop - 157);
    RefreshRooms();
}

void RoomDashboard::RefreshRooms()
{
    if (!built)
        return;
    QString error;
    if (!showPage(false, &error)) {
        messages().information(u"刷新房间时出错"_s);
        return;
    }
    if (!fillCounters())
        messages().information(u"数据库打开失败"_s);
}

void RoomDashboard::FollowOtherDesks()
{
    if (!built)
        return;
    // A tick waiting on a message box writes its copy of the tiles back when
    // it ends; the reload runs after it instead of under it.
    if (ticking) {
        followPending = true;
        return;
    }
    followPending = false;
    QString error;
    if (showPage(true, &error))
        fillCounters();
}

bool RoomDashboard::showPage(bool keepUnchanged, QString* error)
{
    // The page size follows LargeLayout, which ArrangeTiles sets before it refreshes.
    const int pageSize = globals().LargeLayout ? 36 : 18;
    RoomPageResult page;
    if (!loadRoomPage(ComboBox1->currentText(), ComboBox2->currentText(), RoomPage, pageSize, &page, error)) {
        PriorRoomPage->setEnabled(false);
        NextRoomPage->setEnabled(false);
        return false;
    }
    // With no matching room, every tile slot of the page is hidden and the placeholder image takes
    // their place.
    if (page.matching == 0) {
        PriorRoomPage->setEnabled(false);
        NextRoomPage->setEnabled(false);
        for (int i = 0; i < pageSize; ++i) {
            tiles[i]->hide();
        }
        ImageRoom->show();
        return true;
    }
    ImageRoom->hide();
    NextRoomPage->setEnabled(page.hasNext);
    PriorRoomPage->setEnabled(page.hasPrior);
    for (int i = 0; i < pageSize; ++i) {
        // RefreshRooms passes false, so each shown tile is refilled; FollowOtherDesks refills only
        // tiles that are hidden, carry another name, or fail TileShowsRoom.
        if (i >= page.rooms.size())
            tiles[i]->hide();
        else if (!keepUnchanged || tiles[i]->isHidden() || tiles[i]->name() != page.rooms[i].name
                 || !TileShowsRoom(tiles[i]->data, page.rooms[i]))
            applyChange(fillTile(i, tiles[i]->data, page.rooms[i]));
    }
    return true;
}

bool RoomDashboard::fillCounters()
{
    RoomCounts counts;
    QString error;
    if (!countRooms(&counts, &error))
        return false;
    counters[0]->setText(u"空闲：%1"_s.arg(counts.idle));
    counters[1]->setText(u"预订：%1"_s.arg(counts.booked));
    counters[2]->setText(u"占用：%1"_s.arg(counts.occupied));
    counters[3]->setText(u"超时：%1"_s.arg(counts.overtime));
    counters[4]->setText(u"合计：%1"_s.arg(counts.total));
    return true;
}

void RoomDashboard::OpenRoomTile(int tile)
{
    // The room opened is the one in the tile's data; a true return from the window triggers a
    // refresh.
    if (openRoomWindow && openRoomWindow(tiles[tile]->data.roomIndex))
        RefreshRooms();
}

void RoomDashboard::HighlightTile(int tile)
{
    // Highlights exactly one tile and clears all the others.
    for (int j = 0; j < TileCount; ++j)
        tiles[j]->setHighlighted(j == tile);
}

void RoomDashboard::clearHighlights()
{
    for (RoomTile* tile : tiles) {
        if (tile)
            tile->setHighlighted(false);
    }
}

// Mouse movement over the panel, outside any tile, clears every highlight.
void RoomDashboard::mouseMoveEvent(QMouseEvent* event)
{
    clearHighlights();
    QWidget::mouseMoveEvent(event);
}

void RoomDashboard::TimerTick()
{
    // A message box shown by a tick runs its own event loop, in which the timer
    // fires again; that tick is skipped rather than run on stale tile data.
    if (!built || ticking)
        return;
    ticking = true;
    QList<TileData> tileData;
    for (RoomTile* tile : tiles) {
        tileData.append(tile->data);
        // Visibility comes from the widget, which fillTile, applyChange and the hiding in showPage
        // can each change.
        tileData.back().visible = !tile->isHidden();
    }
    const QList<TileChange> changes = RunTimerTick(tileData, Clock::now(), timerMemory);
    // The tick's data is written back before the changes are applied, and the flag is cleared
    // first, so a follow that was held during the tick runs on the new data.
    for (int i = 0; i < TileCount; ++i)
        tiles[i]->data = tileData[i];
    ticking = false;
    for (const TileChange& change : changes)
        applyChange(change);
    if (followPending)
        FollowOtherDesks();
}

// Each field of a TileChange is optional, and only the fields that are set touch the widget;
// visibility is applied last.
void RoomDashboard::applyChange(const TileChange& change)
{
    RoomTile* tile = tiles[change.tile];
    if (change.name)
        tile->setName(*change.name);
    if (change.caption)
        tile->setCaption(*change.caption);
    if (change.timeText)
        tile->setTimeText(*change.timeText);
    if (change.progress)
        tile->setProgress(*change.progress);
    if (change.picture)
        tile->setPicture(*change.picture);
    if (change.warning)
        tile->setWarning(*change.warning);
    if (change.visible)
        tile->setVisible(*change.visible);
}

} // namespace gw
