// Renders the pictures of the sample question bank (banner, background and
// the question illustrations) as JPEG files.
//
// Build and run by hand:
//   g++ -std=c++20 -fPIC samples/tools/make_pictures.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/make_pictures samples/bank/media

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Every text in every picture asks for this one family; if it is not installed, Qt substitutes
// another font and the rendered text changes.
const QString kFontFamily = QStringLiteral("Noto Sans CJK SC");
const QString kTitle = QStringLiteral("安全生产知识考试练习系统");
// First JPEG quality that save() tries; it lowers it in steps of 5 while a file is over kMaxBytes.
constexpr int kJpegQuality = 88;
// Size cap per picture, 61440 bytes; save() reports failure for a picture that is still above it
// at its lowest quality.
constexpr qint64 kMaxBytes = 60 * 1024;

const QColor kInk(0x26, 0x32, 0x38);
const QColor kMuted(0x60, 0x6b, 0x75);
const QColor kLine(0x90, 0x9a, 0xa3);

// Sizes are set in pixels rather than points, so glyphs have the same size in the image whatever
// the screen's DPI; hinting is off so outlines are not snapped to the pixel grid.
QFont font(int pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont f(kFontFamily);
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Called right after each QPainter is made on an image and before any drawing, so shapes, text and
// scaled images are all antialiased.
void prepare(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// Common frame of the question pictures: white card, thin border, caption.
void drawCard(QPainter &p, const QSize &size, const QString &caption)
{
    // The 1-pixel border is drawn on half-pixel coordinates so the stroke covers exactly the
    // outermost row and column of pixels instead of blurring over two; width and height shrink by
    // 1 to keep the right and bottom edges inside the image.
    p.fillRect(QRect(QPoint(0, 0), size), QColor(0xfa, 0xfb, 0xfc));
    p.setPen(QPen(QColor(0xd5, 0xdb, 0xe1), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
    // An empty caption leaves just the frame, as the sign pictures use it; otherwise the caption
    // sits in a 20-px row from y 8 to 28, with a 28-px accent underline at y 31 starting under its
    // first letter.
    if (!caption.isEmpty()) {
        p.setFont(font(13, QFont::Bold));
        p.setPen(kInk);
        p.drawText(QRectF(12, 8, size.width() - 24, 20), Qt::AlignLeft | Qt::AlignVCenter, caption);
        p.setPen(QPen(QColor(0x15, 0x65, 0xc0), 2));
        p.drawLine(QPointF(12, 31), QPointF(40, 31));
    }
}

// A callout: dot on the target, a leader line and a label at the other end.
void callout(QPainter &p, QPointF target, QPointF labelAnchor, const QString &text, bool labelLeft)
{
    // The leader line is drawn first, so the dot painted after it at the target covers the line's
    // end.
    p.setPen(QPen(kLine, 1));
    p.drawLine(target, labelAnchor);
    p.setBrush(kInk);
    p.setPen(Qt::NoPen);
    p.drawEllipse(target, 2.2, 2.2);
    p.setFont(font(13));
    p.setPen(kInk);
    // The label box is as wide as the text measured in the 13-px font: with labelLeft its right
    // edge ends 4 px left of the anchor, otherwise its left edge starts 4 px right of it, and the
    // 20-px height is centred on the anchor's y. For example, text 40 px wide at anchor (80, 63)
    // with labelLeft gets the box x 36 to 76, y 53 to 73.
    const QFontMetricsF fm(p.font());
    const qreal w = fm.horizontalAdvance(text);
    const QRectF r = labelLeft
        ? QRectF(labelAnchor.x() - w - 4, labelAnchor.y() - 10, w, 20)
        : QRectF(labelAnchor.x() + 4, labelAnchor.y() - 10, w, 20);
    p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, text);
}

// Builds a shield inside the w×h box centred on c: a curve from the top middle to the right
// shoulder 12% down the box, a curve to the bottom point, then the mirror image up the left side,
// so the path is symmetric about c.x(). With c (54, 48), w 52 and h 62 the box is x 28..80, y
// 17..79, the shoulders sit at y 24.44 and the point at (54, 79).
QPainterPath shieldPath(QPointF c, qreal w, qreal h)
{
    QPainterPath path;
    const qreal x0 = c.x() - w / 2;
    const qreal y0 = c.y() - h / 2;
    path.moveTo(c.x(), y0);
    path.cubicTo(c.x() + w * 0.25, y0 + h * 0.10, c.x() + w * 0.40, y0 + h * 0.10, x0 + w, y0 + h * 0.12);
    path.cubicTo(x0 + w, y0 + h * 0.55, c.x() + w * 0.30, y0 + h * 0.85, c.x(), y0 + h);
    path.cubicTo(c.x() - w * 0.30, y0 + h * 0.85, x0, y0 + h * 0.55, x0, y0 + h * 0.12);
    path.cubicTo(c.x() - w * 0.40, y0 + h * 0.10, c.x() - w * 0.25, y0 + h * 0.10, c.x(), y0);
    path.closeSubpath();
    return path;
}

QImage banner()
{
    // An 894×97 banner painted in layers back to front (gradient, gloss, stripes, rings, emblem,
    // title, subtitle, bottom line), each layer covering the ones before it.
    QImage img(894, 97, QImage::Format_RGB32);
    QPainter p(&img);
    prepare(p);

    QLinearGradient bg(0, 0, img.width(), 0);
    bg.setColorAt(0.0, QColor(0x0b, 0x3d, 0x91));
    bg.setColorAt(0.55, QColor(0x15, 0x65, 0xc0));
    bg.setColorAt(1.0, QColor(0x00, 0x89, 0x7b));
    p.fillRect(img.rect(), bg);

    // soft light from the top
    QLinearGradient gloss(0, 0, 0, img.height());
    // The gloss colours are translucent, so they only lighten the top and darken the bottom of the
    // gradient already painted beneath them.
    gloss.setColorAt(0.0, QColor(255, 255, 255, 38));
    gloss.setColorAt(0.5, QColor(255, 255, 255, 8));
    gloss.setColorAt(1.0, QColor(0, 0, 0, 30));
    p.fillRect(img.rect(), gloss);

    // diagonal stripes on the right
    p.setPen(Qt::NoPen);
    // Nine parallelograms, each 14 px wide with its top shifted 60 px right of its bottom; x runs
    // 600, 634, … 872 and alpha rises 10, 12, … 26 from left to right. The last ones reach past
    // the 894-px width and are cut off by the image edge.
    for (int i = 0; i < 9; ++i) {
        const qreal x = 600 + i * 34;
        QPainterPath stripe;
        stripe.moveTo(x, img.height());
        stripe.lineTo(x + 14, img.height());
        stripe.lineTo(x + 14 + 60, 0);
        stripe.lineTo(x + 60, 0);
        stripe.closeSubpath();
        p.setBrush(QColor(255, 255, 255, 10 + i * 2));
        p.drawPath(stripe);
    }

    // large faint rings behind the emblem area on the right
    p.setBrush(Qt::NoBrush);
    // Around y 48, the outer radius 70 exceeds the 97-px height, so only the left and right arcs
    // of that ring show; the inner ring reaches from y 2 to 94 and stays whole.
    p.setPen(QPen(QColor(255, 255, 255, 28), 2));
    p.drawEllipse(QPointF(820, 48), 70, 70);
    p.drawEllipse(QPointF(820, 48), 46, 46);

    // emblem: white shield with a check mark
    const QPointF ec(54, 48);
    // The translucent dark copy, drawn first and offset 1.5 px right and 2.5 px down, shows as a
    // drop shadow once the filled shield is painted over it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawPath(shieldPath(ec + QPointF(1.5, 2.5), 52, 62));
    // The fill gradient spans y 16 to 80, about the shield's own top (17) and bottom (79), so it
    // runs from one end of the shield to the other.
    QLinearGradient shieldFill(0, 16, 0, 80);
    shieldFill.setColorAt(0, QColor(255, 255, 255));
    shieldFill.setColorAt(1, QColor(0xdc, 0xe9, 0xf7));
    p.setBrush(shieldFill);
    p.drawPath(shieldPath(ec, 52, 62));
    p.setBrush(Qt::NoBrush);
    // Thick pen with round caps and joins; the three points, all relative to the shield centre ec,
    // make the short left stroke and the longer right stroke, so the check moves with the shield.
    QPen check(QColor(0x0b, 0x7a, 0x3e), 6.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(check);
    QPainterPath tick;
    tick.moveTo(ec + QPointF(-13, 0));
    tick.lineTo(ec + QPointF(-3, 10));
    tick.lineTo(ec + QPointF(15, -10));
    p.drawPath(tick);

    // title with a soft shadow
    const QFont titleFont = font(36, QFont::Bold);
    p.setFont(titleFont);
    // Title and shadow share one box; the shadow copy, translucent black and moved 2 px right and
    // down, is drawn first so the white text lands on top of it.
    const QRectF titleRect(102, 10, 560, 50);
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(titleRect.translated(2, 2), Qt::AlignLeft | Qt::AlignVCenter, kTitle);
    p.setPen(Qt::white);
    p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, kTitle);

    QFont sub = font(15);
    sub.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(sub);
    p.setPen(QColor(255, 255, 255, 215));
    p.drawText(QRectF(104, 62, 600, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("章节练习 · 分类练习 · 错题练习 · 模拟考试"));

    // thin gold line along the bottom edge
    p.fillRect(QRectF(0, img.height() - 3, img.width(), 3), QColor(0xff, 0xc1, 0x07));
    return img;
}

QImage background()
{
    // A 677×456 page background; everything drawn on it is pale or translucent over a light
    // vertical gradient.
    QImage img(677, 456, QImage::Format_RGB32);
    QPainter p(&img);
    prepare(p);

    QLinearGradient bg(0, 0, 0, img.height());
    bg.setColorAt(0.0, QColor(0xf8, 0xfb, 0xfe));
    bg.setColorAt(1.0, QColor(0xe3, 0xee, 0xf8));
    p.fillRect(img.rect(), bg);

    // dotted grid
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x15, 0x65, 0xc0, 22));
    // Dots are placed every 20 px, with rows from y 12 and every second row shifted half a step: y
    // 12 gives (12/20)%2 = 0, so dots fall at x 12, 32, …; y 32 gives 1, so dots fall at x 22, 42,
    // …; the grid is staggered.
    for (int y = 12; y < img.height(); y += 20)
        for (int x = 12 + ((y / 20) % 2) * 10; x < img.width(); x += 20)
            p.drawEllipse(QPointF(x, y), 1.1, 1.1);

    // faint shield illustration on the right
    const QPointF sc(560, 190);
    // A larger filled shield and a smaller outlined one share one centre, followed by a check, all
    // at low alpha so they show only faintly through the page.
    p.setBrush(QColor(0x15, 0x65, 0xc0, 16));
    p.drawPath(shieldPath(sc, 170, 200));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x15, 0x65, 0xc0, 34), 3));
    p.drawPath(shieldPath(sc, 150, 178));
    p.setPen(QPen(QColor(0x0b, 0x7a, 0x3e, 40), 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(sc + QPointF(-42, 0));
    tick.lineTo(sc + QPointF(-10, 32));
    tick.lineTo(sc + QPointF(46, -30));
    p.drawPath(tick);

    // waves along the bottom
    auto wave = [&](qreal base, qreal amp, qreal phase, QColor color) {
        // Each wave is a closed shape: from the bottom-left corner up to a sine curve sampled
        // every 4 px (x 0 to 676), then down to the bottom-right corner and back, so filling it
        // covers everything below the curve. With the divisor 95, one period spans 2π·95 ≈ 597 px.
        QPainterPath path;
        path.moveTo(0, img.height());
        for (int x = 0; x <= img.width(); x += 4)
            path.lineTo(x, base + amp * std::sin(x / 95.0 + phase));
        path.lineTo(img.width(), img.height());
        path.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPath(path);
    };
    // Three bands are drawn back to front, each with a lower base, a smaller amplitude and a
    // different phase, so they overlap without lining up; base 392 with amplitude 12 moves between
    // y 380 and 404.
    wave(392, 12, 0.0, QColor(0x15, 0x65, 0xc0, 24));
    wave(408, 10, 1.9, QColor(0x00, 0x89, 0x7b, 26));
    wave(424, 8, 3.4, QColor(0x15, 0x65, 0xc0, 30));

    // faint motto
    QFont motto = font(18, QFont::Bold);
    // The box is right-aligned and ends 24 px short of the image's right edge, so the motto ends
    // about 24 px in from the border.
    motto.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    p.setFont(motto);
    p.setPen(QColor(0x15, 0x65, 0xc0, 60));
    p.drawText(QRectF(0, 20, img.width() - 24, 30), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("安全第一 预防为主 综合治理"));
    return img;
}

QImage extinguisher()
{
    // A 320×200 card of an extinguisher whose parts are drawn back to front, so the valve, levers,
    // pin, gauge and hose land over the body, with the callouts last.
    QImage img(320, 200, QImage::Format_RGB32);
    QPainter p(&img);
    prepare(p);
    drawCard(p, img.size(), QStringLiteral("手提式干粉灭火器"));

    // shadow on the floor
    p.setPen(Qt::NoPen);
    // The floor shadow is a flat translucent ellipse centred at y 188 and 5 px tall each way, so
    // it spans y 183 to 193 under the body's bottom at y 186.
    p.setBrush(QColor(0, 0, 0, 28));
    p.drawEllipse(QPointF(160, 188), 34, 5);

    // body
    QLinearGradient body(132, 0, 188, 0);
    // The gradient runs from x 132 to 188, exactly the body's left and right edges, so the lighter
    // stop at 0.35 makes a highlight left of centre, near x 152.
    body.setColorAt(0.0, QColor(0xb7, 0x1c, 0x1c));
    body.setColorAt(0.35, QColor(0xef, 0x53, 0x50));
    body.setColorAt(1.0, QColor(0x9a, 0x12, 0x12));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(132, 80, 56, 106), 14, 14);
    // white label on the body
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(QRectF(140, 112, 40, 40), 3, 3);
    p.setFont(font(13, QFont::Bold));
    p.setPen(QColor(0xb7, 0x1c, 0x1c));
    p.drawText(QRectF(140, 112, 40, 20), Qt::AlignCenter, QStringLiteral("干粉"));
    p.setFont(font(10));
    p.setPen(kInk);
    p.drawText(QRectF(140, 130, 40, 20), Qt::AlignCenter, QStringLiteral("ABC"));

    // neck and valve
    p.setPen(Qt::NoPen);
    // The neck (y 66 to 82) is drawn before the wider cap (y 60 to 69), so the cap covers the top
    // of the neck where they overlap.
    p.setBrush(QColor(0x54, 0x5b, 0x62));
    p.drawRoundedRect(QRectF(150, 66, 20, 16), 3, 3);
    p.setBrush(QColor(0x37, 0x47, 0x4f));
    p.drawRoundedRect(QRectF(146, 60, 28, 9), 2, 2);

    // carrying handle (lower) and lever (upper)
    QPen metal(QColor(0x37, 0x47, 0x4f), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Both levers start at the valve near x 160; the carrying handle ends at (204, 60) and the
    // upper lever rises to (202, 44), next to where the first callout points.
    p.setPen(metal);
    p.drawLine(QPointF(160, 62), QPointF(204, 60));
    p.setPen(QPen(QColor(0x21, 0x21, 0x21), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(160, 58), QPointF(202, 44));

    // safety pin with its ring
    p.setPen(QPen(QColor(0xc6, 0x9c, 0x10), 2.5));
    // The ring of radius 6 around x 136 has its right edge at x 142, where the pin starts, so pin
    // and ring join.
    p.drawLine(QPointF(142, 63), QPointF(166, 63));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(136, 63), 6, 6);

    // pressure gauge
    p.setPen(QPen(QColor(0x37, 0x47, 0x4f), 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(178, 76), 7.5, 7.5);
    // The arc's 11-px square from (172.5, 70.5) is centred on the gauge at (178, 76) with radius
    // 5.5, inside the 7.5-px face. Angles are in sixteenths of a degree, so 30*16 and 120*16 draw
    // the upper arc from 30° to 150°, counter-clockwise from 3 o'clock.
    p.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 2.2));
    p.drawArc(QRectF(172.5, 70.5, 11, 11), 30 * 16, 120 * 16);
    p.setPen(QPen(kInk, 1.2));
    p.drawLine(QPointF(178, 76), QPointF(180, 71.5));

    // hose and nozzle
    QPainterPath hose;
    // The hose leaves the valve at (168, 70), bulges right through its control points and ends at
    // (196, 150), where the nozzle outline drawn next begins near (193, 148).
    hose.moveTo(168, 70);
    hose.cubicTo(205, 76, 206, 120, 196, 150);
    p.setPen(QPen(QColor(0x21, 0x21, 0x21), 4.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hose);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x21, 0x21, 0x21));
    QPainterPath nozzle;
    nozzle.moveTo(193, 148);
    nozzle.lineTo(200, 150);
    nozzle.lineTo(199, 166);
    nozzle.lineTo(193, 164);
    nozzle.closeSubpath();
    p.drawPath(nozzle);

    // Labels on the right pass labelLeft false with anchors at x 246; the two on the left pass
    // true with anchors at x 80, so their text ends 4 px short of x 80 and grows leftwards.
    callout(p, QPointF(200, 45), QPointF(246, 45), QStringLiteral("压把"), false);
    callout(p, QPointF(179, 76), QPointF(246, 86), QStringLiteral("压力表"), false);
    callout(p, QPointF(199, 132), QPointF(246, 132), QStringLiteral("喷管"), false);
    callout(p, QPointF(131, 63), QPointF(80, 63), QStringLiteral("保险销"), true);
    callout(p, QPointF(134, 168), QPointF(80, 168), QStringLiteral("筒体"), true);
    return img;
}

