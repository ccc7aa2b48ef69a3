/*
 * Checks the FTP page of the options against the upload and proxy settings in `app.m_config`. The
 * settings are filled in before Open, because the page takes its contents from them, and are read
 * again after typing or clicking, with no OK in between. Showing the page must leave the settings
 * as they were, even where a box displays something other than the stored value. The tests also
 * cover how one choice affects other controls, such as the proxy mode or the kind of connection.
 */
#include "OptionsFixture.h"

#include "core/publish/FTPConnection.h"
#include "gui/workspace/FormFTP.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

class FormFTPTest : public OptionsFixture {
protected:
    QLineEdit* Edit(int id) const { return Control<QLineEdit>(id); }

    void TypeInto(int id, const QString& text)
    {
        // Selecting the old text first makes the typed text replace it. The page that holds the
        // box must already be open.
        QLineEdit* edit = Edit(id);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
};

TEST_F(FormFTPTest, ShowsTheAccountWithoutChangingIt)
{
    app.m_config.m_ftpServer = "ftp.example.org";
    app.m_config.m_ftpUser = "tess";
    app.m_config.m_ftpPassword = "geheim";
    app.m_config.m_ftpFolder.clear();
    app.m_config.m_proxyPort = 0;
    Open(CViewSettingsRight::kFtp);
    EXPECT_EQ(Edit(CFormFTP::kServerId)->text(), QStringLiteral("ftp.example.org"));
    EXPECT_EQ(Edit(CFormFTP::kUserId)->text(), QStringLiteral("tess"));
    EXPECT_EQ(Edit(CFormFTP::kPasswordId)->echoMode(), QLineEdit::Password);
    // An empty folder shows as "/", and stays empty unless the box is edited.
    EXPECT_EQ(Edit(CFormFTP::kFolderId)->text(), QStringLiteral("/"));
    EXPECT_EQ(app.m_config.m_ftpFolder, "");
    // A port of 0 shows an empty box.
    EXPECT_EQ(Edit(CFormFTP::kPortId)->text(), QString());

    TypeInto(CFormFTP::kFolderId, QStringLiteral("/feeds"));
    TypeInto(CFormFTP::kPasswordId, QStringLiteral("neu"));
    EXPECT_EQ(app.m_config.m_ftpFolder, "/feeds");
    EXPECT_EQ(app.m_config.m_ftpPassword, "neu");
}

TEST_F(FormFTPTest, ProxyModeEnablesTheProxyFields)
{
    app.m_config.m_proxyType = 0;
    app.m_config.m_proxyPort = 8080;
    Open(CViewSettingsRight::kFtp);
    EXPECT_EQ(Edit(CFormFTP::kPortId)->text(), QStringLiteral("8080"));
    // The captions belong to the group as well: they are greyed together with their boxes.
    QWidget* fields[] = {Edit(CFormFTP::kProxyId), Edit(CFormFTP::kPortId), Control<QLabel>(CFormFTP::kProxyLabelId),
        Control<QLabel>(CFormFTP::kPortLabelId)};
    const struct {
        int mode;
        // Mode 2 comes first, to see the fields switched on from the initial 0, and again last,
        // because typing into the proxy boxes below needs them enabled.
        bool enabled;
    } modes[] = {{2, true}, {1, false}, {0, false}, {2, true}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        // The mode serves both as the index of its radio button and as the value stored in
        // m_proxyType.
        Click(CFormFTP::kProxyModeIds[m.mode]);
        EXPECT_EQ(app.m_config.m_proxyType, m.mode);
        EXPECT_TRUE(Control<QRadioButton>(CFormFTP::kProxyModeIds[m.mode])->isChecked());
        for (QWidget* field : fields)
            EXPECT_EQ(field->isEnabled(), m.enabled);
    }
    TypeInto(CFormFTP::kProxyId, QStringLiteral("proxy.example.org"));
    TypeInto(CFormFTP::kPortId, QStringLiteral("3128"));
    EXPECT_EQ(app.m_config.m_proxy, "proxy.example.org");
    EXPECT_EQ(app.m_config.m_proxyPort, 3128);
    // Reading stops at the first character that is no digit, so "80x" gives 80. Empty text gives
    // 0, the counterpart of a port of 0 being shown as an empty box.
    EXPECT_EQ(CFormFTP::ReadPort(QStringLiteral("80x")), 80);
    EXPECT_EQ(CFormFTP::ReadPort(QString()), 0);
}

// The kind of connection, its port and the SFTP key file are program-wide defaults of the upload;
// changing server, kind or port forgets a fingerprint trusted for the old one.
TEST_F(FormFTPTest, ConnectionKindPortAndKeyFile)
{
    app.m_config.m_ftpServer = "ftp.example.org";
    app.m_config.m_ftpConnection = CFTPConnection::kFtps;
    // A port of 0 stands for the usual one of the chosen kind. The box stays empty and only its
    // placeholder names the number: 21 here, 22 once the kind is SFTP.
    app.m_config.m_ftpPort = 0;
    app.m_config.m_ftpFingerprint = "AB:CD";
    Open(CViewSettingsRight::kFtp);
    QComboBox* kind = Control<QComboBox>(CFormFTP::kKindId);
    ASSERT_NE(kind, nullptr);
    // The entry's data holds the connection constant, so the check does not depend on the order of
    // the list.
    EXPECT_EQ(kind->currentData().toInt(), CFTPConnection::kFtps);
    EXPECT_EQ(Edit(CFormFTP::kServerPortId)->text(), QString());
    EXPECT_EQ(Edit(CFormFTP::kServerPortId)->placeholderText(), QStringLiteral("21"));
    EXPECT_FALSE(Edit(CFormFTP::kKeyFileId)->isEnabled()) << "the key file is for SFTP";
    EXPECT_EQ(app.m_config.m_ftpFingerprint, "AB:CD") << "showing changes nothing";

    kind->setFocus();
    // One step down leads from FTPS to SFTP. That single change stores the kind, empties the
    // fingerprint, enables the key file box and swaps the placeholder.
    QTest::keyClick(kind, Qt::Key_Down);
    EXPECT_EQ(app.m_config.m_ftpConnection, CFTPConnection::kSftp);
    EXPECT_EQ(app.m_config.m_ftpFingerprint, "");
    EXPECT_TRUE(Edit(CFormFTP::kKeyFileId)->isEnabled());
    EXPECT_EQ(Edit(CFormFTP::kServerPortId)->placeholderText(), QStringLiteral("22"));

    prompts.SetNextPath("/home/tess/.ssh/id_ed25519");
    Click(CFormFTP::kKeyFileBrowseId);
    EXPECT_EQ(app.m_config.m_ftpKeyFile, "/home/tess/.ssh/id_ed25519");
    // The change of kind has already emptied the fingerprint. It is filled again before the port
    // is typed, and once more before the server, so that each edit has something to clear.
    app.m_config.m_ftpFingerprint = "SHA256:xyz";
    TypeInto(CFormFTP::kServerPortId, QStringLiteral("2222"));
    EXPECT_EQ(app.m_config.m_ftpPort, 2222);
    EXPECT_EQ(app.m_config.m_ftpFingerprint, "");
    app.m_config.m_ftpFingerprint = "SHA256:xyz";
    TypeInto(CFormFTP::kServerId, QStringLiteral("sftp.example.org"));
    EXPECT_EQ(app.m_config.m_ftpServer, "sftp.example.org");
    EXPECT_EQ(app.m_config.m_ftpFingerprint, "");
}
