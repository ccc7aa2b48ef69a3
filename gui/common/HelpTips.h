#pragma once

#include <QCursor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <optional>
#include <vector>

class QWidget;
struct CAppContext;

// The help tooltips of a page. While on, each label (or button) that has one shows the help
// cursor, and after 300 ms under the mouse its help text, titled with the label's own text,
// stays up for up to 32 s. While off, the labels show the normal cursor and no tip; a widget
// that had a cursor of its own when it was added (a button's hand) gets that one back.
class CHelpTips : public QObject {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 300;
    static constexpr int kDisplayMs = 32000;

    explicit CHelpTips(QObject* parent = nullptr);

    // The widget's help is the language text of key.
    void Add(QWidget* widget, int key);
    // Switches the tips on or off, with their texts in the current language.
    void Apply(bool show, const CAppContext& context);
    bool Shown() const { return m_show; }
    // The rich text a widget's tip shows: its title in bold, then the help; empty while off.
    QString TipText(const QWidget* widget) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tip {
        QPointer<QWidget> widget;
        int key;
        QString help;
        std::optional<QCursor> ownCursor;
    };

    void ShowTip();

    std::vector<Tip> m_tips;
    QTimer m_delay;
    QPointer<QWidget> m_hovered;
    bool m_show = false;
};
