#pragma once

#include <QTimer>
#include <QWidget>

// The connection animation of the transfer dialog: a sheet travelling from the computer to the
// server, a short clip of frames painted here and played in a loop or once.
class CAviAnimationCtrl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFrameCount = 12;
    static constexpr int kFramePeriodMs = 100;

    explicit CAviAnimationCtrl(QWidget* parent = nullptr);

    // Plays from the current frame; after the last frame it goes back to the first, and stops
    // there when stopAtEnd is set.
    void Play(bool stopAtEnd);
    // Stops at the current frame, or at the first when rewind is set.
    void Stop(bool rewind);
    bool IsPlaying() const { return m_timer.isActive(); }
    int CurrentFrame() const { return m_frame; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void NextFrame();

    QTimer m_timer;
    int m_frame = 0;
    bool m_stopAtEnd = false;
};
