/*
 * Shows help tips for registered widgets with its own timing in place of Qt's. Add puts a widget
 * under the event filter, and Apply then fills in its text and cursor. From there the filter
 * tracks the widget under the mouse in m_hovered and runs m_delay, whose timeout leads to ShowTip.
 * m_show gates both the filter and the text, so a timer that is still running can't show a tip
 * after the switch.
 */
#include "gui/common/HelpTips.h"

#include "core/app/AppContext.h"
#include "gui/common/QtText.h"

#include <QAbstractButton>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QToolTip>
#include <QWidget>

namespace {

// The title of a tip: what the label or button says, without its mnemonic.
QString Title(const QWidget* widget)
{
    QString title;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        title = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        title = button->text();
    return title.remove(QLatin1Char('&')).trimmed();
}

}  // namespace

CHelpTips::CHelpTips(QObject* parent) : QObject(parent)
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(kDelayMs);
    connect(&m_delay, &QTimer::timeout, this, &CHelpTips::ShowTip);
}

void CHelpTips::Add(QWidget* widget, int key)
{
    std::optional<QCursor> ownCursor;
    // Without this attribute cursor() would return one inherited from the parent, and restoring
    // that would pin it to the widget.
    if (widget->testAttribute(Qt::WA_SetCursor))
        ownCursor = widget->cursor();
    // The help text stays empty here until the next Apply fetches it.
    m_tips.push_back({widget, key, {}, ownCursor});
    widget->installEventFilter(this);
}

void CHelpTips::Apply(bool show, const CAppContext& context)
{
    m_show = show;
    for (Tip& tip : m_tips) {
        if (!tip.widget)
            continue;
        tip.help = Q(context.LangText(tip.key));
        if (show) {
            tip.widget->setCursor(Qt::WhatsThisCursor);
            // TipText reads m_show and the stored help, so both have to be set before this call.
            tip.widget->setToolTip(TipText(tip.widget));
        } else {
            if (tip.ownCursor)
                tip.widget->setCursor(*tip.ownCursor);
            else
                tip.widget->unsetCursor();
            tip.widget->setToolTip(QString());
        }
    }
    if (!show) {
        m_delay.stop();
        QToolTip::hideText();
    }
}

QString CHelpTips::TipText(const QWidget* widget) const
{
    if (!m_show)
        return {};
    for (const Tip& tip : m_tips) {
        if (tip.widget != widget)
            continue;
        // Escaping comes first; done afterwards it would turn the inserted line breaks into
        // visible text.
        const QString help = tip.help.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        const QString title = Title(widget);
        return title.isEmpty() ? help : QStringLiteral("<b>%1</b><br>%2").arg(title.toHtmlEscaped(), help);
    }
    return {};
}

bool CHelpTips::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Enter:
        if (m_show && widget) {
            m_hovered = widget;
            m_delay.start();
        }
        break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
        // A leave, press or hide from some other widget must not cancel the tip of the one now
        // hovered.
        if (widget == m_hovered) {
            m_delay.stop();
            m_hovered.clear();
        }
        break;
    case QEvent::ToolTip:
        // The tip comes after our own delay and stays up longer than Qt's.
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CHelpTips::ShowTip()
{
    // During the delay the tips may have been switched off, or the widget hidden or destroyed; a
    // destroyed one leaves m_hovered null.
    if (!m_show || !m_hovered || !m_hovered->isVisible())
        return;
    QToolTip::showText(QCursor::pos(), TipText(m_hovered), m_hovered, m_hovered->rect(), kDisplayMs);
}
