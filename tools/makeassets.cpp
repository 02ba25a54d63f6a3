// Draws every picture the program loads from Res/ and writes the ring sound.
// All of them are our own drawings, made here so that the repository holds no
// binary art and the program folder is complete after every build.
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <initializer_list>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The Res/ folder of the program folder, ending in '/', set in main before any picture is saved.
QString resDir;

QFont font(int pixelSize, bool bold = true)
{
    QFont f;
    // The families are tried in order, so the Chinese glyphs find a CJK font if one is installed;
    // text is bold unless asked otherwise.
    f.setFamilies({u"Noto Sans CJK SC"_s, u"Noto Serif CJK SC"_s, u"WenQuanYi Micro Hei"_s});
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void save(const QImage& image, const QString& name)
{
    const QString path = resDir + name;
    // The format comes from the extension: Ring64.jpg is written as JPG and Money-.ico as ICO. 92
    // is the quality handed to the writer. A failed write is reported and the run goes on.
    const QByteArray format = name.section(u'.', -1).toUpper().toLatin1();
    if (!image.save(path, format.constData(), 92))
        std::fprintf(stderr, "makeassets: cannot write %s\n", qPrintable(path));
}

QImage canvas(int w, int h, QColor fill = Qt::transparent)
{
    // Premultiplied ARGB, so the transparent default background survives in the PNG and ICO
    // pictures.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// A rounded badge with a gradient and one or two characters: the state and icon pictures.
QImage badge(int w, int h, QColor colour, const QString& text, QColor ink = Qt::white, QColor back = Qt::white)
{
    // The default white background fills the corners outside the rounded box, which suits JPEG and
    // BMP; the button and finance icons pass transparent instead.
    QImage image = canvas(w, h, back);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, h);
    gradient.setColorAt(0, colour.lighter(135));
    gradient.setColorAt(1, colour.darker(115));
    // The box is inset 6% on every side. The border is w/40 wide but at least 1, so 1.6 at 64 px
    // and 1 at 32 px.
    const QRectF box(w * 0.06, h * 0.06, w * 0.88, h * 0.88);
    p.setPen(QPen(colour.darker(140), std::max(1.0, w / 40.0)));
    p.setBrush(gradient);
    p.drawRoundedRect(box, w * 0.18, h * 0.18);
    p.setPen(ink);
    // Two or more characters are set at 34% of the height and one at 50%: at 64 px that is 21 px
    // for a two-character label and 32 px for a single glyph.
    p.setFont(font(int(h * (text.size() > 1 ? 0.34 : 0.5))));
    p.drawText(box, Qt::AlignCenter, text);
    return image;
}

QImage bell(int size)
{
    // An amber badge with no text; the bell body, its clapper and two sound arcs are painted over
    // it in white.
    QImage image = badge(size, size, QColor(245, 166, 35), QString());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    QPainterPath path;
    // Every point is a fraction of the size, so the drawing scales with it.
    path.moveTo(s * 0.28, s * 0.66);
    path.cubicTo(s * 0.34, s * 0.58, s * 0.30, s * 0.26, s * 0.50, s * 0.24);
    path.cubicTo(s * 0.70, s * 0.26, s * 0.66, s * 0.58, s * 0.72, s * 0.66);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.drawEllipse(QPointF(s * 0.5, s * 0.72), s * 0.07, s * 0.07);
    p.setPen(QPen(Qt::white, s * 0.04, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree: the left arc starts at 100° and the right one
    // at -40°, and each spans 120°.
    p.drawArc(QRectF(s * 0.14, s * 0.18, s * 0.16, s * 0.3), 100 * 16, 120 * 16);
    p.drawArc(QRectF(s * 0.70, s * 0.18, s * 0.16, s * 0.3), -40 * 16, 120 * 16);
    return image;
}

QImage logo()
{
    QImage image = canvas(105, 66);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ice(0, 0, 105, 66);
    ice.setColorAt(0, QColor(28, 92, 168));
    ice.setColorAt(1, QColor(94, 176, 230));
    p.fillRect(image.rect(), ice);
    p.setPen(QPen(QColor(255, 255, 255, 170), 2));
    // The arc's rectangle reaches past both edges of the 105-pixel picture, so only a shallow
    // curve crosses it.
    p.drawArc(QRectF(-30, 40, 170, 60), 20 * 16, 140 * 16);
    p.setPen(Qt::white);
    p.setFont(font(24));
    p.drawText(QRect(0, 4, 105, 36), Qt::AlignCenter, u"锐滑"_s);
    p.setFont(font(12, false));
    p.drawText(QRect(0, 40, 105, 20), Qt::AlignCenter, u"溜冰场管理"_s);
    return image;
}

// The desktop menu's icon: the logo's ice and skate line on a square tile.
QImage appIcon(int size)
{
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    QLinearGradient ice(0, 0, s, s);
    ice.setColorAt(0, QColor(28, 92, 168));
    ice.setColorAt(1, QColor(94, 176, 230));
    p.setPen(Qt::NoPen);
    p.setBrush(ice);
    p.drawRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.2, s * 0.2);
    p.setPen(QPen(QColor(255, 255, 255, 190), s * 0.035, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // As in the logo, the arc's rectangle is wider than the tile, leaving a shallow curve low on
    // the icon under the glyph.
    p.drawArc(QRectF(-s * 0.2, s * 0.62, s * 1.4, s * 0.5), 25 * 16, 130 * 16);
    p.setPen(Qt::white);
    p.setFont(font(int(s * 0.5)));
    p.drawText(QRectF(0, s * 0.08, s, s * 0.62), Qt::AlignCenter, u"锐"_s);
    return image;
}

QImage emptyRink()
{
    QImage image = canvas(240, 150, QColor(236, 244, 250));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 190, 220), 3));
    p.setBrush(QColor(214, 232, 246));
    p.drawRoundedRect(QRectF(20, 20, 200, 80), 40, 40);
    p.setPen(QPen(QColor(200, 60, 60), 2));
    // The red centre line splits the 200-pixel rink at x 120, above the caption band that starts
    // at y 108.
    p.drawLine(120, 20, 120, 100);
    p.setPen(QColor(60, 90, 120));
    p.setFont(font(14));
    p.drawText(QRect(0, 108, 240, 30), Qt::AlignCenter, u"没有符合条件的房间"_s);
    return image;
}

QImage banner(const QString& text, QColor colour)
{
    QImage image = canvas(360, 48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 360, 0);
    gradient.setColorAt(0, colour);
    // Runs left to right from the given colour to a much lighter one, behind left-aligned white
    // text.
    gradient.setColorAt(1, colour.lighter(170));
    p.fillRect(image.rect(), gradient);
    p.setPen(Qt::white);
    p.setFont(font(20));
    p.drawText(QRect(16, 0, 344, 48), Qt::AlignVCenter | Qt::AlignLeft, text);
    return image;
}

QImage sideBar(bool pointsLeft)
{
    QImage image = canvas(12, 120, QColor(220, 228, 236));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 110, 140));
    QPolygonF arrow;
    // A small triangle centred at y 60 of the 120-pixel bar, its tip at x 3 when pointing left and
    // at x 9 when pointing right.
    if (pointsLeft)
        arrow << QPointF(9, 52) << QPointF(3, 60) << QPointF(9, 68);
    else
        arrow << QPointF(3, 52) << QPointF(9, 60) << QPointF(3, 68);
    p.drawPolygon(arrow);
    return image;
}

