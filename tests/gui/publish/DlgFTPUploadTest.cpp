/*
 * Runs the upload dialog against FTP and SSH test servers on the local machine and then compares
 * the server's files, the logged messages and the settings kept in the feed. A click on the upload
 * button returns when the whole upload is over, so results are checked right after it. What
 * happens in between is reached through TransferWatch, which must exist before the click. The
 * server's port and any other default have to be in app.m_config before the dialog is built,
 * because its pages are filled from there or from the feed.
 */
#include "gui/support/PageFixture.h"

#include "core/app/LanguageTexts.h"
#include "gui/common/DigitEdit.h"
#include "gui/publish/AviAnimationCtrl.h"
#include "gui/publish/DlgFTPProxyPage.h"
#include "gui/publish/DlgFTPServerPage.h"
#include "gui/publish/DlgFTPUpload.h"
#include "gui/publish/FTPTransferDlg.h"
#include "support/FtpServer.h"
#include "support/SshServer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Returns a std::string so that callers can join texts and details with +.
std::string German(int key)
{
    return std::string(CLanguageTexts::German(key));
}

// Hands every transfer dialog to a function as it shows, while the watch lives.
class TransferWatch : public QObject {
public:
    explicit TransferWatch(std::function<void(CFTPTransferDlg&)> shown) : m_shown(std::move(shown))
    {
        // A filter on the application object sees the events of all widgets, so transfer dialogs
        // are caught although the upload creates them out of the test's reach.
        qApp->installEventFilter(this);
    }
    // Runs while m_shown still exists, so no later event can reach a destroyed function.
    ~TransferWatch() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter is called before the dialog handles the event, so the function runs inside
        // the upload click and sees the dialog at its very start.
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<CFTPTransferDlg*>(watched))
                m_shown(*dialog);
        }
        // False lets the event go on to its receiver; true would swallow it and the dialog would
        // not get its show event.
        return false;
    }

private:
    std::function<void(CFTPTransferDlg&)> m_shown;
};

class DlgFTPUploadTest : public PageFixture {
protected:
    DlgFTPUploadTest() : m_feed(AddFeed("Hafen"))
    {
        // The same name is used for the file that most uploads below send.
        m_feed.m_location.m_fileName = "hafen.xml";
        // The program-wide defaults as the options window leaves them.
        app.m_config.m_ftpServer = "ftp://127.0.0.1";
        // The port is not preset: it is known only once a test's server runs, so those tests copy
        // server.Port() before building the dialog.
        app.m_config.m_ftpUser = "anna";
        app.m_config.m_ftpPassword = "Geheim&1";
        app.m_config.m_ftpConnection = CFTPConnection::kFtpPassive;
        app.m_config.m_proxyType = CFTPConnection::kProxyNone;
    }

    static void Type(QLineEdit* box, const std::string& text)
    {
        // Deleting the selection first makes an empty text clear the box, as keyClicks then types
        // nothing. Real key events pass through the box's input checks and emit textEdited, which
        // setText does not.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, QString::fromStdString(text));
    }

    // The texts of the messages and questions shown, in order.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> shown;
        // Entries are not filtered by kind, so a file chooser would appear here as well; a test
        // that opens one clears the log before comparing.
        for (const auto& asked : prompts.Log())
            shown.push_back(asked.text);
        return shown;
    }

    CFeedDocument& m_feed;
    TempFolder local;
};

