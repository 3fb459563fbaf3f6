// Draws the builder's design pictures into a folder as PNG files:
//   drawpictures <folder>
// Run by scripts/draw-pictures; the PNGs are kept in resources/pictures/.
// Every picture shares one motif: a frame (the screen) holding a small
// landscape of sky, sun and hills, the light of Lumiframe.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>

namespace {

// The palette shared by the pictures, so that a change here recolours the whole set.
const QColor kSkyTop(0x1d, 0x2b, 0x53);
const QColor kSkyLow(0x7e, 0x5a, 0x9b);
const QColor kSun(0xff, 0xc8, 0x57);
const QColor kHillBack(0x3a, 0x6e, 0x8f);
const QColor kHillFront(0x25, 0x4e, 0x6b);
const QColor kFrameDark(0x3c, 0x3f, 0x46);
const QColor kFrameLight(0xd9, 0xdc, 0xe1);
const QColor kPaper(0xf4, 0xf1, 0xea);

QImage canvas(int w, int h, const QColor& fill = Qt::transparent)
{
    // A new QImage has undefined pixels, so the fill is needed even for a transparent canvas.
    // Premultiplied ARGB is a format QPainter draws on quickly.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// A landscape filling `r`: a dusk sky, a sun and two hills.
void landscape(QPainter& p, const QRectF& r, double sunX = 0.68, double sunY = 0.42)
{
    // Clip, pen, brush and hints are put back at the end, so the caller can go on drawing outside
    // `r`.
    p.save();
    // The glow reaches beyond the picture: its radius is 3 * 0.16 = 0.48 of the height around a
    // sun at 0.42, so its top would lie at -0.06.
    p.setClipRect(r);
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, kSkyTop);
    sky.setColorAt(1, kSkyLow);
    p.fillRect(r, sky);
    const QPointF sun(r.left() + r.width() * sunX, r.top() + r.height() * sunY);
    const double radius = r.height() * 0.16;
    QRadialGradient glow(sun, radius * 3);
    glow.setColorAt(0, QColor(255, 210, 120, 150));
    // The same colour at zero alpha, so the glow fades out without a visible rim or a shift in
    // hue.
    glow.setColorAt(1, QColor(255, 210, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(sun, radius * 3, radius * 3);
    p.setBrush(kSun);
    p.drawEllipse(sun, radius, radius);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath back;
    // Each hill runs from the bottom left corner up its left edge, along a curve and down to the
    // bottom right corner; filling closes the shape along the bottom. Heights are fractions
    // measured from the top, so a larger one lies lower.
    back.moveTo(r.left(), r.bottom());
    back.lineTo(r.left(), r.top() + r.height() * 0.70);
    back.cubicTo(r.left() + r.width() * 0.30, r.top() + r.height() * 0.48,
                 r.left() + r.width() * 0.55, r.top() + r.height() * 0.78, r.right(),
                 r.top() + r.height() * 0.60);
    back.lineTo(r.right(), r.bottom());
    p.setBrush(kHillBack);
    p.drawPath(back);
    // Drawn after the back hill and lower down (0.86 to 0.80 at the edges against 0.70 to 0.60),
    // so it covers the foot of that hill.
    QPainterPath front;
    front.moveTo(r.left(), r.bottom());
    front.lineTo(r.left(), r.top() + r.height() * 0.86);
    front.cubicTo(r.left() + r.width() * 0.40, r.top() + r.height() * 0.70,
                  r.left() + r.width() * 0.70, r.top() + r.height() * 0.95, r.right(),
                  r.top() + r.height() * 0.80);
    front.lineTo(r.right(), r.bottom());
    p.setBrush(kHillFront);
    p.drawPath(front);
    p.restore();
}

// A screen: a rounded dark bezel around `inner`, with a small stand below.
void screen(QPainter& p, const QRectF& outer, bool stand = true)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // One value serves as border width, corner radius and inset of the landscape. effects()
    // repeats the factor 0.07.
    const double bezel = outer.height() * 0.07;
    // The stand comes first so that the frame covers the joint, where the neck starts 1 pixel
    // inside it. It reaches about 0.15 of the height below `outer`, and the caller has to leave
    // that room.
    if (stand) {
        const double w = outer.width() * 0.22;
        QRectF neck(outer.center().x() - w / 4, outer.bottom() - 1, w / 2, outer.height() * 0.10);
        p.setPen(Qt::NoPen);
        p.setBrush(kFrameDark.darker(115));
        p.drawRect(neck);
        p.drawRoundedRect(QRectF(outer.center().x() - w / 2, neck.bottom() - 2, w, outer.height() * 0.05),
                          3, 3);
    }
    p.setPen(QPen(kFrameDark.darker(140), 1.5));
    p.setBrush(kFrameDark);
    p.drawRoundedRect(outer, bezel, bezel);
    landscape(p, outer.adjusted(bezel, bezel, -bezel, -bezel));
    p.restore();
}

// The page background of a step picture: soft paper with a light border.
QImage stepCanvas(int w, int h)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    QLinearGradient paper(0, 0, 0, h);
    // Painted over the transparent canvas from edge to edge, so step pictures are opaque.
    paper.setColorAt(0, kPaper);
    paper.setColorAt(1, kPaper.darker(108));
    p.fillRect(image.rect(), paper);
    return image;
}

void drawPadlock(QPainter& p, const QPointF& c, double s)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x9a, 0xa1, 0xab), s * 0.16, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, so this is the upper half of the ellipse. Its middle
    // lies at -1.05 s + 0.95 s / 2 = -0.575 s, where the two straight legs take over at -0.58 s.
    p.drawArc(QRectF(c.x() - s * 0.42, c.y() - s * 1.05, s * 0.84, s * 0.95), 0, 180 * 16);
    p.drawLine(QPointF(c.x() - s * 0.42, c.y() - s * 0.58), QPointF(c.x() - s * 0.42, c.y() - s * 0.2));
    p.drawLine(QPointF(c.x() + s * 0.42, c.y() - s * 0.58), QPointF(c.x() + s * 0.42, c.y() - s * 0.2));
    // The body is painted after the shackle and starts at -0.3 s, so it hides the leg ends at -0.2
    // s.
    QLinearGradient body(c.x(), c.y() - s * 0.3, c.x(), c.y() + s * 0.7);
    body.setColorAt(0, QColor(0xf3, 0xc1, 0x4b));
    body.setColorAt(1, QColor(0xc9, 0x8b, 0x1c));
    p.setPen(QPen(QColor(0x8a, 0x5d, 0x10), s * 0.04));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(c.x() - s * 0.62, c.y() - s * 0.3, s * 1.24, s * 0.95), s * 0.12, s * 0.12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5a, 0x3a, 0x08));
    // The keyhole: a round hole with a slot that starts inside it, so the two join without a gap.
    p.drawEllipse(QPointF(c.x(), c.y() + s * 0.08), s * 0.11, s * 0.11);
    p.drawRect(QRectF(c.x() - s * 0.045, c.y() + s * 0.1, s * 0.09, s * 0.28));
    p.restore();
}

