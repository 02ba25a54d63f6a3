// The account page of the finance window: fifteen tiles a page, paging,
// sorting, the account search and the new account.
#include "FinanceForm.h"

#include "AccountForm.h"
#include "AccountForm2.h"
#include "AccountSearchForm.h"
#include "Amounts.h"
#include "Globals.h"
#include "Messages.h"
#include "MoneyTotals.h"
#include "SavableText.h"
#include "Settings.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Background of the tile under the mouse; every other tile uses the page's Button colour.
const QColor hoverColour(166, 202, 240);

// Adds a label to a tile at a fixed place in tile coordinates; the tile is its parent.
QLabel* tileLabel(QWidget* tile, const QString& text, const QRect& place, Qt::Alignment alignment)
{
    auto* label = new QLabel(tile);
    // Account names are typed texts: "<b>" in one is shown, not obeyed.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setGeometry(place);
    label->setAlignment(alignment);
    return label;
}

// Sets the WindowText role of the label's own palette, the colour a QLabel draws its text in.
void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

// The account page is a free area holding the empty-book picture and the tiles that buildTiles
// adds later, with a bottom bar below. The bar holds paging, new account, the total, search, month
// summary and the two sort combos. The page filters its own mouse moves so that eventFilter can
// clear the highlight.
void TFormFinance::buildAccountPage()
{
    accountPage = new QWidget;
    accountPage->setObjectName(u"TabSheet1"_s);
    // Moving over the free area clears the highlight.
    accountPage->setMouseTracking(true);
    accountPage->installEventFilter(this);
    // The height leaves room for the bottom bar, which is placed at y 448 and is 30 high.
    accountPage->setMinimumSize(703, 440 + 40);

    emptyBookPicture = new QLabel(accountPage);
    emptyBookPicture->setObjectName(u"ImageAccount"_s);
    emptyBookPicture->setGeometry(180, 140, 350, 150);
    emptyBookPicture->setAlignment(Qt::AlignCenter);
    emptyBookPicture->hide();

    auto* bottom = new QWidget(accountPage);
    bottom->setGeometry(8, 448, 760, 30);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    priorPageButton = new QPushButton(u"上一页"_s, bottom);
    priorPageButton->setObjectName(u"PriorAccount"_s);
    newAccountButton = new QPushButton(u"新增帐户"_s, bottom);
    newAccountButton->setObjectName(u"NewAccount"_s);
    nextPageButton = new QPushButton(u"下一页"_s, bottom);
    nextPageButton->setObjectName(u"NextAccount"_s);
    accountSumLabel = new QLabel(u"总金额：0 元"_s, bottom);
    accountSumLabel->setObjectName(u"AccountSum"_s);
    accountSearchButton = new QPushButton(u"帐户搜索"_s, bottom);
    accountSearchButton->setObjectName(u"ActionAccountSearch"_s);
    monthCloseButton = new QPushButton(u"帐户月结"_s, bottom);
    monthCloseButton->setObjectName(u"ActionMoneyMonth"_s);
    sortCombo = new QComboBox(bottom);
    sortCombo->setObjectName(u"ComboBox2"_s);
    // The item index, not the text, is what SortChanged stores and RefreshAccountTiles passes on.
    // The item order is therefore part of the stored setting.
    sortCombo->addItems({u"按编号"_s, u"按类型"_s, u"按名称"_s});
    directionCombo = new QComboBox(bottom);
    directionCombo->setObjectName(u"ComboBox6"_s);
    directionCombo->addItems({u"按升序"_s, u"按降序"_s});
    for (QWidget* widget : std::initializer_list<QWidget*>{priorPageButton, newAccountButton, nextPageButton})
        row->addWidget(widget);
    row->addWidget(accountSumLabel, 1);
    row->addWidget(accountSearchButton);
    row->addWidget(monthCloseButton);
    row->addWidget(new QLabel(u"帐户排序"_s, bottom));
    row->addWidget(sortCombo);
    row->addWidget(directionCombo);
    // Both stay off until RefreshAccountTiles enables them from the page count.
    priorPageButton->setEnabled(false);
    nextPageButton->setEnabled(false);

    connect(priorPageButton, &QPushButton::clicked, this, &TFormFinance::PriorAccountExecute);
    connect(nextPageButton, &QPushButton::clicked, this, &TFormFinance::NextAccountExecute);
    connect(newAccountButton, &QPushButton::clicked, this, &TFormFinance::NewAccountExecute);
    connect(accountSearchButton, &QPushButton::clicked, this, &TFormFinance::ActionAccountSearchExecute);
    connect(monthCloseButton, &QPushButton::clicked, this, &TFormFinance::ActionMoneyMonthExecute);
    // Each change goes through SortChanged, which ignores it while the window is Loading.
    connect(sortCombo, &QComboBox::currentIndexChanged, this,
            [this](int choice) { SortChanged(Setting::AccountSortMode, choice); });
    connect(directionCombo, &QComboBox::currentIndexChanged, this,
            [this](int choice) { SortChanged(Setting::AccountSortOrder, choice); });
    pages->addTab(accountPage, u"帐户状况"_s);
}

