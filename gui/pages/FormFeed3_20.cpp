/*
 * Shows the channel image's data in a form and writes the user's changes back to the feed.
 * RefreshFromFeed() fills the controls from the current feed; in the other direction the handlers
 * bound in the constructor pass each change to the feed editor as it is typed. Accepting() stands
 * before every write, and CFilling marks the time in which the page fills itself, so that filling
 * is not taken for typing. The description can also go through the HTML editor, whose result is
 * shown first and then written the same way as typed text.
 */
#include "gui/pages/FormFeed3_20.h"

#include "core/feed/FeedDocument.h"
#include "core/feed/TextNumber.h"
#include "gui/common/DescriptionEdit.h"
#include "gui/common/DigitEdit.h"
#include "gui/common/QtText.h"
#include "gui/common/Resources.h"
#include "gui/common/ShowText.h"
#include "gui/common/TranslateWindow.h"
#include "gui/common/WorkspaceHost.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// A size of 0 is no size: the field stays empty.
QString SizeText(int value)
{
    return value > 0 ? QString::number(value) : QString();
}

// What a size edit stores: its text read as atoi reads it, a negative value as 0.
// "31" 31, "" 0, "-5" 0, "12px" 12.
int SizeValue(const QString& text)
{
    return std::max(0, CTextNumber::ParseInt(text.toStdString()));
}

}  // namespace

// The controls are made in the order in which they stand on the page, since Qt's default tab order
// follows creation. All have the page as parent, which deletes them.
CFormFeed3_20::CFormFeed3_20(IWorkspaceHost& host, QWidget* parent)
    : CFormPage(host, kLanguageSection, parent), m_pUrl(new QLineEdit(this)), m_pTitle(new QLineEdit(this)),
      m_pLink(new QLineEdit(this)), m_pHeight(new CDigitEdit(this)), m_pWidth(new CDigitEdit(this)),
      m_pDescription(new CDescriptionEdit(this)),
      m_pHtmlEditor(
          new QPushButton(Q(std::string(CLanguageTexts::WindowGerman(kLanguageSection, kHtmlEditorId))), this))
{
    InitResources();
    SetControlId(m_pUrl, kUrlId);
    SetControlId(m_pTitle, kTitleId);
    SetControlId(m_pLink, kLinkId);
    SetControlId(m_pHeight, kHeightId);
    SetControlId(m_pWidth, kWidthId);
    SetControlId(m_pDescription, kDescriptionId);
    SetControlId(m_pHtmlEditor, kHtmlEditorId);
    // The desktop theme's icon is preferred; the built-in one is used where the theme has none.
    m_pHtmlEditor->setIcon(
        QIcon::fromTheme(QStringLiteral("text-html"), QIcon(QStringLiteral(":/icons/text-html.svg"))));
    m_pHtmlEditor->setCursor(Qt::PointingHandCursor);

    struct Row {
        int labelId;
        QWidget* field;
        int helpKey;
    };
    // The order here is the order of the grid rows. A new line needs a label id, its field and a
    // help key, and moves the description down by itself.
    const Row rows[] = {
        {1027, m_pUrl, 27001},
        {1028, m_pTitle, 27002},
        {1029, m_pLink, 27003},
        {1030, m_pHeight, 28003},
        {1032, m_pWidth, 28002},
    };
    auto* layout = new QGridLayout(this);
    int row = 0;
    // The row number goes up only after the field is placed, so label and field share a row. Five
    // entries take rows 0 to 4 and leave row at 5 for the description.
    for (const Row& line : rows) {
        QLabel* label = MakeLabel(line.labelId, line.field);
        AddHelpTip(label, line.helpKey);
        layout->addWidget(label, row, 0);
        layout->addWidget(line.field, row++, 1);
    }
    // The button stays under its label while the description takes the room that is left.
    QLabel* description = MakeLabel(1062, m_pDescription);
    AddHelpTip(description, 28001);
    AddHelpTip(m_pHtmlEditor, 25004);
    auto* descriptionColumn = new QVBoxLayout;
    descriptionColumn->addWidget(description);
    descriptionColumn->addWidget(m_pHtmlEditor);
    descriptionColumn->addStretch(1);
    layout->addLayout(descriptionColumn, row, 0);
    layout->addWidget(m_pDescription, row, 1);
    layout->setColumnStretch(1, 1);
    // Only the description's row stretches; the single-line rows keep their height when the window
    // grows.
    layout->setRowStretch(row, 1);

    // These bindings use textEdited, which setText() doesn't emit, so filling the edits writes
    // nothing back.
    BindText(m_pUrl, FeedField::kImageUrl);
    BindText(m_pTitle, FeedField::kImageTitle);
    BindText(m_pLink, FeedField::kImageLink);
    BindSize(m_pHeight, FeedField::kImageHeight);
    BindSize(m_pWidth, FeedField::kImageWidth);
    // A plain-text edit has no signal for the user's changes alone; the guard keeps the page's
    // own filling out.
    connect(m_pDescription, &QPlainTextEdit::textChanged, this, &CFormFeed3_20::WriteDescription);
    connect(m_pHtmlEditor, &QPushButton::clicked, this, &CFormFeed3_20::EditHtml);

    FinishInitialUpdate();
}

void CFormFeed3_20::RefreshFromFeed()
{
    const CFeedDocument* feed = CurrentFeed();
    if (!feed)
        return;
    const CFilling filling(*this);
    ShowText(m_pUrl, Q(feed->m_channel.m_imageUrl));
    ShowText(m_pLink, Q(feed->m_channel.m_imageLink));
    ShowText(m_pTitle, Q(feed->m_channel.m_imageTitle));
    m_pDescription->SetText(feed->m_channel.m_imageDescription);
    // An edit that means the size already ("0" for none) keeps what the user typed.
    for (auto [edit, size] :
        {std::pair {m_pHeight, feed->m_channel.m_imageHeight}, {m_pWidth, feed->m_channel.m_imageWidth}}) {
        // Compares by value, not by text: "031" stays for a size of 31, while "4" becomes "40"
        // once the feed says 40. Rewriting equal values would also move the cursor while the user
        // types.
        if (SizeValue(edit->text()) != size)
            edit->setText(SizeText(size));
    }
}

void CFormFeed3_20::EditHtml()
{
    if (!Accepting())
        return;
    // Starts from the stored description. No value means the editor was left without a result; an
    // empty string is a result and clears the description.
    const std::optional<std::string> html = Host().EditHtml(CurrentFeed()->m_channel.m_imageDescription, this);
    if (!html)
        return;
    {
        // Without the blocker SetText() would already run WriteDescription() through textChanged,
        // and the call below would write a second time.
        const QSignalBlocker blocker(m_pDescription);
        m_pDescription->SetText(*html);
    }
    WriteDescription();
}

void CFormFeed3_20::BindText(QLineEdit* edit, FeedField field)
{
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        if (Accepting())
            Editor().SetField(field, text.toStdString());
    });
}

void CFormFeed3_20::BindSize(QLineEdit* edit, FeedField field)
{
    // Stores after each key: typing 120 writes 1, 12 and 120, and emptying the edit writes 0.
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        if (Accepting())
            Editor().SetField(field, SizeValue(text));
    });
}

void CFormFeed3_20::WriteDescription()
{
    if (Accepting())
        Editor().SetField(FeedField::kImageDescription, m_pDescription->Text());
}
