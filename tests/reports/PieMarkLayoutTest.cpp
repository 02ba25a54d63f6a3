#include "PieMarkLayout.h"

#include <QTest>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;
using namespace gw;

// Where the marks of a pie go: beside it, each mark clear of every other
// and of the pie, however small and crowded the slices.
class PieMarkLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void marksNeverOverlap_data();
    void marksNeverOverlap();
    void crowdedColumnLeavesOutTheSmallest();
    void radiusLeavesRoomForTheMarks_data();
    void radiusLeavesRoomForTheMarks();
};

namespace {

const PieFrame frame{QPointF(300, 260), 150, QRectF(0, 20, 600, 480)};

// The slices' middles for these values, as a pie starting at twelve o'clock
// and going clockwise draws them.
QList<double> midAngles(const QList<double>& values)
{
    double total = 0;
    for (double v : values)
        total += v;
    QList<double> middles;
    double start = 0;
    for (double v : values) {
        const double span = v * 360 / total;
        middles << start + span / 2;
        start += span;
    }
    return middles;
}

// Marks of 18 high, or of 16 and 22 by turns, as Latin and Chinese texts are.
QList<PieMark> marksFor(const QList<double>& values, bool mixedHeights = false)
{
    QList<PieMark> marks;
    for (double middle : midAngles(values))
        marks.append({middle, QSizeF(120, mixedHeights ? (marks.size() % 2 ? 22 : 16) : 18)});
    return marks;
}

QPointF onRim(double angle, double radius)
{
    const double radians = angle * std::numbers::pi / 180;
    return frame.centre + QPointF(radius * std::sin(radians), -radius * std::cos(radians));
}

// The nearest point of `box` to the pie's centre lies outside the pie.
bool clearOfPie(const QRectF& box)
{
    const double x = std::clamp(frame.centre.x(), box.left(), box.right());
    const double y = std::clamp(frame.centre.y(), box.top(), box.bottom());
    return std::hypot(x - frame.centre.x(), y - frame.centre.y()) > frame.radius;
}

} // namespace

void PieMarkLayoutTest::marksNeverOverlap_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<bool>("mixedHeights");
    QList<double> oneLarge{5000};
    for (int i = 0; i < 19; ++i)
        oneLarge << 20 + i;
    QList<double> equal(20, 7.5);
    QList<double> falling;
    for (int i = 20; i >= 1; --i)
        falling << i * i;
    QList<double> twoLarge{900, 850};
    for (int i = 0; i < 18; ++i)
        twoLarge << 1;
    QTest::newRow("one large slice, nineteen small ones") << oneLarge << false;
    QTest::newRow("one large slice, marks of two heights") << oneLarge << true;
    QTest::newRow("twenty equal slices") << equal << false;
    QTest::newRow("falling sizes") << falling << true;
    QTest::newRow("two halves and eighteen slivers") << twoLarge << false;
    QTest::newRow("slivers of two heights") << twoLarge << true;
    QTest::newRow("two slivers") << QList<double>{1000, 1, 1} << false;
}