void drawCheck(QPainter& p, const QPointF& c, double r, const QColor& ring)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The centre of the gradient is moved up and left, which makes the disc look lit from there.
    // Past the radius of 1.4 r the last colour simply continues.
    QRadialGradient fill(c - QPointF(r * 0.3, r * 0.3), r * 1.4);
    fill.setColorAt(0, ring.lighter(135));
    fill.setColorAt(1, ring);
    p.setPen(QPen(ring.darker(140), r * 0.06));
    p.setBrush(fill);
    p.drawEllipse(c, r, r);
    QPainterPath tick;
    // y grows downwards: the tick goes down to its lowest point at +0.38 r, then up to the right.
    tick.moveTo(c.x() - r * 0.48, c.y() + r * 0.02);
    tick.lineTo(c.x() - r * 0.12, c.y() + r * 0.38);
    tick.lineTo(c.x() + r * 0.52, c.y() - r * 0.36);
    p.setPen(QPen(Qt::white, r * 0.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without this the open tick would be filled with the disc's gradient.
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
    p.restore();
}

QImage introduction(int w, int h)
{
    QImage image = stepCanvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    screen(p, QRectF(w * 0.10, h * 0.12, w * 0.80, h * 0.58));
    // A wand's sparkles: the saver is made here.
    p.setPen(Qt::NoPen);
    for (const auto& s : {QPointF(0.86, 0.14), QPointF(0.12, 0.82), QPointF(0.80, 0.84)}) {
        const QPointF c(w * s.x(), h * s.y());
        const double r = w * 0.05;
        QPainterPath star;
        // Eight points, 45 degrees apart, alternate between the full radius and 0.3 of it, which
        // gives a star with four rays. At w = 276 these are 13.8 and about 4.1 pixels.
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            const double len = i % 2 ? r * 0.3 : r;
            const QPointF pt(c.x() + len * std::cos(a), c.y() + len * std::sin(a));
            // The first point has to be a moveTo, as a path otherwise starts at the origin.
            i ? star.lineTo(pt) : star.moveTo(pt);
        }
        star.closeSubpath();
        p.setBrush(kSun.darker(110));
        p.drawPath(star);
    }
    return image;
}

