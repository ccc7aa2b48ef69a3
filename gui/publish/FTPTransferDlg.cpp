/*
 * Runs the upload of one file on a worker thread and mirrors it in a dialog. The first show event
 * calls Start, which creates the transfer; its events are queued to the dialog's thread, where
 * OnEvent updates the labels and bars until kFinished leads to OnFinished. That closes the dialog
 * or, once the user has trusted a refused fingerprint, starts over. Cancelling a running transfer
 * closes nothing at once: it sets m_aborting, asks the transfer to stop and leaves the closing to
 * the same kFinished. m_safeToClose tells whether the dialog may close directly.
 */
#include "gui/publish/FTPTransferDlg.h"

#include "core/app/AppContext.h"
#include "core/app/Prompts.h"
#include "core/app/TextKeys.h"
#include "core/publish/TransferText.h"
#include "gui/common/PlainText.h"
#include "gui/common/QtText.h"
#include "gui/common/TranslateWindow.h"
#include "gui/publish/AviAnimationCtrl.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

QString WindowText(int id)
{
    return Q(std::string(CLanguageTexts::WindowGerman(kSectionFtpTransfer, id)));
}

}  // namespace

// The context is kept by reference and must outlive the dialog; the connection and the paths are
// the dialog's own.
CFTPTransferDlg::CFTPTransferDlg(const CAppContext& context, CFTPConnection connection, std::string localPath,
    std::string remotePath, QWidget* parent)
    : QDialog(parent), m_context(context), m_connection(std::move(connection)), m_localPath(std::move(localPath)),
      m_remotePath(std::move(remotePath)), m_pAnimation(new CAviAnimationCtrl(this)), m_pStatus(new QLabel(this)),
      m_pFile(new QLabel(this)), m_pProgress(new QProgressBar(this)), m_pSent(new QLabel(this)),
      m_pNumber(new QLabel(this)), m_pOverall(new QProgressBar(this)), m_pTime(new QLabel(this)),
      m_pRate(new QLabel(this))
{
    setWindowIcon(QIcon(QStringLiteral(":/icons/tidewright.svg")));
    setMinimumWidth(360);
    SetControlId(m_pAnimation, kAnimationId);
    SetControlId(m_pStatus, kStatusId);
    SetControlId(m_pFile, kFileId);
    SetControlId(m_pProgress, kProgressId);
    SetControlId(m_pTime, kTimeId);
    SetControlId(m_pRate, kRateId);
    for (QLabel* line : {m_pStatus, m_pFile})
        PlainLabel(line)->setWordWrap(true);
    PlainLabel(m_pSent);
    PlainLabel(m_pNumber);
    for (QProgressBar* bar : {m_pProgress, m_pOverall}) {
        bar->setRange(0, 100);
        bar->setValue(0);
    }
    // Shown for an upload of several files.
    m_pNumber->hide();
    m_pOverall->hide();
    m_pFile->setText(Q(CTransferText(m_context).FileLine(m_remotePath, m_connection.m_server)));

    auto* timeCaption = PlainLabel(new QLabel(WindowText(kTimeCaptionId), this));
    SetControlId(timeCaption, kTimeCaptionId);
    auto* rateCaption = PlainLabel(new QLabel(WindowText(kRateCaptionId), this));
    SetControlId(rateCaption, kRateCaptionId);
    auto* figures = new QGridLayout;
    figures->addWidget(timeCaption, 0, 0);
    figures->addWidget(m_pTime, 0, 1);
    figures->addWidget(rateCaption, 1, 0);
    figures->addWidget(m_pRate, 1, 1);
    figures->setColumnStretch(1, 1);

    auto* buttons = new QDialogButtonBox(this);
    // The role alone closes nothing, because the box's rejected signal is not connected here; the
    // click goes to OnCancel.
    m_pCancel = buttons->addButton(WindowText(kCancelId), QDialogButtonBox::RejectRole);
    SetControlId(m_pCancel, kCancelId);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pAnimation, 0, Qt::AlignHCenter);
    layout->addWidget(m_pStatus);
    layout->addWidget(m_pFile);
    layout->addWidget(m_pNumber);
    layout->addWidget(m_pProgress);
    layout->addWidget(m_pSent);
    layout->addWidget(m_pOverall);
    layout->addLayout(figures);
    layout->addStretch(1);
    layout->addWidget(buttons);

    connect(m_pCancel, &QPushButton::clicked, this, &CFTPTransferDlg::OnCancel);

    setWindowTitle(WindowText(0));
    TranslateWindow(this, kLanguageSection, m_context.m_pLanguageTable);
    // Comes after TranslateWindow so that this title is the one that stays, until SetPercentage
    // replaces it with the caption that holds the percentage.
    setWindowTitle(Q(m_context.LangText(TextKey::kFileUpload)));
    m_pProgress->setAccessibleName(Q(m_context.LangText(CTransferText::kFileProgressKey)));
    m_pOverall->setAccessibleName(Q(m_context.LangText(CTransferText::kOverallProgressKey)));
}