void drawPictures()
{
    struct State {
        const char16_t* stem;
        QColor colour;
        const char16_t* glyph;
        QColor ink;
    };
    // Each state gets a badge at 64 and at 80 pixels, named stem plus size (Green64.jpg,
    // Green80.jpg, and so on), eight JPEG files in all.
    const State states[] = {
        {u"White", QColor(238, 240, 242), u"闲", QColor(120, 130, 140)},
        {u"Green", QColor(46, 170, 80), u"用", Qt::white},
        {u"Red", QColor(215, 48, 48), u"超", Qt::white},
        {u"Blue", QColor(40, 110, 210), u"订", Qt::white},
    };
    for (const State& s : states) {
        for (int size : {64, 80})
            save(badge(size, size, s.colour, QString::fromUtf16(s.glyph), s.ink),
                 u"%1%2.jpg"_s.arg(QString::fromUtf16(s.stem)).arg(size));
    }
    save(bell(64), u"Ring64.jpg"_s);
    save(logo(), u"Logo.jpg"_s);
    save(appIcon(256), u"Glidewarden.png"_s);
    save(emptyRink(), u"NoRoom.png"_s);

    const std::pair<const char16_t*, const char16_t*> buttons[] = {
        {u"Login", u"登"}, {u"Report", u"报"}, {u"Account", u"财"},
        {u"Setting", u"设"}, {u"HomePage", u"网"}, {u"OnlineChat", u"助"},
    };
    // Colours pair with buttons by index, and the loop below walks both up to 6, so the two lists
    // must keep six entries each.
    const QColor buttonColours[] = {QColor(52, 120, 200), QColor(230, 126, 34), QColor(39, 174, 96),
                                    QColor(127, 140, 141), QColor(41, 128, 185), QColor(142, 68, 173)};
    for (int i = 0; i < 6; ++i)
        save(badge(32, 32, buttonColours[i], QString::fromUtf16(buttons[i].second), Qt::white, Qt::transparent),
             QString::fromUtf16(buttons[i].first) + u".png"_s);
    save(badge(32, 32, QColor(22, 160, 133), u"班"_s, Qt::white, Qt::transparent), u"Shift.png"_s);

    // Balance icons of the finance tiles.
    save(badge(41, 41, QColor(215, 48, 48), u"¥"_s, Qt::white, Qt::transparent), u"Money-.ico"_s);
    save(badge(41, 41, QColor(150, 150, 150), u"¥"_s, Qt::white, Qt::transparent), u"Money0.ico"_s);
    // One to three plus signs go into both the text and the name: Yellow+.ico, Yellow++.ico and
    // Yellow+++.ico, then the same for Purple.
    for (const auto& [stem, colour] : {std::pair{u"Yellow"_s, QColor(230, 180, 20)}, std::pair{u"Purple"_s, QColor(140, 70, 180)}}) {
        for (int plus = 1; plus <= 3; ++plus)
            save(badge(41, 41, colour, QString(plus, u'+'), Qt::white, Qt::transparent),
                 stem + QString(plus, u'+') + u".ico"_s);
    }
    const std::pair<const char16_t*, const char16_t*> dimensionIcons[] = {
        {u"YellowTower", u"帐"}, {u"Customer", u"客"}, {u"Man", u"员"},
        {u"Reason", u"种"},      {u"Type", u"类"},     {u"Token", u"凭"},
    };
    for (const auto& [name, glyph] : dimensionIcons)
        save(badge(32, 32, QColor(52, 120, 200), QString::fromUtf16(glyph), Qt::white, Qt::transparent),
             QString::fromUtf16(name) + u".ico"_s);

    // Account book pictures.
    const std::pair<const char16_t*, std::pair<QColor, const char16_t*>> books[] = {
        {u"CompanyAccount", {QColor(52, 120, 200), u"全部"}},
        {u"CompanyAccount2", {QColor(230, 180, 20), u"银行"}},
        {u"CompanyAccount3", {QColor(140, 70, 180), u"现金"}},
        {u"EmptyAccount", {QColor(170, 170, 170), u"无"}},
    };
    // Converted to RGB32 so the BMP files carry no alpha; their corners are white from the badge's
    // default background.
    for (const auto& [name, look] : books)
        save(badge(64, 64, look.first, QString::fromUtf16(look.second)).convertToFormat(QImage::Format_RGB32),
             QString::fromUtf16(name) + u".bmp"_s);

    const std::pair<const char16_t*, const char16_t*> banners[] = {
        {u"NewGet", u"新增收入单据"},   {u"EditGet", u"修改收入单据"},   {u"NewPay", u"新增支出单据"},
        {u"EditPay", u"修改支出单据"},  {u"NewGet2", u"新增应收款项"},   {u"EditGet2", u"修改应收款项"},
        {u"NewPay2", u"新增应付款项"},  {u"EditPay2", u"修改应付款项"},
    };
    for (const auto& [name, text] : banners) {
        // Names containing Get get the green banner and the others the red-brown one: NewGet2 is
        // green, EditPay red-brown.
        const bool income = QString::fromUtf16(name).contains(u"Get"_s);
        save(banner(QString::fromUtf16(text), income ? QColor(39, 140, 80) : QColor(190, 70, 50))
                 .convertToFormat(QImage::Format_RGB32),
             QString::fromUtf16(name) + u".bmp"_s);
    }
    save(sideBar(true).convertToFormat(QImage::Format_RGB32), u"LeftBar.bmp"_s);
    save(sideBar(false).convertToFormat(QImage::Format_RGB32), u"RightBar.bmp"_s);
}