QImage password(int w, int h)
{
    QImage image = stepCanvas(w, h);
    QPainter p(&image);
    screen(p, QRectF(w * 0.10, h * 0.10, w * 0.80, h * 0.58));
    // Drawn last, over the lower edge of the screen: at 276 x 266 the lock reaches up to about y =
    // 142, while the screen ends near 181.
    drawPadlock(p, QPointF(w * 0.72, h * 0.72), w * 0.17);
    return image;
}

QImage effects(int w, int h)
{
    QImage image = stepCanvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer(w * 0.10, h * 0.12, w * 0.80, h * 0.62);
    // screen() draws a bezel of 0.07 of the outer height. The rectangle below repeats that factor
    // to find the visible area, so the two must change together.
    screen(p, outer);
    // A floating picture and its vapor trail, bouncing off the screen's edge.
    const QRectF inner = outer.adjusted(outer.height() * 0.07, outer.height() * 0.07, -outer.height() * 0.07,
                                        -outer.height() * 0.07);
    const double s = inner.height() * 0.26;
    // The trail runs from the oldest position to the newest, so each clearer square covers the
    // fainter one before it. t goes from 0 to 1: the first stands at 0.05 across and 0.62 down
    // with opacity 0.25, the last at 0.60 and 0.12 fully opaque.
    for (int i = 0; i < 6; ++i) {
        const double t = i / 5.0;
        const QPointF at(inner.left() + inner.width() * (0.05 + 0.55 * t),
                         inner.top() + inner.height() * (0.62 - 0.5 * t));
        p.setOpacity(0.25 + 0.75 * t);
        p.setPen(QPen(Qt::white, 1.2));
        p.setBrush(QColor(0xf7, 0x8f, 0x6b));
        p.drawRoundedRect(QRectF(at, QSizeF(s, s * 0.8)), 2, 2);
    }
    p.setOpacity(1);
    return image;
}