// The byte counts must be set before ShowOverall reads them. Its argument of 0 shows the share of
// the earlier files at once: with 100 of 400 bytes before this file, the bar starts at 25.
void CFTPTransferDlg::SetBatch(int number, int count, uint64_t bytesBefore, uint64_t bytesAll)
{
    m_count = count;
    m_bytesBefore = bytesBefore;
    m_bytesAll = bytesAll;
    const bool several = count > 1;
    m_pNumber->setVisible(several);
    m_pOverall->setVisible(several);
    m_pNumber->setText(Q(CTransferText(m_context).FileNumber(number, count)));
    ShowOverall(0);
}

// The worker is stopped and waited for before anything it reports to is gone.
CFTPTransferDlg::~CFTPTransferDlg() = default;

void CFTPTransferDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Show events can come again, for instance when a minimised window is restored; the flag keeps
    // a second one from replacing the running transfer.
    if (!m_started) {
        m_started = true;
        Start();
    }
}

// Serves the first run and the retry. On a retry the finished transfer is replaced, which
// OnFinished has waited for, and the new one gets m_connection with the trusted fingerprint.
void CFTPTransferDlg::Start()
{
    m_safeToClose = false;
    m_transfer = std::make_unique<CFTPTransfer>(m_connection, m_localPath, m_remotePath);
    // Called on the worker's thread: the dialog handles each event on its own.
    m_transfer->Start([this](const CFTPTransfer::Event& event) {
        // The event is captured by value, because the worker's reference need not last until the
        // queued call runs. With the dialog as context, Qt makes the call on the dialog's thread
        // and drops it if the dialog is gone.
        QMetaObject::invokeMethod(
            this, [this, event] { OnEvent(event); }, Qt::QueuedConnection);
    });
}

void CFTPTransferDlg::OnEvent(const CFTPTransfer::Event& event)
{
    const CTransferText text(m_context);
    switch (event.m_kind) {
    case CFTPTransfer::Event::kStatus:
        // A status event that arrives after a cancel must not overwrite the cancelling text
        // OnCancel has set.
        if (!m_aborting)
            SetStatus(Q(text.Status(event.m_textKey, event.m_detail)));
        break;
    case CFTPTransfer::Event::kLoggedOn:
        m_pAnimation->Play(false);
        break;
    case CFTPTransfer::Event::kPercentage:
        SetSent(event.m_bytesSent, event.m_totalBytes);
        SetPercentage(event.m_percent);
        break;
    case CFTPTransfer::Event::kRate:
        SetTransferRate(event.m_kilobytesPerSecond);
        SetTimeLeft(event.m_secondsLeft, event.m_bytesSent, event.m_totalBytes);
        break;
    case CFTPTransfer::Event::kFinished:
        OnFinished();
        break;
    }
}