// Builds the tile grid once, three tiles to a row, with every tile hidden until
// RefreshAccountTiles fills it. Tile i sits at column i % 3 and row i / 3. Tile 7 is at x 237, y
// 180; tile 12 starts at y 352 and ends at y 431, above the bottom bar.
void TFormFinance::buildTiles()
{
    for (int i = 0; i < TilesPerPage; ++i) {
        Tile& tile = tiles[i];
        tile.panel = new QFrame(accountPage);
        tile.panel->setObjectName(u"AccountPanel"_s + QString::number(i + 2));
        tile.panel->setFrameShape(QFrame::Panel);
        tile.panel->setFrameShadow(QFrame::Raised);
        tile.panel->setGeometry((i % 3) * 229 + 8, (i / 3) * 86 + 8, 222, 79);
        tile.panel->setCursor(Qt::PointingHandCursor);
        tile.panel->setAutoFillBackground(true);
        tile.icon = tileLabel(tile.panel, {}, {8, 8, 41, 41}, Qt::AlignCenter);
        // The starting icon until fillTile picks one from the balance.
        tile.iconFile = u"Res/Money0.ico"_s;
        tile.icon->setPixmap(QPixmap(globals().AppDir + tile.iconFile));
        tileLabel(tile.panel, u"名称："_s, {52, 8, 39, 20}, Qt::AlignCenter);
        tileLabel(tile.panel, u"金额："_s, {52, 29, 39, 20}, Qt::AlignCenter);
        tileLabel(tile.panel, u"当月："_s, {52, 50, 39, 20}, Qt::AlignCenter);
        // Kept as the default type text, since fillTile leaves it in place when the type has no
        // text.
        tile.typeLabel = tileLabel(tile.panel, u"现金帐"_s, {4, 50, 48, 20}, Qt::AlignCenter);
        const QString n = QString::number(i + 1);
        tile.nameLabel =
            tileLabel(tile.panel, u"AccountName"_s + n, {92, 8, 114, 20}, Qt::AlignLeft | Qt::AlignVCenter);
        tile.moneyLabel =
            tileLabel(tile.panel, u"AccountMoney"_s + n, {92, 29, 114, 20}, Qt::AlignLeft | Qt::AlignVCenter);
        tile.monthLabel =
            tileLabel(tile.panel, u"AccountMonth"_s + n, {92, 50, 114, 20}, Qt::AlignLeft | Qt::AlignVCenter);
        for (QLabel* label : {tile.typeLabel, tile.nameLabel, tile.moneyLabel, tile.monthLabel})
            setTextColour(label, Qt::blue);
        // Every part of the tile answers the click and the hover.
        tile.panel->setProperty("tile", i);
        tile.panel->setMouseTracking(true);
        tile.panel->installEventFilter(this);
        // children() now holds all of the tile's labels, the captions and the icon included.
        // Through the same property, any of them maps back to index i.
        for (QObject* part : tile.panel->children()) {
            if (auto* label = qobject_cast<QLabel*>(part)) {
                label->setProperty("tile", i);
                label->setMouseTracking(true);
                label->installEventFilter(this);
            }
        }
        tile.panel->hide();
    }
}

// Reloads the current page of tiles from the search filter, the book, the sort choices, the page
// number and the finance date. The paging buttons are turned off first, so any early return leaves
// them off.
void TFormFinance::RefreshAccountTiles()
{
    priorPageButton->setEnabled(false);
    nextPageButton->setEnabled(false);
    // The tiles are not built yet, so there is nothing to fill.
    if (!tiles[0].panel)
        return;
    QString error;
    const std::optional<AccountTilePage> page = LoadAccountTilePage(
        FormAccountSearch->SearchFilter, globals().AccountBookFilter, sortCombo->currentIndex(),
        directionCombo->currentIndex(), AccountPage, financeDate(), &error);
    if (!page) {
        messages().information(WriteFailureText(error, u"刷新帐户房子时出错"_s));
        return;
    }
    // No account at all: every tile hides and the empty-book picture shows instead.
    if (page->accountCount == 0) {
        for (Tile& tile : tiles)
            tile.panel->hide();
        emptyBookPicture->setPixmap(QPixmap(globals().AppDir + u"Res/EmptyAccount.bmp"_s));
        emptyBookPicture->show();
        return;
    }
    emptyBookPicture->hide();
    nextPageButton->setEnabled(NextTilePageEnabled(AccountPage, page->accountCount));
    priorPageButton->setEnabled(PriorTilePageEnabled(AccountPage));
    // Tiles past the loaded count are hidden: with 4 accounts on the page, tiles 0 to 3 show and
    // the rest hide. Loaded tiles beyond TilesPerPage are not shown.
    for (int i = 0; i < TilesPerPage; ++i) {
        if (i < page->tiles.size()) {
            fillTile(tiles[i], page->tiles[i]);
            tiles[i].panel->show();
        } else {
            tiles[i].panel->hide();
        }
    }
}

