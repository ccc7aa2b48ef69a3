#include "OptionsFixture.h"

#include "workspace/FormFTP.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

class FormFTPTest : public OptionsFixture {
protected:
    QLineEdit* Edit(int id) const { return Control<QLineEdit>(id); }

    void TypeInto(int id, const QString& text)
    {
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
    QWidget* fields[] = {Edit(CFormFTP::kProxyId), Edit(CFormFTP::kPortId), Control<QLabel>(CFormFTP::kProxyLabelId),
        Control<QLabel>(CFormFTP::kPortLabelId)};
    const struct {
        int mode;
        bool enabled;
    } modes[] = {{2, true}, {1, false}, {0, false}, {2, true}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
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
    EXPECT_EQ(CFormFTP::ReadPort(QStringLiteral("80x")), 80);
    EXPECT_EQ(CFormFTP::ReadPort(QString()), 0);
}