QImage pressureGauge()
{
    QImage img(320, 200, QImage::Format_RGB32);
    QPainter p(&img);
    prepare(p);
    drawCard(p, img.size(), QStringLiteral("灭火器压力表"));

    // Every dial position is an angle in degrees, counter-clockwise from 3 o'clock, around centre
    // c; y is subtracted in the formulas below because image y grows downwards.
    const QPointF c(160, 118);
    const qreal r = 70;
    // bezel
    QRadialGradient bezel(c, r + 8);
    // The gradient radius is r + 8 = 78 and its stops start at 0.85 (about 66 px), inside the
    // white face of radius 70 painted next, so only the ring from 70 to 78 shows the change of
    // shade.
    bezel.setColorAt(0.85, QColor(0xb0, 0xbe, 0xc5));
    bezel.setColorAt(1.0, QColor(0x54, 0x6e, 0x7a));
    p.setPen(Qt::NoPen);
    p.setBrush(bezel);
    p.drawEllipse(c, r + 8, r + 8);
    p.setBrush(Qt::white);
    p.drawEllipse(c, r, r);

    // coloured zones: the dial sweeps from 210 degrees (low) to -30 degrees (high)
    const QRectF arcRect(c.x() - r + 12, c.y() - r + 12, 2 * (r - 12), 2 * (r - 12));
    // Zones lie on a circle of radius r - 12 = 58 drawn with a 12-px flat-capped pen, so each band
    // covers radius 52 to 64; negative spans run clockwise. Red runs 210° to 155°, green 155° to
    // 25° and yellow 25° to -30°, together the dial's 240° sweep.
    auto zone = [&](qreal startDeg, qreal spanDeg, QColor color) {
        p.setPen(QPen(color, 12, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(arcRect, int(startDeg * 16), int(spanDeg * 16));
    };
    zone(210, -55, QColor(0xe5, 0x39, 0x35));
    zone(155, -130, QColor(0x43, 0xa0, 0x47));
    zone(25, -55, QColor(0xfb, 0xc0, 0x2d));

    // ticks
    p.setPen(QPen(kInk, 1.5));
    // Thirteen ticks at 210°, 190°, … -30° cover the same sweep as the zones. Every third tick (i
    // 0, 3, 6, 9, 12) starts at r - 30 instead of r - 25, so it is longer, and every tick ends at
    // r - 20 = 50, just short of the coloured band.
    for (int i = 0; i <= 12; ++i) {
        const qreal a = qDegreesToRadians(210.0 - i * 20.0);
        const qreal inner = (i % 3 == 0) ? r - 30 : r - 25;
        p.drawLine(QPointF(c.x() + inner * std::cos(a), c.y() - inner * std::sin(a)),
                   QPointF(c.x() + (r - 20) * std::cos(a), c.y() - (r - 20) * std::sin(a)));
    }
    p.setFont(font(11));
    p.setPen(kMuted);
    p.drawText(QRectF(c.x() - 30, c.y() + 18, 60, 16), Qt::AlignCenter, QStringLiteral("MPa"));

    // needle pointing into the green zone
    const qreal na = qDegreesToRadians(95.0);
    // 95° lies between green's 155° and 25°, so the needle, ending at radius r - 16 = 54, points
    // into the green band; the hub drawn after it covers the needle's base.
    const QPointF tip(c.x() + (r - 16) * std::cos(na), c.y() - (r - 16) * std::sin(na));
    p.setPen(QPen(QColor(0x21, 0x21, 0x21), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, tip);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x21, 0x21, 0x21));
    p.drawEllipse(c, 6, 6);

    // zone captions outside the dial
    auto onDial = [&](qreal deg) {
        // Gives the point at the given angle on radius r - 12, the middle of the coloured band, so
        // each callout dot sits on its zone: 200° in red, 70° in green, -20° in yellow.
        const qreal a = qDegreesToRadians(deg);
        return QPointF(c.x() + (r - 12) * std::cos(a), c.y() - (r - 12) * std::sin(a));
    };
    callout(p, onDial(200), QPointF(78, 178), QStringLiteral("红色区域"), true);
    callout(p, onDial(70), QPointF(236, 40), QStringLiteral("绿色区域"), false);
    callout(p, onDial(-20), QPointF(242, 178), QStringLiteral("黄色区域"), false);
    return img;
}

QImage warningSign()
{
    QImage img(320, 200, QImage::Format_RGB32);
    QPainter p(&img);
    prepare(p);
    drawCard(p, img.size(), QString());

    // the sign plate
    const QRectF plate(95, 14, 130, 172);
    p.setPen(QPen(QColor(0xcf, 0xd8, 0xdc), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(plate, 4, 4);

    // yellow triangle with black border
    QPainterPath tri;
    // The apex is at (160, 26) and the base at y 124 from x 104 to 216; the 9-px pen strokes half
    // outside the fill, so the outline reaches about 4.5 px past those points but stays clear of
    // the caption panel starting at y 140.
    const QPointF top(160, 26), left(104, 124), right(216, 124);
    tri.moveTo(top);
    tri.lineTo(right);
    tri.lineTo(left);
    tri.closeSubpath();
    p.setPen(QPen(QColor(0x21, 0x21, 0x21), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xff, 0xd2, 0x00));
    p.drawPath(tri);

    // lightning bolt with an arrow head
    QPainterPath bolt;
    // The bolt is one closed polygon, traced down its left edge to the arrow tip at (150, 122) and
    // back up its right edge to the top at (175, 52), and filled with no pen.
    bolt.moveTo(165, 52);
    bolt.lineTo(146, 88);
    bolt.lineTo(159, 88);
    bolt.lineTo(151, 110);
    bolt.lineTo(143, 104);
    bolt.lineTo(150, 122);
    bolt.lineTo(165, 108);
    bolt.lineTo(157, 109);
    bolt.lineTo(173, 80);
    bolt.lineTo(160, 80);
    bolt.lineTo(175, 52);
    bolt.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x21, 0x21, 0x21));
    p.drawPath(bolt);

    // caption panel under the sign
    p.setPen(QPen(QColor(0x21, 0x21, 0x21), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(104, 140, 112, 38));
    p.setFont(font(22, QFont::Bold));
    p.setPen(QColor(0x21, 0x21, 0x21));
    p.drawText(QRectF(104, 140, 112, 38), Qt::AlignCenter, QStringLiteral("当心触电"));
    return img;
}

// Every offset and the pen width are multiplied by s, so the figure scales about the hips o; the
// shoulder point (6, -22)·s is shared by the torso line and the arm path so they join.
void drawRunner(QPainter &p, QPointF o, qreal s, QColor color)
{
    // o: centre of the hips, s: scale (1.0 is about 60 px tall)
    QPen limb(color, 7 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(o + QPointF(10 * s, -34 * s), 6.5 * s, 6.5 * s);
    p.setPen(limb);
    p.setBrush(Qt::NoBrush);
    // torso
    p.drawLine(o, o + QPointF(6 * s, -22 * s));
    // arms
    QPainterPath arms;
    arms.moveTo(o + QPointF(-10 * s, -10 * s));
    arms.lineTo(o + QPointF(-2 * s, -20 * s));
    arms.lineTo(o + QPointF(6 * s, -22 * s));
    arms.lineTo(o + QPointF(16 * s, -14 * s));
    arms.lineTo(o + QPointF(24 * s, -18 * s));
    p.drawPath(arms);
    // legs
    QPainterPath legs;
    // One path holds both legs: back foot, back knee, hips, front knee, front foot, so the round
    // join meets at the hips.
    legs.moveTo(o + QPointF(-16 * s, 10 * s));
    legs.lineTo(o + QPointF(-8 * s, 12 * s));
    legs.lineTo(o);
    legs.lineTo(o + QPointF(12 * s, 10 * s));
    legs.lineTo(o + QPointF(10 * s, 26 * s));
    p.drawPath(legs);
}

QImage exitSign()
{
    QImage img(320, 200, QImage::Format_RGB32);
    QPainter p(&img);
    prepare(p);
    drawCard(p, img.size(), QString());

    const QColor green(0x00, 0x84, 0x3d);
    const QRectF plate(20, 44, 280, 112);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 30));
    // The shadow is the same rounded plate moved 2 px right and 3 px down in translucent black and
    // drawn first; the inset outline is the plate shrunk by 5 px on each side.
    p.drawRoundedRect(plate.translated(2, 3), 6, 6);
    p.setBrush(green);
    p.drawRoundedRect(plate, 6, 6);
    p.setPen(QPen(QColor(255, 255, 255, 220), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(plate.adjusted(5, 5, -5, -5), 4, 4);

    // door frame with the runner heading into it
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // The door path is open at the bottom, with three sides from (92, 142) up, across and down to
    // (128, 142); the miter join keeps its corners square.
    QPainterPath door;
    door.moveTo(92, 142);
    door.lineTo(92, 62);
    door.lineTo(128, 62);
    door.lineTo(128, 142);
    p.drawPath(door);
    // With s = 1.05 and the hips at (64, 108), the head centre lands near (74.5, 72.3), the pen is
    // about 7.35 px and the arm tip is at x 89.2, all left of the door at x 92, so the figure runs
    // towards it.
    drawRunner(p, QPointF(64, 108), 1.05, Qt::white);

    p.setFont(font(32, QFont::Bold));
    p.setPen(Qt::white);
    p.drawText(QRectF(140, 58, 150, 50), Qt::AlignCenter, QStringLiteral("安全出口"));
    QFont exitFont = font(20, QFont::Bold);
    exitFont.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    p.setFont(exitFont);
    p.drawText(QRectF(140, 104, 150, 34), Qt::AlignCenter, QStringLiteral("EXIT"));
    return img;
}

QImage circuit()
{
    QImage img(320, 200, QImage::Format_RGB32);
    QPainter p(&img);
    prepare(p);
    drawCard(p, img.size(), QStringLiteral("照明电路接线示意"));

    const QColor live(0xb3, 0x3a, 0x1f);
    const QColor neutral(0x1e, 0x6f, 0xc8);
    // The source centre is (46, 112), midway between yL and yN; its circle of radius 16 spans y 96
    // to 128, where the live and neutral wires leave it.
    const qreal yL = 64, yN = 160, xSrc = 46, xLamp = 250;

    // power source
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(xSrc, (yL + yN) / 2), 16, 16);
    p.setFont(font(15, QFont::Bold));
    p.drawText(QRectF(xSrc - 16, (yL + yN) / 2 - 16, 32, 32), Qt::AlignCenter, QStringLiteral("~"));
    p.setFont(font(11));
    p.setPen(kMuted);
    p.drawText(QRectF(xSrc + 20, (yL + yN) / 2 - 8, 40, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("220V"));

    // wires, leaving gaps for the two marked positions
    const QRectF pos1(118, yL - 14, 44, 28);
    // Both markers span x 118 to 162 and are 28 px tall around their wire. Each wire is drawn in
    // two pieces that end at the marker's left and right edges, so the gap it leaves is exactly
    // the space the marker fills later.
    const QRectF pos2(118, yN - 14, 44, 28);
    p.setPen(QPen(live, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(xSrc, (yL + yN) / 2 - 16), QPointF(xSrc, yL));
    p.drawLine(QPointF(xSrc, yL), QPointF(pos1.left(), yL));
    p.drawLine(QPointF(pos1.right(), yL), QPointF(xLamp, yL));
    // The live wire stops at y 98 and the neutral at y 126, the top and bottom of the lamp circle
    // of radius 14 centred at y 112.
    p.drawLine(QPointF(xLamp, yL), QPointF(xLamp, 98));
    p.setPen(QPen(neutral, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(xSrc, (yL + yN) / 2 + 16), QPointF(xSrc, yN));
    p.drawLine(QPointF(xSrc, yN), QPointF(pos2.left(), yN));
    p.drawLine(QPointF(pos2.right(), yN), QPointF(xLamp, yN));
    p.drawLine(QPointF(xLamp, yN), QPointF(xLamp, 126));

    // lamp
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(0xff, 0xf8, 0xe1));
    p.drawEllipse(QPointF(xLamp, 112), 14, 14);
    // d = 14/√2 ≈ 9.9, so each diagonal of the cross runs from edge to edge of the lamp circle at
    // 45°.
    const qreal d = 14 / std::sqrt(2.0);
    p.drawLine(QPointF(xLamp - d, 112 - d), QPointF(xLamp + d, 112 + d));
    p.drawLine(QPointF(xLamp - d, 112 + d), QPointF(xLamp + d, 112 - d));
    p.setFont(font(12));
    p.setPen(kInk);
    p.drawText(QRectF(xLamp + 18, 102, 40, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("灯"));

    // marked positions
    auto marker = [&](const QRectF &r, const QString &mark) {
        // Markers are drawn after the wires, dashed and filled, with their mark centred, so they
        // sit in the gaps the wires left.
        p.setPen(QPen(kMuted, 1.5, Qt::DashLine));
        p.setBrush(QColor(0xec, 0xef, 0xf1));
        p.drawRoundedRect(r, 4, 4);
        p.setFont(font(15, QFont::Bold));
        p.setPen(kInk);
        p.drawText(r, Qt::AlignCenter, mark);
    };
    marker(pos1, QStringLiteral("①"));
    marker(pos2, QStringLiteral("②"));

    // wire labels
    p.setFont(font(13, QFont::Bold));
    p.setPen(live);
    p.drawText(QRectF(172, yL - 24, 70, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("L 相线"));
    p.setPen(neutral);
    p.drawText(QRectF(172, yN + 4, 70, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("N 零线"));
    return img;
}

QImage helmetSign()
{
    QImage img(320, 200, QImage::Format_RGB32);
    QPainter p(&img);
    prepare(p);
    drawCard(p, img.size(), QString());

    const QRectF plate(95, 14, 130, 172);
    p.setPen(QPen(QColor(0xcf, 0xd8, 0xdc), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(plate, 4, 4);

    // The disc of radius 52 around (160, 78) spans y 26 to 130, above the caption panel that
    // starts at y 140.
    const QPointF c(160, 78);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1e, 0x5a, 0xa8));
    p.drawEllipse(c, 52, 52);

    // helmet: dome, ridge and brim
    p.setBrush(Qt::white);
    // The dome is one cubic from (-34, 14) to (34, 14) relative to c; closeSubpath adds the
    // straight base, so it fills as a rounded cap.
    QPainterPath dome;
    dome.moveTo(c + QPointF(-34, 14));
    dome.cubicTo(c + QPointF(-34, -30), c + QPointF(34, -30), c + QPointF(34, 14));
    dome.closeSubpath();
    p.drawPath(dome);
    // The brim (c.y + 12 to + 21) overlaps the dome's base at + 14; the ridge is then drawn in the
    // disc's colour over the dome from c.y - 19 to + 11, so it shows as a stripe across the white.
    p.drawRoundedRect(QRectF(c.x() - 42, c.y() + 12, 84, 9), 4, 4);
    p.setBrush(QColor(0x1e, 0x5a, 0xa8));
    p.drawRoundedRect(QRectF(c.x() - 4, c.y() - 19, 8, 30), 3, 3);

    p.setPen(QPen(QColor(0x21, 0x21, 0x21), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(104, 140, 112, 38));
    p.setFont(font(17, QFont::Bold));
    p.setPen(QColor(0x21, 0x21, 0x21));
    p.drawText(QRectF(104, 140, 112, 38), Qt::AlignCenter, QStringLiteral("必须戴安全帽"));
    return img;
}

// 480x300: the five conductors of a TN-S supply, each in its own colour, the
// protective conductor bonded to the casing of the equipment.
QImage fiveWireSystem()
{
    QImage img(480, 300, QImage::Format_RGB32);
    QPainter p(&img);
    prepare(p);
    drawCard(p, img.size(), QStringLiteral("三相五线制供电系统示意"));

    // Each conductor has a label, a colour and a flag for green bands over it; PE shares L1's
    // colour and differs only by its bands.
    struct Conductor {
        QString name;
        QColor color;
        bool striped;
    };
    const Conductor conductors[] = {
        {QStringLiteral("L1"), QColor(0xf9, 0xc8, 0x0e), false},
        {QStringLiteral("L2"), QColor(0x2e, 0x9e, 0x44), false},
        {QStringLiteral("L3"), QColor(0xd3, 0x2f, 0x2f), false},
        {QStringLiteral("N"), QColor(0x64, 0xb5, 0xf6), false},
        {QStringLiteral("PE"), QColor(0xf9, 0xc8, 0x0e), true},
    };
    // Rows fall at yFirst + i·step, that is y 70, 110, 150, 190 and 230 for L1 to PE; wires run
    // from x 86 to 330 and labels start 8 px after.
    const qreal xStart = 86, xEnd = 330, yFirst = 70, step = 40;

    // supply transformer
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::white);
    // The supply box spans y 56 to 244 and covers all five rows; thin leads join its right edge at
    // x 70 to each wire's start at x 86.
    p.drawRoundedRect(QRectF(20, 56, 50, 188), 6, 6);
    p.drawEllipse(QPointF(45, 136), 15, 15);
    p.drawEllipse(QPointF(45, 164), 15, 15);
    p.setFont(font(12));
    p.setPen(kMuted);
    p.drawText(QRectF(14, 248, 62, 20), Qt::AlignCenter, QStringLiteral("电源"));

    for (int i = 0; i < 5; ++i) {
        const Conductor &c = conductors[i];
        const qreal y = yFirst + i * step;
        p.setPen(QPen(c.color, 7, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(xStart, y), QPointF(xEnd, y));
        if (c.striped) {
            // green bands over the yellow: the yellow-green conductor
            p.setPen(QPen(QColor(0x2e, 0x9e, 0x44), 7, Qt::SolidLine, Qt::FlatCap));
            // Bands are 12 px long every 24 px from x 86: 86 to 98, 110 to 122, and so on. The
            // last band starts at 326 and std::min cuts it at 330, so no band runs past the wire.
            for (qreal x = xStart; x < xEnd; x += 24)
                p.drawLine(QPointF(x, y), QPointF(std::min(x + 12, xEnd), y));
        }
        p.setPen(QPen(kLine, 1));
        p.drawLine(QPointF(70, y), QPointF(xStart, y));
        p.setFont(font(14, QFont::Bold));
        p.setPen(kInk);
        p.drawText(QRectF(xEnd + 8, y - 11, 34, 22), Qt::AlignLeft | Qt::AlignVCenter, c.name);
    }

    // equipment: the phases and N feed it, PE is bonded to its casing
    const QRectF casing(392, 52, 70, 156);
    // The casing spans x 392 to 462 and y 52 to 208, so the rows of L1, L2, L3 and N (70 to 190)
    // meet its left side through dashed lines from x 370, while PE's row at y 230 lies below it.
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(0xec, 0xef, 0xf1));
    p.drawRoundedRect(casing, 6, 6);
    p.setFont(font(13, QFont::Bold));
    p.drawText(casing, Qt::AlignCenter, QStringLiteral("用电\n设备"));
    p.setPen(QPen(kLine, 1.5, Qt::DashLine));
    for (int i = 0; i < 4; ++i) {
        const qreal y = yFirst + i * step;
        p.drawLine(QPointF(xEnd + 40, y), QPointF(casing.left(), y));
    }
    // PE runs solid from x 370 to the casing's centre at x 427 on y 230, and the vertical bond
    // from the casing bottom at 208 down to 262 passes through that point, so PE meets both the
    // casing and the earth symbol.
    const qreal yPe = yFirst + 4 * step;
    const qreal xBond = casing.center().x();
    p.setPen(QPen(kInk, 2));
    p.drawLine(QPointF(xEnd + 40, yPe), QPointF(xBond, yPe));
    p.drawLine(QPointF(xBond, casing.bottom()), QPointF(xBond, 262));
    // earth symbol at the foot of the bond
    const QPointF e(xBond, 262);
    // The earth symbol is three bars, 28, 18 and 8 px wide, stepping down 6 px at a time from the
    // foot of the bond.
    p.drawLine(e + QPointF(-14, 0), e + QPointF(14, 0));
    p.drawLine(e + QPointF(-9, 6), e + QPointF(9, 6));
    p.drawLine(e + QPointF(-4, 12), e + QPointF(4, 12));
    p.setFont(font(12));
    p.setPen(kMuted);
    p.drawText(QRectF(xStart, 268, 240, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("PE 线与设备金属外壳相连"));
    return img;
}

// 240x160: the yellow and black bands that mark a hazardous spot.
QImage hazardStripes()
{
    QImage img(240, 160, QImage::Format_RGB32);
    QPainter p(&img);
    prepare(p);
    drawCard(p, img.size(), QString());

    const QRectF band(20, 30, 200, 70);
    // The clip keeps the stripes inside the band; restore drops it before the border, so the
    // border's 2-px pen, centred on the band edge, is drawn whole instead of losing its outer
    // half.
    p.save();
    p.setClipRect(band);
    p.fillRect(band, QColor(0xff, 0xd2, 0x00));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x21, 0x21, 0x21));
    // Each stripe is 18 px wide with an 18-px gap, and its top is shifted right by the band height
    // 70, so it slants at 45°. Starting at left - height = -50 lets the first stripe's top still
    // reach into the band's left end; x then runs -50, -14, 22, … while below 220.
    for (qreal x = band.left() - band.height(); x < band.right(); x += 36) {
        QPainterPath stripe;
        stripe.moveTo(x, band.bottom());
        stripe.lineTo(x + 18, band.bottom());
        stripe.lineTo(x + 18 + band.height(), band.top());
        stripe.lineTo(x + band.height(), band.top());
        stripe.closeSubpath();
        p.drawPath(stripe);
    }
    p.restore();
    p.setPen(QPen(QColor(0x21, 0x21, 0x21), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(band);

    p.setFont(font(13));
    p.setPen(kMuted);
    p.drawText(QRectF(0, 112, img.width(), 30), Qt::AlignCenter, QStringLiteral("设备防护栏上的条纹标记"));
    return img;
}

// Writes the JPEG and lowers the quality by 5 until the file fits kMaxBytes or the quality is 50
// or less: 88, 83, … 53, 48, at most nine writes, each overwriting the last. Returns false on a
// write error, or if the last attempt is still too big; that oversized file stays on disk.
bool save(const QImage &img, const QDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    int quality = kJpegQuality;
    while (true) {
        if (!img.save(path, "JPG", quality)) {
            QTextStream(stderr) << "cannot write " << path << '\n';
            return false;
        }
        const qint64 size = QFileInfo(path).size();
        // One line is printed per picture, with its size and final quality, whether or not it
        // fits.
        if (size <= kMaxBytes || quality <= 50) {
            QTextStream(stdout) << name << ": " << img.width() << 'x' << img.height() << ", "
                                << size << " bytes, quality " << quality << '\n';
            return size <= kMaxBytes;
        }
        quality -= 5;
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform lets the tool run without a display; a platform already named in the
    // environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A QGuiApplication has to exist before fonts are used in painting; it is created here, ahead
    // of the argument check.
    QGuiApplication app(argc, argv);

    if (argc != 2) {
        QTextStream(stderr) << "usage: make_pictures OUTPUT_DIR\n";
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    // A missing output folder is created along with all its parents; only a failure to create it
    // stops the tool.
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        QTextStream(stderr) << "cannot create " << dir.path() << '\n';
        return 1;
    }

    const std::pair<const char *, std::function<QImage()>> pictures[] = {
        {"banner.jpg", banner},
        {"background.jpg", background},
        {"extinguisher.jpg", extinguisher},
        {"pressure_gauge.jpg", pressureGauge},
        {"warning_sign.jpg", warningSign},
        {"exit_sign.jpg", exitSign},
        {"circuit.jpg", circuit},
        {"helmet_sign.jpg", helmetSign},
        {"five_wire_system.jpg", fiveWireSystem},
        {"hazard_stripes.jpg", hazardStripes},
    };
    bool ok = true;
    // save() runs before ok is read, so every picture is still rendered and written after one
    // fails; the exit status is 1 if any of them failed.
    for (const auto &[name, render] : pictures)
        ok = save(render(), dir, QString::fromLatin1(name)) && ok;
    return ok ? 0 : 1;
}
