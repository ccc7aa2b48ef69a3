#pragma once

#include "gui/common/TranslateWindow.h"
#include "gui/workspace/XPropertySheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QWizardPage>

#include <functional>

// Works a new-feed wizard as a user does: types into the box of the page shown and clicks the
// wizard's buttons.
class WizardDriver {
public:
    explicit WizardDriver(CXPropertySheet& sheet) : m_sheet(sheet) {}

    // Which of the eight pages is shown.
    int Page() const { return CXPropertySheet::PageNumber(m_sheet.currentId()); }

    QWidget* Control(int id) const
    {
        for (QWidget* widget : m_sheet.currentPage()->findChildren<QWidget*>()) {
            if (ControlId(widget) == id)
                return widget;
        }
        return nullptr;
    }

    QString Counter() const
    {
        const auto* counter = qobject_cast<QLabel*>(Control(1111));
        return counter ? counter->text() : QString();
    }

    // The text of the page's edit box.
    QString Text() const
    {
        if (const auto* line = m_sheet.currentPage()->findChild<QLineEdit*>())
            return line->text();
        if (const auto* plain = m_sheet.currentPage()->findChild<QPlainTextEdit*>())
            return plain->toPlainText();
        return {};
    }

    // Types over what the box shows.
    void Type(const QString& text)
    {
        QWidget* edit = m_sheet.currentPage()->findChild<QLineEdit*>();
        if (!edit)
            edit = m_sheet.currentPage()->findChild<QPlainTextEdit*>();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        // Line breaks as the Return key gives them.
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(edit, Qt::Key_Return);
            QTest::keyClicks(edit, lines[i]);
        }
    }

    bool Enabled(QWizard::WizardButton which) const
    {
        const QAbstractButton* button = m_sheet.button(which);
        return button->isVisible() && button->isEnabled();
    }

    void Click(QWizard::WizardButton which) { QTest::mouseClick(m_sheet.button(which), Qt::LeftButton); }
    void Next() { Click(QWizard::NextButton); }
    void Back() { Click(QWizard::BackButton); }
    void Finish() { Click(QWizard::FinishButton); }
    void Cancel() { Click(QWizard::CancelButton); }

    // Next, then the three pages of the feed (from page 1) or of an article (from page 5), and on
    // to page 5.
    void Fill(const QString& title, const QString& description, const QString& link)
    {
        Next();
        Type(title);
        Next();
        Type(description);
        Next();
        Type(link);
        Next();
    }

    // Calls drive with the wizard once a modal one shows; for wizards that exec() runs.
    static void WhenShown(std::function<void(CXPropertySheet&)> drive)
    {
        auto* timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [timer, drive] {
            auto* sheet = qobject_cast<CXPropertySheet*>(QApplication::activeModalWidget());
            if (!sheet)
                return;
            timer->stop();
            timer->deleteLater();
            drive(*sheet);
        });
        timer->start();
    }

private:
    CXPropertySheet& m_sheet;
};