QImage sound(int w, int h)
{
    QImage image = stepCanvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    screen(p, QRectF(w * 0.10, h * 0.08, w * 0.80, h * 0.50));
    // Two notes beside the screen.
    const QColor ink(0x2d, 0x3a, 0x5c);
    // The unit for notes and speaker, about 16.6 pixels at w = 276.
    const double u = w * 0.06;
    const QPointF a(w * 0.58, h * 0.88), b(w * 0.80, h * 0.84);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(a, u * 0.9, u * 0.65);
    p.drawEllipse(b, u * 0.9, u * 0.65);
    p.setPen(QPen(ink, u * 0.28));
    // A stem starts 0.8 u right of the middle, inside the head's half width of 0.9 u, so head and
    // stem touch.
    p.drawLine(a + QPointF(u * 0.8, 0), a + QPointF(u * 0.8, -u * 2.4));
    p.drawLine(b + QPointF(u * 0.8, 0), b + QPointF(u * 0.8, -u * 2.4));
    p.setPen(QPen(ink, u * 0.55));
    // The beam is 0.55 u thick around a height of 2.2 u, so it covers the stem tops at 2.4 u. It
    // slants because the second note stands higher.
    p.drawLine(a + QPointF(u * 0.8, -u * 2.2), b + QPointF(u * 0.8, -u * 2.2));
    // Waves from a speaker on the left.
    p.setPen(QPen(ink, u * 0.25, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QPointF s(w * 0.16, h * 0.84);
    p.setBrush(ink);
    p.drawRect(QRectF(s.x() - u * 0.6, s.y() - u * 0.6, u * 0.7, u * 1.2));
    p.setBrush(Qt::NoBrush);
    // Two arcs around the speaker with radii 1.2 u and 2.4 u. Zero degrees points right, so -40
    // with a span of 80 opens evenly to that side.
    for (int i = 1; i <= 2; ++i)
        p.drawArc(QRectF(s.x() - u * 1.2 * i, s.y() - u * 1.2 * i, u * 2.4 * i, u * 2.4 * i), -40 * 16, 80 * 16);
    return image;
}

QImage finished(int w, int h)
{
    QImage image = stepCanvas(w, h);
    QPainter p(&image);
    // The height comes from the width here, as this page is taller than wide: at 324 x 410 the
    // screen is about 201 pixels high and ends near 242. The check mark's top, near 230, overlaps
    // it.
    screen(p, QRectF(w * 0.10, h * 0.10, w * 0.80, w * 0.62));
    drawCheck(p, QPointF(w * 0.5, h * 0.72), w * 0.2, QColor(0x3f, 0x9e, 0x5a));
    return image;
}

// A framed landscape, square: the confirmation picture's frame.
QImage icon(int size)
{
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double m = size * 0.06;
    // The frame is 0.88 of the size wide and 0.76 high, centred, with free canvas above and below.
    const QRectF outer(m, m + size * 0.06, size - 2 * m, size - 2 * m - size * 0.12);
    // The lower bounds keep the lines visible at small sizes: the border's takes effect below 25
    // pixels, the outline's below 50.
    const double border = std::max(2.0, size * 0.08);
    QLinearGradient wood(outer.topLeft(), outer.bottomRight());
    wood.setColorAt(0, kFrameLight);
    wood.setColorAt(1, kFrameLight.darker(135));
    p.setPen(QPen(kFrameDark, std::max(1.0, size * 0.02)));
    p.setBrush(wood);
    p.drawRoundedRect(outer, border * 0.5, border * 0.5);
    landscape(p, outer.adjusted(border, border, -border, -border), 0.66, 0.38);
    return image;
}

QImage confirmation(int w, int h)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    // At w = 130 the icon is int(106.6) = 106 pixels square. It sits in the top left corner, which
    // leaves room for the check mark to stick out at the lower right; the rest stays transparent.
    const QImage frame = icon(int(w * 0.82));
    p.drawImage(QPointF(0, 0), frame);
    drawCheck(p, QPointF(w * 0.72, h * 0.72), w * 0.24, QColor(0x3f, 0x9e, 0x5a));
    return image;
}

bool save(const QImage& image, const QDir& folder, const char* name)
{
    // QImage::save picks the file format from this ending.
    const QString path = folder.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // Qt takes the options it knows, such as -platform, out of argc and argv here, so the
    // arguments are counted afterwards.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawpictures <folder>\n");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    // Creates the folder itself with any missing parents. If that fails, the saves below fail too
    // and report it.
    folder.mkpath(QStringLiteral("."));
    // Step pictures at twice the size they are shown at 96 DPI (138 x 133 and
    // 162 x 205 pixels), so they stay sharp on denser screens.
    bool ok = save(introduction(276, 266), folder, "introduction");
    // save() stands left of && so that it runs even after an earlier failure: every picture is
    // tried, and ok remembers any that failed.
    ok = save(password(276, 266), folder, "password") && ok;
    ok = save(effects(276, 266), folder, "effects") && ok;
    ok = save(sound(276, 266), folder, "sound") && ok;
    ok = save(finished(324, 410), folder, "finished") && ok;
    // The window icon and the About box's icon are the program's own icon
    // (resources/icons), the same as the menu shows: pictures.qrc names the
    // rendered 256-pixel one, and the About icon is its 32-pixel render.
    ok = save(confirmation(130, 124), folder, "confirmation") && ok;
    // 1 means a picture could not be written; 2, above, means wrong usage.
    return ok ? 0 : 1;
}