void PieMarkLayoutTest::marksNeverOverlap()
{
    QFETCH(QList<double>, values);
    QFETCH(bool, mixedHeights);
    const QList<PieMark> marks = marksFor(values, mixedHeights);
    const QList<PieMarkPlace> places = PlacePieMarks(frame, marks);
    QCOMPARE(places.size(), values.size());
    for (qsizetype i = 0; i < places.size(); ++i) {
        const PieMarkPlace& place = places[i];
        // There is room for every mark here, so none is left out.
        QVERIFY2(place.shown, qPrintable(QString::number(i)));
        QCOMPARE(place.box.size(), marks[i].size);
        QVERIFY2(place.box.top() >= frame.bounds.top() - 1e-9 && place.box.bottom() <= frame.bounds.bottom() + 1e-9,
                 qPrintable(QString::number(i)));
        QVERIFY2(clearOfPie(place.box), qPrintable(QString::number(i)));
        // The leader starts on its own slice's rim and ends at the mark's
        // near edge, at its middle.
        QCOMPARE(place.leader.size(), 3);
        const QPointF rim = onRim(marks[i].midAngle, frame.radius);
        QVERIFY(std::abs(place.leader.first().x() - rim.x()) < 1e-6);
        QVERIFY(std::abs(place.leader.first().y() - rim.y()) < 1e-6);
        const bool right = marks[i].midAngle < 180;
        QCOMPARE(place.leader.last(), QPointF(right ? place.box.left() : place.box.right(), place.box.center().y()));
        for (qsizetype j = 0; j < i; ++j)
            QVERIFY2(!place.box.intersects(places[j].box), qPrintable(u"%1 and %2"_s.arg(i).arg(j)));
    }
    // Leaders do not cross: down each column, marks keep the order of their
    // slices' elbows.
    for (bool right : {true, false}) {
        QList<qsizetype> column;
        for (qsizetype i = 0; i < places.size(); ++i)
            if ((marks[i].midAngle < 180) == right)
                column << i;
        std::sort(column.begin(), column.end(),
                  [&](qsizetype a, qsizetype b) { return places[a].box.top() < places[b].box.top(); });
        for (qsizetype k = 1; k < column.size(); ++k)
            QVERIFY(places[column[k - 1]].leader[1].y() <= places[column[k]].leader[1].y() + 1e-9);
    }
}

void PieMarkLayoutTest::crowdedColumnLeavesOutTheSmallest()
{
    // Room for five marks of 18 beside a pie in a strip of 100: the legend
    // names the rest.
    const PieFrame low{QPointF(300, 60), 40, QRectF(0, 10, 600, 100)};
    QList<double> values{500};
    for (int i = 0; i < 15; ++i)
        values << 30 - i;
    const QList<PieMark> marks = marksFor(values);
    const QList<PieMarkPlace> places = PlacePieMarks(low, marks);
    for (bool right : {true, false}) {
        qsizetype lastShown = -1;
        qsizetype firstHidden = values.size();
        int shown = 0;
        for (qsizetype i = 0; i < places.size(); ++i) {
            if ((marks[i].midAngle < 180) != right)
                continue;
            if (places[i].shown) {
                lastShown = i;
                ++shown;
                QVERIFY(places[i].box.top() >= low.bounds.top() && places[i].box.bottom() <= low.bounds.bottom());
                for (qsizetype j = 0; j < i; ++j)
                    QVERIFY(!places[j].shown || !places[i].box.intersects(places[j].box));
            } else {
                firstHidden = std::min(firstHidden, i);
            }
        }
        QVERIFY2(shown <= 5 && shown >= 1, qPrintable(QString::number(shown)));
        QVERIFY(lastShown < firstHidden);
    }
    QVERIFY(!places.last().shown);
}

void PieMarkLayoutTest::radiusLeavesRoomForTheMarks_data()
{
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<double>("markWidth");
    QTest::addColumn<double>("radius");
    QTest::newRow("narrow marks: four fifths of the height") << QRectF(0, 0, 600, 400) << 40.0 << 160.0;
    QTest::newRow("low area: room above and below") << QRectF(0, 0, 1000, 200) << 40.0 << 78.0;
    QTest::newRow("wide marks shrink the pie") << QRectF(0, 0, 600, 400) << 150.0 << 128.0;
    QTest::newRow("never under a fifth") << QRectF(0, 0, 600, 400) << 290.0 << 40.0;
    QTest::newRow("never over four fifths") << QRectF(0, 0, 2000, 2000) << 10.0 << 800.0;
}

void PieMarkLayoutTest::radiusLeavesRoomForTheMarks()
{
    QFETCH(QRectF, area);
    QFETCH(double, markWidth);
    QFETCH(double, radius);
    QCOMPARE(PieRadiusFor(area, markWidth), radius);
}

QTEST_MAIN(PieMarkLayoutTest)
#include "PieMarkLayoutTest.moc"
