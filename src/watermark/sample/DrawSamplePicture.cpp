// Draws the watermark editor's sample picture, a small landscape of 351 x 263 pixels, and saves it
// as the PNG named on the command line. Run by the build; the picture is then compiled in.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>
#include <tuple>

namespace {

// Picture size in pixels. ShowSamplePicture sizes the editor's preview from the loaded picture, so
// these two values also set the preview's size.
constexpr int kWidth = 351;
constexpr int kHeight = 263;
// The row where the sky gradient ends. The mountains and the hills are drawn across it.
constexpr int kHorizon = 150;

void drawSky(QPainter& painter)
{
    QLinearGradient sky(0, 0, 0, kHorizon);
    sky.setColorAt(0, QColor(58, 110, 180));
    sky.setColorAt(1, QColor(190, 215, 235));
    painter.fillRect(0, 0, kWidth, kHorizon, sky);
    // The sun's gradient fades to fully transparent at its 34-pixel radius, so the disc blends
    // into the sky without a hard edge.
    QRadialGradient sun(265, 55, 34);
    sun.setColorAt(0, QColor(255, 250, 210));
    sun.setColorAt(0.5, QColor(255, 225, 120));
    sun.setColorAt(1, QColor(255, 225, 120, 0));
    // The pen stays off for the rest of the scene, because every later drawing function changes
    // only the brush; no shape gets an outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(sun);
    painter.drawEllipse(QPointF(265, 55), 34, 34);
}

void drawMountains(QPainter& painter)
{
    painter.setBrush(QColor(105, 120, 150));
    painter.drawPolygon(QPolygonF({{0, 150}, {0, 105}, {60, 62}, {110, 98}, {170, 50}, {240, 108}, {290, 80},
                                   {351, 112}, {351, 150}}));
    painter.setBrush(QColor(240, 244, 250));
    // Snow caps on the two highest peaks. Their tips (170, 50) and (60, 62) are vertices of the
    // range drawn above.
    painter.drawPolygon(QPolygonF({{170, 50}, {152, 64}, {162, 62}, {172, 70}, {180, 61}, {188, 64}}));
    painter.drawPolygon(QPolygonF({{60, 62}, {47, 71}, {58, 70}, {66, 76}, {71, 70}}));
}

void drawFields(QPainter& painter)
{
    QLinearGradient grass(0, 120, 0, kHeight);
    grass.setColorAt(0, QColor(120, 170, 70));
    grass.setColorAt(1, QColor(50, 105, 40));
    QPainterPath hills;
    hills.moveTo(0, 140);
    // Both ends of the curve lie above the horizon at 150, so the grass covers the foot of the
    // mountains.
    hills.cubicTo(90, 118, 180, 160, 351, 132);
    hills.lineTo(351, kHeight);
    hills.lineTo(0, kHeight);
    painter.setBrush(grass);
    painter.drawPath(hills);

    QPainterPath lake;
    lake.addEllipse(QRectF(30, 185, 170, 46));
    QLinearGradient water(0, 185, 0, 231);
    water.setColorAt(0, QColor(150, 190, 225));
    water.setColorAt(1, QColor(60, 110, 165));
    painter.setBrush(water);
    painter.drawPath(lake);
}

void drawTree(QPainter& painter, qreal x, qreal baseY, qreal height)
{
    painter.setBrush(QColor(95, 65, 40));
    // The trunk is a tenth of the height wide and a quarter of it tall, centred on x, and the
    // crown's base at 0.22 of the height overlaps the trunk's top. For a height of 48 the trunk is
    // 4.8 wide and 12 tall, and the crown is 28.8 wide.
    painter.drawRect(QRectF(x - height * 0.05, baseY - height * 0.25, height * 0.1, height * 0.25));
    painter.setBrush(QColor(30, 85, 45));
    painter.drawPolygon(QPolygonF({{x, baseY - height}, {x - height * 0.3, baseY - height * 0.22},
                                   {x + height * 0.3, baseY - height * 0.22}}));
}

void drawHouse(QPainter& painter)
{
    painter.setBrush(QColor(235, 225, 200));
    painter.drawRect(QRectF(238, 160, 46, 32));
    painter.setBrush(QColor(170, 60, 45));
    painter.drawPolygon(QPolygonF({{232, 162}, {261, 140}, {290, 162}}));
    painter.setBrush(QColor(90, 60, 40));
    painter.drawRect(QRectF(256, 174, 10, 18));
    painter.setBrush(QColor(120, 170, 215));
    painter.drawRect(QRectF(244, 168, 8, 8));
    painter.drawRect(QRectF(270, 168, 8, 8));
}

QImage drawScene()
{
    // RGB888 has no alpha channel. The layers are painted back to front, so each later one covers
    // the earlier ones where they overlap.
    QImage scene(kWidth, kHeight, QImage::Format_RGB888);
    QPainter painter(&scene);
    painter.setRenderHint(QPainter::Antialiasing);
    drawSky(painter);
    drawMountains(painter);
    drawFields(painter);
    drawHouse(painter);
    // The trees are drawn last so they stand in front of the fields and the house. Each tuple
    // holds the trunk's centre x, its base y and the tree's total height.
    for (const auto& [x, y, h] : {std::tuple{22.0, 170.0, 48.0}, {215.0, 176.0, 40.0}, {312.0, 200.0, 62.0},
                                  {330.0, 172.0, 38.0}, {120.0, 250.0, 30.0}})
        drawTree(painter, x, y, h);
    return scene;
}

}  // namespace

int main(int argc, char** argv)
{
    // Exactly one argument, the output path, is required. Exit code 2 means wrong usage and 1
    // means the save failed.
    if (argc != 2) {
        std::fputs("usage: draw_sample_picture <output.png>\n", stderr);
        return 2;
    }
    QGuiApplication app(argc, argv);
    // The path is decoded from the local 8-bit encoding in which the command line arrives.
    if (!drawScene().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