TEST_F(DlgFTPUploadTest, SendsEveryFileIntoAFolderThatDidNotExistAndKeepsTheSettingsInTheFeed)
{
    const FtpServer server({"anna", "Geheim&1"});
    app.m_config.m_ftpPort = server.Port();
    const std::string feedFile = feeds.Write("hafen.xml", "<rss version=\"2.0\"/>");
    const std::string picture = local.Write("pics/a.gif", std::string(200 * 1024, 'g'));
    // The two lists run in parallel: the name at an index is looked up in the folder at the same
    // index. Here the feed comes from feeds and the picture from local, while both go below one
    // remote folder.
    CDlgFTPUpload dialog(
        app, {"hafen.xml", "pics/a.gif"}, {QString::fromStdString(feeds.Path()), QString::fromStdString(local.Path())});
    dialog.show();

    // A feed without a server of its own shows the defaults.
    CDlgFTPServerPage& page = *dialog.ServerPage();
    EXPECT_EQ(page.Server()->text(), QStringLiteral("ftp://127.0.0.1"));
    EXPECT_EQ(page.Folder()->text(), QStringLiteral("/"));
    EXPECT_EQ(page.Kind(), CFTPConnection::kFtpPassive);
    // Each name is followed by a semicolon, the last one too.
    EXPECT_EQ(page.Files()->text(), QStringLiteral("hafen.xml;pics/a.gif;"));
    EXPECT_TRUE(page.Files()->isReadOnly());
    EXPECT_FALSE(page.KeyFile()->isEnabled()) << "SFTP only";
    EXPECT_TRUE(dialog.ProxyPage()->Radio(CDlgFTPProxyPage::kNoneId)->isChecked());
    EXPECT_FALSE(dialog.ProxyPage()->Host()->isEnabled());
    EXPECT_TRUE(dialog.SaveSettings()->isVisible());
    EXPECT_TRUE(dialog.SaveSettings()->isChecked());

    // Typed without a closing slash, and neither level exists on the server yet. The picture needs
    // a third level, pics.
    Type(page.Folder(), "/html/neu");
    std::vector<std::string> closeTexts;
    // Notes the close button's caption as each transfer starts. The first entry is from before
    // anything was sent, the second from after the first file arrived, hence Abbrechen and then
    // Beenden.
    const TransferWatch watch(
        [&](CFTPTransferDlg&) { closeTexts.push_back(dialog.CloseButton()->text().toStdString()); });
    QTest::mouseClick(dialog.UploadButton(), Qt::LeftButton);

    EXPECT_EQ(TempFolder::FilesBelow(server.Root()),
        (std::vector<std::string> {"html/neu/hafen.xml", "html/neu/pics/a.gif"}));
    EXPECT_EQ(TempFolder::Read(server.Root() + "html/neu/hafen.xml"), TempFolder::Read(feedFile));
    EXPECT_EQ(TempFolder::Read(server.Root() + "html/neu/pics/a.gif"), TempFolder::Read(picture));
    // One closing message for the whole upload, not one per file.
    EXPECT_EQ(Shown(), std::vector<std::string> {German(34004)});
    EXPECT_EQ(closeTexts, (std::vector<std::string> {"Abbrechen", "Beenden"}));
    EXPECT_EQ(dialog.CloseButton()->text(), QStringLiteral("Beenden"));
    EXPECT_TRUE(dialog.isVisible()) << "open for another upload";

    // Closing is what the stored settings below are checked after; the upload itself is already
    // done.
    QTest::mouseClick(dialog.CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(m_feed.m_publishing.m_saveProxy, 1);
    EXPECT_EQ(m_feed.m_publishing.m_ftpServer, "ftp://127.0.0.1");
    EXPECT_EQ(m_feed.m_publishing.m_ftpUser, "anna");
    EXPECT_EQ(m_feed.m_publishing.m_ftpPassword, "Geheim&1");
    EXPECT_EQ(m_feed.m_publishing.m_ftpFolder, "/html/neu");
    EXPECT_EQ(m_feed.m_publishing.m_ftpConnection, CFTPConnection::kFtpPassive);
    EXPECT_EQ(m_feed.m_publishing.m_ftpPort, server.Port());
    EXPECT_EQ(m_feed.m_publishing.m_proxyType, CFTPConnection::kProxyNone);
    EXPECT_EQ(m_feed.m_changed, 0) << "connection data is no change of the feed";
}

TEST_F(DlgFTPUploadTest, WrongPasswordShowsTheServersResponseAndNeverThePassword)
{
    // The server expects another password than the one set below, so the login fails.
    const FtpServer server({"anna", "richtig"});
    app.m_config.m_ftpPort = server.Port();
    app.m_config.m_ftpPassword = "falsch-123";
    // All feeds: the defaults, even for a feed with a server of its own, and nothing is stored.
    m_feed.m_publishing.m_ftpServer = "ftp.example.org";
    m_feed.m_publishing.m_saveProxy = 1;
    // Stands for all feeds and must be set before the dialog is built, which then hides the box
    // for saving settings.
    app.m_currentFeed = -1;
    feeds.Write("hafen.xml", "<rss/>");
    CDlgFTPUpload dialog(app, {"hafen.xml"}, {QString::fromStdString(feeds.Path())});
    dialog.show();
    EXPECT_FALSE(dialog.SaveSettings()->isVisible());
    EXPECT_EQ(dialog.ServerPage()->Server()->text(), QStringLiteral("ftp://127.0.0.1"));

    QTest::mouseClick(dialog.UploadButton(), Qt::LeftButton);

    // The server's own reply line follows the error text, and the closing message about the
    // incomplete upload comes after it.
    EXPECT_EQ(Shown(), (std::vector<std::string> {German(39031) + "\n530 Authentication failed.", German(34009)}));
    for (const std::string& text : Shown())
        EXPECT_EQ(text.find("falsch"), std::string::npos);
    // No file arrived, so the caption does not change to Beenden.
    EXPECT_EQ(dialog.CloseButton()->text(), QStringLiteral("Abbrechen"));
    EXPECT_TRUE(TempFolder::FilesBelow(server.Root()).empty());
    dialog.reject();
    EXPECT_EQ(m_feed.m_publishing.m_ftpServer, "ftp.example.org");
    EXPECT_EQ(m_feed.m_publishing.m_saveProxy, 1);
}

TEST_F(DlgFTPUploadTest, AbbrechenDuringALargeUploadLeavesTheOldRemoteFile)
{
    const FtpServer server({"anna", "Geheim&1"});
    app.m_config.m_ftpPort = server.Port();
    fs::create_directories(server.Root() + "html");
    // The temporary stream is closed at the end of the statement, so the old content is on disk
    // before the upload starts.
    std::ofstream(server.Root() + "html/hafen.xml") << "alt";
    // Large, and quick to make: a file of holes.
    const std::string big = local.Write("hafen.xml", "");
    // 512 MB keep the transfer busy long enough for the click to come before its end.
    fs::resize_file(big, 512u * 1024 * 1024);
    CDlgFTPUpload dialog(app, {"hafen.xml"}, {QString::fromStdString(local.Path())});
    dialog.show();
    Type(dialog.ServerPage()->Folder(), "/html/");

    bool playing = false;
    QString status;
    // Starts as true, and playing as false, so that the checks fail if the progress signal never
    // comes.
    bool cancelEnabled = true;
    // Abbrechen once the first block is on its way.
    const TransferWatch watch([&](CFTPTransferDlg& transfer) {
        // The dialog is the context object of the connection, which therefore ends with it.
        QObject::connect(transfer.Progress(), &QProgressBar::valueChanged, &transfer, [&] {
            // The click below disables the button while progress may still be reported. Without
            // this return a later signal would overwrite the values noted at the moment of
            // cancelling.
            if (!transfer.CancelButton()->isEnabled())
                return;
            playing = transfer.Animation()->IsPlaying();
            QTest::mouseClick(transfer.CancelButton(), Qt::LeftButton);
            // Read at once after the click, since the dialog is gone when the upload returns.
            status = transfer.StatusLine()->text();
            cancelEnabled = transfer.CancelButton()->isEnabled();
        });
    });
    QTest::mouseClick(dialog.UploadButton(), Qt::LeftButton);

    EXPECT_TRUE(playing) << "the animation runs once logged on";
    EXPECT_EQ(status.toStdString(), German(39020));
    EXPECT_FALSE(cancelEnabled);
    EXPECT_EQ(Shown(), std::vector<std::string> {German(34009)}) << "no error message, but the file was not sent";
    EXPECT_EQ(TempFolder::Read(server.Root() + "html/hafen.xml"), "alt");
    // Exactly one file also means that no partial upload is left under another name.
    EXPECT_EQ(TempFolder::FilesBelow(server.Root()), std::vector<std::string> {"html/hafen.xml"});
    EXPECT_EQ(dialog.CloseButton()->text(), QStringLiteral("Abbrechen"));
}

// A media file goes before the feed; Abbrechen in the middle of it ends the whole upload, so the
// server keeps the feed it had, which names no file that did not arrive. The server takes what
// its socket holds and then no more, so that Abbrechen surely comes in the middle of the file.
TEST_F(DlgFTPUploadTest, AbbrechenInAMediaFileStopsTheUploadBeforeTheFeed)
{
    FtpServer::Options options {"anna", "Geheim&1"};
    // The server stops reading, so the transfer cannot finish before the click, however fast the
    // machine is.
    options.stallUploads = true;
    const FtpServer server(options);
    app.m_config.m_ftpPort = server.Port();
    std::ofstream(server.Root() + "hafen.xml") << "alt";
    const std::string media = local.Write("media/folge.mp3", "");
    // 20 * 1024 * 1024 bytes are what the dialog shows as 20.00 MB.
    fs::resize_file(media, 20u * 1024 * 1024);
    feeds.Write("hafen.xml", "<rss version=\"2.0\"/>");
    // The order of the list is the order of sending: the feed comes last, so it cannot name a file
    // that has not been sent yet.
    CDlgFTPUpload dialog(app, {"media/folge.mp3", "hafen.xml"},
        {QString::fromStdString(local.Path()), QString::fromStdString(feeds.Path())});
    dialog.show();

    int transfers = 0;
    QString number;
    bool overallShown = false;
    QString fileSent;
    QString allSent;
    const TransferWatch watch([&](CFTPTransferDlg& transfer) {
        ++transfers;
        number = transfer.NumberLine()->text();
        overallShown = transfer.OverallProgress()->isVisibleTo(&transfer);
        // Abbrechen once the first blocks are on their way.
        auto* poll = new QTimer(&transfer);
        // The pointer poll is captured by value because the variable itself is gone when the timer
        // fires; the timer belongs to the dialog and is deleted with it.
        QObject::connect(poll, &QTimer::timeout, &transfer, [&transfer, &fileSent, &allSent, poll] {
            // The line stays empty until bytes have been reported, so an empty text means to try
            // again in 50 ms.
            if (transfer.SentLine()->text().isEmpty())
                return;
            // Stopped before the click, so that a further timeout cannot click again or replace
            // the noted texts.
            poll->stop();
            fileSent = transfer.SentLine()->text();
            allSent = transfer.OverallProgress()->format();
            QTest::mouseClick(transfer.CancelButton(), Qt::LeftButton);
        });
        poll->start(50);
    });
    QTest::mouseClick(dialog.UploadButton(), Qt::LeftButton);

    EXPECT_EQ(transfers, 1) << "the feed's transfer never starts";
    EXPECT_EQ(number.toStdString(), "Datei 1 von 2");
    EXPECT_TRUE(overallShown);
    // The file's own bytes and share, and those of the whole upload (the feed's 20 bytes besides).
    const QRegularExpression sent(QStringLiteral(R"(^[0-9.]+ (Bytes|KB|MB) von 20\.00 MB gesendet \(([0-9]+) %\)$)"));
    const QRegularExpressionMatch fileMatch = sent.match(fileSent);
    ASSERT_TRUE(fileMatch.hasMatch()) << fileSent.toStdString();
    // Below 100 shows that the file was cancelled in the middle and not after its last byte.
    EXPECT_LT(fileMatch.captured(2).toInt(), 100);
    EXPECT_TRUE(sent.match(allSent).hasMatch()) << allSent.toStdString();
    EXPECT_EQ(Shown(), std::vector<std::string> {German(34009)});
    EXPECT_EQ(TempFolder::FilesBelow(server.Root()), std::vector<std::string> {"hafen.xml"})
        << "no partial media file either";
    EXPECT_EQ(TempFolder::Read(server.Root() + "hafen.xml"), "alt");
}

TEST_F(DlgFTPUploadTest, OfThreeFilesTheSecondFailsAndTheOthersArrive)
{
    const FtpServer server({"anna", "Geheim&1"});
    app.m_config.m_ftpPort = server.Port();
    local.Write("a.xml", "a");
    local.Write("c.xml", "c");
    const QString folder = QString::fromStdString(local.Path());
    // The second file is never written to the local folder, so it fails on reading, not at the
    // server.
    CDlgFTPUpload dialog(app, {"a.xml", "fehlt.gif", "c.xml"}, {folder, folder, folder});
    dialog.show();
    std::vector<std::string> closeTexts;
    const TransferWatch watch(
        [&](CFTPTransferDlg&) { closeTexts.push_back(dialog.CloseButton()->text().toStdString()); });
    QTest::mouseClick(dialog.UploadButton(), Qt::LeftButton);

    EXPECT_EQ(TempFolder::FilesBelow(server.Root()), (std::vector<std::string> {"a.xml", "c.xml"}));
    // A failure does not end the upload, unlike Abbrechen: its error is shown at once and the
    // closing message waits until the third file has been sent.
    EXPECT_EQ(Shown(),
        (std::vector<std::string> {
            German(39035) + "\n" + local.Path() + "fehlt.gif: No such file or directory", German(34009)}));
    // Three entries, so the missing file gets a transfer dialog too. The caption stays Beenden
    // after its failure because a.xml had already arrived.
    EXPECT_EQ(closeTexts, (std::vector<std::string> {"Abbrechen", "Beenden", "Beenden"}));
}

TEST_F(DlgFTPUploadTest, FtpsRefusesASelfSignedCertificateUntilItIsTrusted)
{
    const FtpServer server({"anna", "Geheim&1", "elradfmwMT", true});
    app.m_config.m_ftpPort = server.Port();
    app.m_config.m_ftpConnection = CFTPConnection::kFtps;
    local.Write("a.xml", "a");
    local.Write("b.xml", "b");
    const QString folder = QString::fromStdString(local.Path());
    CDlgFTPUpload dialog(app, {"a.xml", "b.xml"}, {folder, folder});
    dialog.show();
    // The question shows the fingerprint between its two texts, so it can be compared with the
    // server's.
    const std::string question = German(39039) + "\n\n" + server.CertificateFingerprint() + "\n\n" + German(39041);

    // Nein: refused as before, for each file.
    QTest::mouseClick(dialog.UploadButton(), Qt::LeftButton);
    const std::string refused = German(39031) + "\n";
    // No answer was set, and the default one refuses. Each of the two files gives a question and
    // an error, and one closing message follows: 2 * 2 + 1 = 5, which puts the closing message at
    // index 4.
    ASSERT_EQ(prompts.Log().size(), 5u);
    EXPECT_EQ(prompts.Log()[0].kind, "yesno");
    EXPECT_EQ(prompts.Log()[0].text, question);
    EXPECT_TRUE(prompts.Log()[1].text.starts_with(refused)) << prompts.Log()[1].text;
    EXPECT_EQ(prompts.Log()[4].text, German(34009));
    EXPECT_TRUE(TempFolder::FilesBelow(server.Root()).empty());

    // Ja once: trusted for this server, the second file goes without asking.
    prompts.ClearLog();
    // Set for one question. A second question would show up in the log and break the comparison
    // below.
    prompts.SetNextAnswer(IPrompts::Yes);
    QTest::mouseClick(dialog.UploadButton(), Qt::LeftButton);
    EXPECT_EQ(Shown(), (std::vector<std::string> {question, German(34004)}));
    EXPECT_EQ(TempFolder::FilesBelow(server.Root()), (std::vector<std::string> {"a.xml", "b.xml"}));

    // Kept with the feed's settings, and with the defaults, whose server it is.
    dialog.reject();
    EXPECT_EQ(m_feed.m_publishing.m_ftpFingerprint, server.CertificateFingerprint());
    EXPECT_EQ(m_feed.m_publishing.m_ftpConnection, CFTPConnection::kFtps);
    // The defaults receive the fingerprint as well, because the upload went to the server they
    // name.
    EXPECT_EQ(app.m_config.m_ftpFingerprint, server.CertificateFingerprint());

    // The next dialog asks no more.
    prompts.ClearLog();
    CDlgFTPUpload again(app, {"a.xml"}, {folder});
    again.show();
    QTest::mouseClick(again.UploadButton(), Qt::LeftButton);
    // No question before the closing message: the new dialog starts with the stored fingerprint.
    EXPECT_EQ(Shown(), std::vector<std::string> {German(34004)});
}

TEST_F(DlgFTPUploadTest, SftpWithAKeyFileOnceTheHostKeyIsTrusted)
{
    const SshServer server;
    // Server and password are emptied so that the login depends on what is typed below and on the
    // key file.
    app.m_config.m_ftpServer.clear();
    app.m_config.m_ftpPassword.clear();
    local.Write("hafen.xml", "<rss/>");
    CDlgFTPUpload dialog(app, {"hafen.xml"}, {QString::fromStdString(local.Path())});
    dialog.show();
    CDlgFTPServerPage& page = *dialog.ServerPage();
    Type(page.Server(), "sftp://127.0.0.1");
    page.KindList()->setFocus();
    // SFTP is the last kind in the list. Choosing it enables the key file controls and changes the
    // port shown as a hint to 22.
    QTest::keyClick(page.KindList(), Qt::Key_End);
    ASSERT_EQ(page.Kind(), CFTPConnection::kSftp);
    EXPECT_EQ(page.Port()->placeholderText(), QStringLiteral("22"));
    Type(page.Port(), std::to_string(server.Port()));
    Type(page.User(), server.User());
    ASSERT_TRUE(page.KeyFileBrowse()->isEnabled());
    prompts.SetNextPath(server.KeyFile());
    QTest::mouseClick(page.KeyFileBrowse(), Qt::LeftButton);
    EXPECT_EQ(page.KeyFile()->text().toStdString(), server.KeyFile());
    // The folder neu does not exist yet and has to be created over SFTP.
    Type(page.Folder(), server.UploadFolder() + "neu");

    // Removes the entry of the key file chooser, which Shown() would otherwise return first.
    prompts.ClearLog();
    prompts.SetNextAnswer(IPrompts::Yes);
    QTest::mouseClick(dialog.UploadButton(), Qt::LeftButton);

    // The host key is asked about in the same form as a certificate.
    EXPECT_EQ(Shown(),
        (std::vector<std::string> {
            German(39039) + "\n\n" + server.HostKeyFingerprint() + "\n\n" + German(39041), German(34004)}));
    EXPECT_EQ(TempFolder::Read(server.UploadFolder() + "neu/hafen.xml"), "<rss/>");
}

// A value the server would read as the end of a command, or that is no host name, stops the
// upload before any connection, with one message, whether typed or kept in the workspace.
TEST_F(DlgFTPUploadTest, LineBreaksAndControlCharactersAreRefusedBeforeConnecting)
{
    const FtpServer server({"anna", "Geheim&1"});
    app.m_config.m_ftpPort = server.Port();
    // The file that the DELE lines in the cases below name; it would vanish if the server took
    // them as commands.
    std::ofstream(server.Root() + "precious.txt") << "kostbar";
    feeds.Write("hafen.xml", "<rss/>");
    app.m_currentFeed = -1;  // all feeds: the defaults are used and nothing is stored in a feed
    const struct {
        const char* name;
        std::function<void()> change;
        std::string message;
    } cases[] = {
        {"PasswordFromTheWorkspace", [&] { app.m_config.m_ftpPassword = "Geheim&1\r\nDELE precious.txt"; },
            German(39043)},
        {"UserFromTheWorkspace", [&] { app.m_config.m_ftpUser = "anna\nDELE precious.txt"; }, German(39042)},
        {"FolderFromTheWorkspace", [&] { app.m_config.m_ftpFolder = "/feeds\tneu"; },
            German(39045) + "\n/feeds\\x09neu/hafen.xml"},
        {"AddressWithAFolder", [&] { app.m_config.m_ftpServer = "ftp://127.0.0.1/feeds%09neu/"; },
            German(39044) + "\n127.0.0.1/feeds%09neu/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All four values go back to good ones before each change, so one bad value per case
        // decides which message comes.
        app.m_config.m_ftpServer = "ftp://127.0.0.1";
        app.m_config.m_ftpUser = "anna";
        app.m_config.m_ftpPassword = "Geheim&1";
        app.m_config.m_ftpFolder = "/";
        // Applied before the dialog is built, so the value reaches the fields as a stored one and
        // not through typing.
        c.change();
        prompts.ClearLog();
        CDlgFTPUpload dialog(app, {"hafen.xml"}, {QString::fromStdString(feeds.Path())});
        dialog.show();
        int transfers = 0;
        const TransferWatch watch([&](CFTPTransferDlg&) { ++transfers; });

        QTest::mouseClick(dialog.UploadButton(), Qt::LeftButton);

        EXPECT_EQ(Shown(), std::vector<std::string> {c.message});
        EXPECT_EQ(transfers, 0);
        dialog.reject();
    }
    EXPECT_EQ(TempFolder::Read(server.Root() + "precious.txt"), "kostbar");
    // The uploaded feed is absent too, which agrees with the count of no transfers.
    EXPECT_EQ(TempFolder::FilesBelow(server.Root()), std::vector<std::string> {"precious.txt"});
}

// What the fields make of what was typed, without a server.
TEST_F(DlgFTPUploadTest, ConnectionAndRemotePathsFromTheFields)
{
    // A feed with a server of its own shows its data, and the box its flag.
    m_feed.m_publishing.m_ftpServer = "ftp.example.org";
    m_feed.m_publishing.m_ftpUser = "bert";
    m_feed.m_publishing.m_ftpPassword = "pw";
    m_feed.m_publishing.m_ftpFolder = "/html";
    // Matches none of the radio buttons. The page keeps -1 and leaves the boxes open, while
    // Connection() below turns it into the system proxy.
    m_feed.m_publishing.m_proxyType = -1;
    m_feed.m_publishing.m_proxy = "proxy.local";
    m_feed.m_publishing.m_proxyPort = 0;
    m_feed.m_publishing.m_saveProxy = 0;
    CDlgFTPUpload dialog(app, {"hafen.xml", "pics\\a.gif"}, {"/a/", "/b/"});
    dialog.show();
    CDlgFTPServerPage& page = *dialog.ServerPage();
    CDlgFTPProxyPage& proxy = *dialog.ProxyPage();
    EXPECT_EQ(page.Server()->text(), QStringLiteral("ftp.example.org"));
    EXPECT_EQ(page.User()->text(), QStringLiteral("bert"));
    EXPECT_EQ(page.Kind(), CFTPConnection::kFtpActive) << "what older configurations read as";
    EXPECT_FALSE(dialog.SaveSettings()->isChecked());
    EXPECT_EQ(proxy.ProxyType(), -1);
    EXPECT_TRUE(proxy.Host()->isEnabled()) << "no radio selected";
    // Port 0 is shown as an empty box, and for the same reason the proxy further down is
    // "proxy.local" without a colon.
    EXPECT_TRUE(proxy.Port()->text().isEmpty());

    CFTPConnection connection = dialog.Connection();
    EXPECT_EQ(connection.m_user, "bert");
    EXPECT_EQ(connection.m_password, "pw");
    EXPECT_EQ(connection.m_proxyType, CFTPConnection::kProxySystem);
    EXPECT_EQ(connection.m_proxy, "proxy.local");
    // No port is stored in the feed, so the usual one for FTP is used.
    EXPECT_EQ(connection.Port(), 21);
    EXPECT_EQ(dialog.RemotePath(0), "/html/hafen.xml");
    // The folder and the name are joined with one slash; a backslash inside the name is kept, not
    // turned into a folder separator.
    EXPECT_EQ(dialog.RemotePath(1), "/html/pics\\a.gif");

    const struct {
        const char* typed;
        const char* server;
    } servers[] = {
        {"ftp://example.org", "example.org"},
        {"http://example.org", "example.org"},
        {"sftp://example.org", "example.org"},
        {"ftps://example.org", "example.org"},
        {"ftp://", ""},
    };
    for (const auto& c : servers) {
        Type(page.Server(), c.typed);
        EXPECT_EQ(dialog.Connection().m_server, c.server) << c.typed;
    }
    // A closing slash is not doubled, and an empty folder means the root.
    for (const auto& [folder, path] : {std::pair {"/html/", "/html/hafen.xml"}, std::pair {"", "/hafen.xml"}}) {
        Type(page.Folder(), folder);
        EXPECT_EQ(dialog.RemotePath(0), path) << folder;
    }

    // No user: neither user nor password go along.
    Type(page.User(), "");
    EXPECT_TRUE(dialog.Connection().m_user.empty());
    // The password box still holds "pw"; it is dropped because the user is empty.
    EXPECT_TRUE(dialog.Connection().m_password.empty());
    // The given proxy with its port; the radios open and close the boxes.
    QTest::mouseClick(proxy.Radio(CDlgFTPProxyPage::kGivenId), Qt::LeftButton);
    // The box takes digits only, so the x is lost and 8080 remains, which is then joined to the
    // host with a colon.
    QTest::keyClicks(proxy.Port(), QStringLiteral("8x080"));
    connection = dialog.Connection();
    EXPECT_EQ(connection.m_proxyType, CFTPConnection::kProxyGiven);
    EXPECT_EQ(connection.m_proxy, "proxy.local:8080");
    QTest::mouseClick(proxy.Radio(CDlgFTPProxyPage::kSystemId), Qt::LeftButton);
    EXPECT_FALSE(proxy.Host()->isEnabled());
    EXPECT_FALSE(proxy.Port()->isEnabled());

    // No server: said once, nothing sent, no final message.
    QTest::mouseClick(dialog.UploadButton(), Qt::LeftButton);
    // The closing message is missing because the upload ends before its first file.
    EXPECT_EQ(Shown(), std::vector<std::string> {German(16014)});

    // Closed with the box clear: the feed keeps its data, the box is clear next time.
    dialog.reject();
    EXPECT_EQ(m_feed.m_publishing.m_saveProxy, 0);
    EXPECT_EQ(m_feed.m_publishing.m_ftpServer, "ftp.example.org");
    // The user box was emptied above, so "bert" shows that closing with the box clear does not
    // write the fields back.
    EXPECT_EQ(m_feed.m_publishing.m_ftpUser, "bert");
    EXPECT_EQ(m_feed.m_publishing.m_proxyType, -1);
}

}  // namespace
