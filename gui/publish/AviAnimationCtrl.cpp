/*
 * Paints a sheet of paper on a dotted track between a computer and a server, its place set by the
 * frame number alone. The timer calls NextFrame, which advances m_frame and asks for a repaint;
 * paintEvent then works out every position from the widget's size. Play and Stop control the
 * timer, and a Stop without rewind keeps the frame, so the next Play goes on from there.
 */
#include "gui/publish/AviAnimationCtrl.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kOutline(0x29, 0x4d, 0x76);
const QColor kBlue(0x3d, 0x7a, 0xb2);
const QColor kScreen(0xd6, 0xe6, 0xf5);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kTrack(0x9f, 0xb3, 0xc8);

void DrawComputer(QPainter& painter, const QRectF& box)
{
    painter.setPen(QPen(kOutline, 1.5));
    painter.setBrush(kScreen);
    painter.drawRoundedRect(QRectF(box.left(), box.top(), box.width(), box.height() * 0.7), 2, 2);
    painter.setBrush(kBlue);
    const double foot = box.width() * 0.3;
    painter.drawRect(QRectF(box.center().x() - foot / 2, box.top() + box.height() * 0.78, foot, box.height() * 0.12));
}

void DrawServer(QPainter& painter, const QRectF& box)
{
    painter.setPen(QPen(kOutline, 1.5));
    const double slot = box.height() / 3;
    for (int i = 0; i < 3; ++i) {
        // Each unit is 2 pixels lower than its slot, which leaves the gap between the units.
        const QRectF unit(box.left(), box.top() + i * slot, box.width(), slot - 2);
        painter.setBrush(kBlue);
        painter.drawRoundedRect(unit, 2, 2);
        painter.setBrush(kScreen);
        painter.drawEllipse(QPointF(unit.right() - 6, unit.center().y()), 2, 2);
    }
}

void DrawSheet(QPainter& painter, const QPointF& centre, double height)
{
    const double width = height * 0.75;
    const double fold = width * 0.35;
    const QRectF sheet(centre.x() - width / 2, centre.y() - height / 2, width, height);
    QPainterPath outline;
    outline.moveTo(sheet.topLeft());
    outline.lineTo(sheet.right() - fold, sheet.top());
    // The outline passes the top right corner diagonally, from fold before it to fold below it, so
    // the corner looks cut off.
    outline.lineTo(sheet.right(), sheet.top() + fold);
    outline.lineTo(sheet.bottomRight());
    outline.lineTo(sheet.bottomLeft());
    outline.closeSubpath();
    painter.setPen(QPen(kOutline, 1.2));
    painter.setBrush(kPaper);
    painter.drawPath(outline);
    painter.setPen(QPen(kBlue, 1));
    for (int line = 1; line <= 3; ++line) {
        // The room below the fold is split into 4.5 steps, so the third line ends two thirds down.
        // For height 24 the fold is 6.3 and the lines lie about 10.2, 14.2 and 18.1 below the top.
        const double y = sheet.top() + fold + line * (height - fold) / 4.5;
        painter.drawLine(QPointF(sheet.left() + 2, y), QPointF(sheet.right() - 2, y));
    }
}

}  // namespace

CAviAnimationCtrl::CAviAnimationCtrl(QWidget* parent) : QWidget(parent)
{
    m_timer.setInterval(kFramePeriodMs);
    connect(&m_timer, &QTimer::timeout, this, &CAviAnimationCtrl::NextFrame);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CAviAnimationCtrl::sizeHint() const
{
    return {288, 48};
}

void CAviAnimationCtrl::Play(bool stopAtEnd)
{
    m_stopAtEnd = stopAtEnd;
    update();
    m_timer.start();
}

void CAviAnimationCtrl::Stop(bool rewind)
{
    m_timer.stop();
    if (rewind) {
        m_frame = 0;
        update();
    }
}

void CAviAnimationCtrl::NextFrame()
{
    ++m_frame;
    // Frames run from 0 to 11; the twelfth tick, 1.2 seconds after frame 0, wraps. The frame is
    // reset before the timer stops, so a clip played once comes to rest on the first frame.
    if (m_frame >= kFrameCount) {
        m_frame = 0;
        if (m_stopAtEnd)
            m_timer.stop();
    }
    update();
}

void CAviAnimationCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(4, 4, -4, -4);
    const double side = area.height();
    const QRectF computer(area.left(), area.top(), side * 1.2, side);
    const QRectF server(area.right() - side * 0.9, area.top(), side * 0.9, side);
    DrawComputer(painter, computer);
    DrawServer(painter, server);

    const double y = area.center().y() - side * 0.1;
    const double from = computer.right() + side * 0.4;
    const double to = server.left() - side * 0.4;
    painter.setPen(QPen(kTrack, 2, Qt::DotLine));
    painter.drawLine(QPointF(from, y), QPointF(to, y));
    // Dividing by kFrameCount - 1 puts the last frame exactly at the track's end. At the size hint
    // of 288 by 48 the track runs from 68 to 232, about 14.9 pixels a frame.
    const double x = from + (to - from) * m_frame / (kFrameCount - 1);
    DrawSheet(painter, QPointF(x, y), side * 0.6);
}