void CFTPTransferDlg::OnFinished()
{
    // Held by value, because a retry destroys the transfer the result came from.
    const CFTPTransfer::Result result = m_transfer->Wait();
    m_outcome = result.m_outcome;
    m_pAnimation->Stop(false);
    // Tested before m_aborting: when the file was through before a cancel took effect, the dialog
    // still ends as Accepted.
    if (result.m_outcome == CFTPTransfer::Result::kSent) {
        m_safeToClose = true;
        accept();
        return;
    }
    // After a cancel neither the trust question nor the error message appears.
    if (result.m_outcome == CFTPTransfer::Result::kFailed && !m_aborting) {
        if (!result.m_refusedFingerprint.empty() && TrustFingerprint(result)) {
            // The dialog stays open for another run. Start clears m_safeToClose, and the next
            // kFinished sets m_outcome anew.
            Start();
            return;
        }
        m_context.m_pPrompts->Message(result.ErrorText(m_context));
    }
    m_safeToClose = true;
    QDialog::reject();
}

bool CFTPTransferDlg::TrustFingerprint(const CFTPTransfer::Result& result)
{
    // The opening text depends on whether the fingerprint has changed; the fingerprint itself
    // stands in the middle for the user to compare.
    const std::string question = m_context.LangText(result.m_fingerprintChanged ? 39040 : 39039) + "\n\n"
        + result.m_refusedFingerprint + "\n\n" + m_context.LangText(TextKey::kTrustFingerprint);
    if (m_context.m_pPrompts->AskYesNo(question) != IPrompts::Yes)
        return false;
    // Kept twice: AcceptedFingerprint gives it to the caller for later files, and m_connection
    // carries it into the next Start.
    m_acceptedFingerprint = result.m_refusedFingerprint;
    m_connection.m_fingerprint = m_acceptedFingerprint;
    return true;
}

void CFTPTransferDlg::OnCancel()
{
    // Before a transfer exists or after it has ended there is nothing to stop. The base class is
    // named because a plain reject() would come back here without end.
    if (m_safeToClose || !m_transfer) {
        QDialog::reject();
        return;
    }
    m_aborting = true;
    m_transfer->Abort();
    m_pCancel->setEnabled(false);
    SetStatus(Q(m_context.LangText(TextKey::kCancellingTransfer)));
}

void CFTPTransferDlg::reject()
{
    OnCancel();
}

void CFTPTransferDlg::SetStatus(const QString& text)
{
    m_pStatus->setText(text);
}

void CFTPTransferDlg::SetPercentage(int percent)
{
    m_pProgress->setValue(percent);
    setWindowTitle(Q(CTransferText(m_context).Caption(percent, m_remotePath)));
}

void CFTPTransferDlg::SetSent(uint64_t bytesSoFar, uint64_t totalBytes)
{
    const CTransferText text(m_context);
    m_pSent->setText(Q(text.Sent(bytesSoFar, totalBytes)));
    if (m_count > 1)
        ShowOverall(bytesSoFar);
}

// With 100 bytes before this file, 350 sent and 400 in all, the sum of 450 is cut to 400 and the
// bar shows 100.
void CFTPTransferDlg::ShowOverall(uint64_t bytesSoFar)
{
    // The sizes were counted when the upload began: a file that grew since counts no further.
    const uint64_t done = std::min(m_bytesBefore + bytesSoFar, m_bytesAll);
    // When all sizes are 0, because the files are empty or could not be measured, this avoids a
    // division by zero and leaves the bar at 0.
    const double share = m_bytesAll == 0 ? 0.0 : static_cast<double>(done) / static_cast<double>(m_bytesAll);
    // The cast drops the fraction: 399 of 400 bytes make 99.75 and show as 99.
    m_pOverall->setValue(static_cast<int>(share * 100.0));
    m_pOverall->setFormat(Q(CTransferText(m_context).Sent(done, m_bytesAll)));
}

void CFTPTransferDlg::SetTimeLeft(long seconds, uint64_t bytesSoFar, uint64_t totalBytes)
{
    m_pTime->setText(Q(CTransferText(m_context).TimeLeft(seconds, bytesSoFar, totalBytes)));
}

void CFTPTransferDlg::SetTransferRate(double kilobytesPerSecond)
{
    m_pRate->setText(Q(CTransferText(m_context).Rate(kilobytesPerSecond)));
}
