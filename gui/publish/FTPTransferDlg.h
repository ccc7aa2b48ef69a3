#pragma once

#include "core/app/LanguageTexts.h"
#include "core/publish/FTPConnection.h"
#include "core/publish/FTPTransfer.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>

class CAviAnimationCtrl;
class QLabel;
class QProgressBar;
class QPushButton;
struct CAppContext;

// Uploads one file and shows how it goes: the connection animation, the status, the file line,
// the progress with its percentage in the caption and the bytes of the file sent, the time left
// and the rate; as one file of several, also which one it is and the progress of them all.
// "Abbrechen" stops the transfer after the current block, in the middle of the file; the dialog
// closes when the transfer has ended, Accepted when the file arrived whole. A failure is
// reported in a message before it closes.
//
// A certificate or host key that nothing vouches for is offered to be trusted for this server;
// when the user agrees, the upload starts again accepting exactly that one.
class CFTPTransferDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionFtpTransfer;
    enum ControlId {
        kAnimationId = 1000,
        kStatusId = 1001,
        kFileId = 1002,
        kProgressId = 1003,
        kTimeCaptionId = 1027,
        kTimeId = 1004,
        kRateCaptionId = 1028,
        kRateId = 1005,
        kCancelId = 2,
    };

    CFTPTransferDlg(const CAppContext& context, CFTPConnection connection, std::string localPath,
        std::string remotePath, QWidget* parent = nullptr);
    ~CFTPTransferDlg() override;

    // The fingerprint the user trusted during the run; empty when none was asked for.
    const std::string& AcceptedFingerprint() const { return m_acceptedFingerprint; }
    // How the transfer ended; kFailed until it has.
    CFTPTransfer::Result::Outcome Outcome() const { return m_outcome; }

    // Before it shows: the file is the number-th of count files, bytesAll bytes together, of
    // which bytesBefore went before it. With more than one file, the dialog shows which one
    // is on its way and the progress of the whole upload.
    void SetBatch(int number, int count, uint64_t bytesBefore, uint64_t bytesAll);

    void SetStatus(const QString& text);
    void SetPercentage(int percent);
    void SetTimeLeft(long seconds, uint64_t bytesSoFar, uint64_t totalBytes);
    void SetTransferRate(double kilobytesPerSecond);
    // bytesSoFar of the file's totalBytes are sent.
    void SetSent(uint64_t bytesSoFar, uint64_t totalBytes);

    CAviAnimationCtrl* Animation() const { return m_pAnimation; }
    QLabel* StatusLine() const { return m_pStatus; }
    QProgressBar* Progress() const { return m_pProgress; }
    QLabel* SentLine() const { return m_pSent; }
    QLabel* NumberLine() const { return m_pNumber; }
    QProgressBar* OverallProgress() const { return m_pOverall; }
    QPushButton* CancelButton() const { return m_pCancel; }

    // Escape and the close box stop the transfer first, as "Abbrechen" does.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Start();
    void OnEvent(const CFTPTransfer::Event& event);
    void OnFinished();
    void OnCancel();
    // The whole upload's progress, bytesSoFar of this file sent.
    void ShowOverall(uint64_t bytesSoFar);
    // Whether the user trusts the server's certificate or key the transfer refused.
    bool TrustFingerprint(const CFTPTransfer::Result& result);

    const CAppContext& m_context;
    CFTPConnection m_connection;
    const std::string m_localPath;
    const std::string m_remotePath;
    std::unique_ptr<CFTPTransfer> m_transfer;
    std::string m_acceptedFingerprint;
    bool m_started = false;
    bool m_safeToClose = false;
    bool m_aborting = false;
    CFTPTransfer::Result::Outcome m_outcome = CFTPTransfer::Result::kFailed;
    int m_count = 1;
    uint64_t m_bytesBefore = 0;
    uint64_t m_bytesAll = 0;

    CAviAnimationCtrl* m_pAnimation;
    QLabel* m_pStatus;
    QLabel* m_pFile;
    QProgressBar* m_pProgress;
    QLabel* m_pSent;
    QLabel* m_pNumber;
    QProgressBar* m_pOverall;
    QLabel* m_pTime;
    QLabel* m_pRate;
    QPushButton* m_pCancel;
};