// Writes one account into a tile. All four texts turn red when the balance is negative and blue
// otherwise. The balance goes straight to MicrosText, while the month figure is in fen and is
// converted first.
void TFormFinance::fillTile(Tile& tile, const AccountTile& account)
{
    tile.nameLabel->setText(account.name);
    const QString typeText = AccountTypeText(account.type);
    // An empty type text keeps whatever the label showed before.
    if (!typeText.isEmpty())
        tile.typeLabel->setText(typeText);
    const QColor colour = account.balance < 0 ? QColor(Qt::red) : QColor(Qt::blue);
    for (QLabel* label : {tile.typeLabel, tile.nameLabel, tile.moneyLabel, tile.monthLabel})
        setTextColour(label, colour);
    tile.monthLabel->setText(MicrosText(FenToMicros(account.monthFen)) + u" 元"_s);
    // The icon depends on the type, the balance and the movement; its file name is kept on the
    // tile.
    tile.iconFile = BalanceIconFile(account.type, account.balance, account.movementFen);
    tile.icon->setPixmap(QPixmap(globals().AppDir + tile.iconFile));
    tile.moneyLabel->setText(MicrosText(account.balance) + u" 元"_s);
}

// Opens FormAccount2 for the clicked tile with the name and money texts as shown, the " 元" suffix
// included. Nothing is refreshed after it closes.
void TFormFinance::TileClicked(int tile)
{
    FormAccount2->TileName = tiles[tile].nameLabel->text();
    FormAccount2->BalanceText = tiles[tile].moneyLabel->text();
    FormAccount2->exec();
}

// Highlights the tile with index tile and clears all the others; -1 clears every tile. Only tiles
// whose state changes get a new palette, so a stream of mouse moves repaints nothing while the
// highlight stays put.
void TFormFinance::HighlightTile(int tile)
{
    for (int i = 0; i < TilesPerPage; ++i) {
        if (!tiles[i].panel)
            continue;
        const bool wanted = i == tile;
        if (tiles[i].highlighted == wanted)
            continue;
        tiles[i].highlighted = wanted;
        QPalette palette = tiles[i].panel->palette();
        palette.setColor(QPalette::Window,
                         wanted ? hoverColour : accountPage->palette().color(QPalette::Button));
        tiles[i].panel->setPalette(palette);
    }
}

void TFormFinance::PriorAccountExecute()
{
    // Moves back one page and reloads; the button is enabled only where PriorTilePageEnabled
    // allowed it.
    --AccountPage;
    RefreshAccountTiles();
}

void TFormFinance::NextAccountExecute()
{
    // Moves on one page and reloads; the button is enabled only where NextTilePageEnabled allowed
    // it.
    ++AccountPage;
    RefreshAccountTiles();
}

// Stores the chosen index under key and reloads. While Loading is set, a change writes nothing and
// reloads nothing.
void TFormFinance::SortChanged(Setting key, int choice)
{
    if (Loading)
        return;
    // The page stays where it was; only the order changes.
    writeSetting(key, QString::number(choice));
    RefreshAccountTiles();
}

// The search dialog leaves its filter in SearchFilter; a cancelled search keeps the current tiles.
void TFormFinance::ActionAccountSearchExecute()
{
    if (FormAccountSearch->exec() == QDialog::Accepted)
        RefreshAccountTiles();
}

// A new account reloads the whole finance window, not only the tiles.
void TFormFinance::NewAccountExecute()
{
    if (FormAccount->CreateAccount())
        RefreshFinance();
}

// The order of checks matters. The book picture and the side bar toggle come first, then the
// page's own moves, then any widget carrying the tile property. Mouse moves over the free page
// area clear the highlight but still reach the page.
bool TFormFinance::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == bookPicture && type == QEvent::MouseButtonRelease) {
        ChooseBookExecute();
        return true;
    }
    if (watched == sideBarToggle && type == QEvent::MouseButtonRelease) {
        ToggleSideBar();
        return true;
    }
    if (watched == accountPage && type == QEvent::MouseMove) {
        HighlightTile(-1);
        return false;
    }
    const QVariant tile = watched->property("tile");
    if (tile.isValid()) {
        // Entering a tile part highlights that tile and still lets the part receive its Enter
        // event.
        if (type == QEvent::MouseMove || type == QEvent::Enter) {
            HighlightTile(tile.toInt());
            // Handled here: passed on, the move would reach the page and clear it again.
            return type == QEvent::MouseMove;
        }
        if (type == QEvent::MouseButtonRelease) {
            // A release anywhere on a tile, on its panel or on any of its labels, opens that
            // tile's account.
            TileClicked(tile.toInt());
            return true;
        }
    }
    // Every other event goes to the base dialog's filter.
    return QDialog::eventFilter(watched, event);
}

} // namespace gw