// Short chimes, one per note, 16-bit mono PCM.
void writeChimes(const QString& path, std::initializer_list<double> notes)
{
    // 22050 samples a second. Each note lasts 30% of that, 6615 samples, so the two-note ring has
    // 13230 samples, or 26460 bytes of data.
    constexpr int rate = 22050;
    QByteArray samples;
    QDataStream out(&samples, QIODevice::WriteOnly);
    // WAV samples are little-endian whatever the host.
    out.setByteOrder(QDataStream::LittleEndian);
    for (double frequency : notes) {
        const int length = rate * 30 / 100;
        for (int i = 0; i < length; ++i) {
            const double t = double(i) / rate;
            // The note decays as e^(-9t) and rises linearly over its first 200 samples, about 9
            // ms, so it does not start at full volume.
            const double envelope = std::exp(-t * 9) * std::min(1.0, i / 200.0);
            // The fundamental plus 0.3 of its second harmonic stays within ±1.3. Scaled by 12000
            // that is ±15600, inside the 16-bit range.
            const double value = envelope * (std::sin(2 * M_PI * frequency * t) + 0.3 * std::sin(4 * M_PI * frequency * t));
            out << qint16(std::lround(value * 12000));
        }
    }
    QFile file(path);
    // When the file cannot be opened, the samples are dropped and the run continues.
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "makeassets: cannot write %s\n", qPrintable(path));
        return;
    }
    QDataStream wav(&file);
    wav.setByteOrder(QDataStream::LittleEndian);
    wav.writeRawData("RIFF", 4);
    // The RIFF size counts everything after this field: 36 bytes for WAVE, the fmt chunk and the
    // data header, plus the samples.
    wav << quint32(36 + samples.size());
    wav.writeRawData("WAVEfmt ", 8);
    // The fmt chunk is 16 bytes: format 1 (PCM), 1 channel, the sample rate, 44100 bytes a second
    // at two bytes per sample, 2-byte blocks and 16 bits per sample.
    wav << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    wav.writeRawData("data", 4);
    wav << quint32(samples.size());
    wav.writeRawData(samples.constData(), int(samples.size()));
}

} // namespace

int main(int argc, char** argv)
{
    // QGuiApplication is needed to draw text with QFont on a QImage; no window is shown.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: makeassets PROGRAM_FOLDER\n");
        return 2;
    }
    // argv[1] is the program folder: the pictures go into its Res/ and the two sounds sit next to
    // it.
    const QString appDir = QString::fromLocal8Bit(argv[1]) + u'/';
    resDir = appDir + u"Res/"_s;
    QDir().mkpath(resDir);
    drawPictures();
    // Two notes of 0.3 s each, 1046.5 Hz then 1318.5 Hz, make a 0.6 s ring.
    writeChimes(appDir + u"ShortRing.wav"_s, {1046.5, 1318.5});
    // The warning before time runs out: one lower, softer note than the ring.
    writeChimes(appDir + u"Remind.wav"_s, {784.0});
    return 0;
}
