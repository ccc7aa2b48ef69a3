/*
 * Edits the feed's encoding and the type, address, title, media and character set of its style
 * sheet. A refresh carries values from the channel into the controls; the user's input goes the
 * other way, through Write, which sets one field by the editor. The signals connected here are
 * those Qt sends for user actions, so filling a control by program does not write back. Picking a
 * file is the exception: it sets the text itself and then calls Write.
 */
#include "gui/pages/FormFeedInfo2.h"

#include "core/app/AppContext.h"
#include "core/app/LanguageTexts.h"
#include "core/app/MasterConfig.h"
#include "core/app/Prompts.h"
#include "core/app/StyleSheetFile.h"
#include "core/app/TextKeys.h"
#include "core/feed/FeedChange.h"
#include "core/feed/FeedDocument.h"
#include "gui/common/LayoutSettings.h"
#include "gui/common/QtText.h"
#include "gui/common/ShowText.h"
#include "gui/common/TranslateWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

// Entries here must be lower case: ShowChoice lowers the stored text and then compares
// case-sensitively, so an entry with a capital would not be found.
constexpr const char* kTypes[] = {"text/xsl", "text/css", "text/xml", "text/dsssl"};
constexpr const char* kMedia[] = {"screen", "tty", "tv", "projection", "handheld", "print", "braille", "aural"};

// The bytes pass through unsigned char because std::tolower is undefined for negative values,
// which bytes of non-ASCII text can be where char is signed.
std::string Lower(std::string text)
{
    std::transform(
        text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The row of the encoding list for an encoding: the first identifier of the character-set table
// equal to it in lower case, counted from 1; 0 (none) when none is.
int EncodingRow(const std::vector<std::string>& ids, const std::string& encoding)
{
    // With the identifiers "utf-8" and "iso-8859-1", the encoding "ISO-8859-1" matches at i = 1
    // and gives row 2.
    const std::string wanted = Lower(encoding);
    for (size_t i = 0; i < ids.size(); ++i) {
        if (Lower(ids[i]) == wanted)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

// An editable list shows the entry that the stored text is in lower case, else the stored text
// as it stands.
void ShowChoice(QComboBox* box, const std::string& stored)
{
    // What the box shows already stays, with the user's cursor.
    if (box->currentText() == Q(stored) && (box->currentIndex() >= 0 || !stored.empty()))
        return;
    // A stored "Text/CSS" is looked up as "text/css" and selects that entry, while the document
    // keeps its own spelling. Text that is no entry gives -1, which clears the box; that is why
    // the stored text is put in afterwards and not before.
    const int index = box->findText(Q(Lower(stored)), Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(index);
    if (index < 0)
        box->setEditText(Q(stored));
}

}  // namespace

CFormFeedInfo2::CFormFeedInfo2(IWorkspaceHost& host, QWidget* parent) : CFormPage(host, kSectionStyleSheet, parent)
{
    auto* grid = new QGridLayout(this);
    grid->setColumnStretch(1, 1);

    m_pEncoding = new QComboBox(this);
    SetControlId(m_pEncoding, kEncodingId);
    // One row more than there are names, for the choice of no encoding: three keys make four rows.
    // They start empty and get their texts from ShowEncodingNames.
    for (size_t row = 0; row <= Config().m_charsetKeys.size(); ++row)
        m_pEncoding->addItem(QString());
    ShowEncodingNames();
    grid->addWidget(MakeLabel(1080, m_pEncoding), 0, 0);
    grid->addWidget(m_pEncoding, 0, 1, 1, 2);
    // The signal activated comes from the user's choice alone, so setting the row in
    // RefreshFromFeed does not reach OnEncodingChosen.
    connect(m_pEncoding, &QComboBox::activated, this, &CFormFeedInfo2::OnEncodingChosen);

    m_pType = AddChoice(*grid, 1, kTypeId, 1052, 44001, kTypes, FeedField::kStyleType);
    // The field spans one column here, which leaves the third free for the browse button in the
    // same row.
    m_pHref = AddEdit(*grid, 2, kHrefId, 1053, 44002, FeedField::kStyleHref, 1);
    m_pBrowse = new QPushButton(Q(std::string(CLanguageTexts::WindowGerman(kSectionStyleSheet, kBrowseId))), this);
    SetControlId(m_pBrowse, kBrowseId);
    grid->addWidget(m_pBrowse, 2, 2);
    connect(m_pBrowse, &QPushButton::clicked, this, &CFormFeedInfo2::OnBrowse);
    m_pTitle = AddEdit(*grid, 3, kTitleId, 1054, 44003, FeedField::kStyleTitle);
    m_pMedia = AddChoice(*grid, 4, kMediaId, 1055, 44004, kMedia, FeedField::kStyleMedia);
    m_pCharset = AddEdit(*grid, 5, kCharsetId, 1056, 44005, FeedField::kStyleCharset);
    grid->setRowStretch(6, 1);

    FinishInitialUpdate();
}

// Each keystroke is written at once, since textEdited fires for every change the user makes. It
// does not fire for setText, so code that sets the text and wants it stored must call Write
// itself.
QLineEdit* CFormFeedInfo2::AddEdit(
    QGridLayout& grid, int row, int id, int labelId, int helpKey, Field field, int columns)
{
    auto* edit = new QLineEdit(this);
    SetControlId(edit, id);
    QLabel* label = MakeLabel(labelId, edit);
    AddHelpTip(label, helpKey);
    grid.addWidget(label, row, 0);
    grid.addWidget(edit, row, 1, 1, columns);
    connect(
        edit, &QLineEdit::textEdited, this, [this, field](const QString& text) { Write(field, text.toStdString()); });
    return edit;
}

// Input arrives in two ways, and both write to the same field: picking an entry sends activated,
// typing sends textEdited from the box's line edit. That line edit exists only in an editable box,
// so setEditable has to come before the connection to it.
QComboBox* CFormFeedInfo2::AddChoice(
    QGridLayout& grid, int row, int id, int labelId, int helpKey, std::span<const char* const> entries, Field field)
{
    auto* box = new QComboBox(this);
    SetControlId(box, id);
    box->setEditable(true);
    // The list stays as it is, and what the user types is written as typed: no entry is added
    // on Enter and no completion is put in.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    for (const char* entry : entries)
        box->addItem(QString::fromLatin1(entry));
    QLabel* label = MakeLabel(labelId, box);
    AddHelpTip(label, helpKey);
    grid.addWidget(label, row, 0);
    grid.addWidget(box, row, 1, 1, 2);
    connect(box, &QComboBox::activated, this,
        [this, box, field](int index) { Write(field, box->itemText(index).toStdString()); });
    connect(box->lineEdit(), &QLineEdit::textEdited, this,
        [this, field](const QString& text) { Write(field, text.toStdString()); });
    return box;
}

// Changes the texts of existing rows instead of refilling the list, so the chosen row survives a
// language switch.
void CFormFeedInfo2::ShowEncodingNames()
{
    // The first row says no encoding.
    m_pEncoding->setItemText(0, Text(kNoEncodingKey));
    const std::vector<int>& keys = Config().m_charsetKeys;
    for (size_t i = 0; i < keys.size(); ++i)
        m_pEncoding->setItemText(static_cast<int>(i) + 1, Text(keys[i]));
}

void CFormFeedInfo2::ApplyLanguage()
{
    CFormPage::ApplyLanguage();
    ShowEncodingNames();
}

void CFormFeedInfo2::RefreshFromFeed()
{
    const CFeedDocument* feed = CurrentFeed();
    if (!feed)
        return;
    const CFilling filling(*this);
    // Row i + 1 stands for entry i of both m_charsetIds and m_charsetKeys, so the two must keep
    // the same order. An encoding the table lacks shows the first row, and the document keeps its
    // value until the user chooses a row.
    m_pEncoding->setCurrentIndex(EncodingRow(Config().m_charsetIds, feed->m_channel.m_encoding));
    ShowChoice(m_pType, feed->m_channel.m_styleType);
    ShowText(m_pHref, Q(feed->m_channel.m_styleHref));
    ShowText(m_pTitle, Q(feed->m_channel.m_styleTitle));
    ShowChoice(m_pMedia, feed->m_channel.m_styleMedia);
    ShowText(m_pCharset, Q(feed->m_channel.m_styleCharset));
}

// The one way from this page's controls into the document; while the page is not accepting input,
// the value is dropped.
void CFormFeedInfo2::Write(Field field, const std::string& value)
{
    if (Accepting())
        Editor().SetField(field, value);
}

// Undoes the shift by one of EncodingRow: row 0 writes an empty encoding, row 2 writes ids[1]. A
// row equal to the number of identifiers is therefore still valid and names the last.
void CFormFeedInfo2::OnEncodingChosen(int row)
{
    const std::vector<std::string>& ids = Config().m_charsetIds;
    if (row < 0 || static_cast<size_t>(row) > ids.size())
        return;
    Write(FeedField::kEncoding, row == 0 ? std::string() : ids[row - 1]);
}

void CFormFeedInfo2::OnBrowse()
{
    if (!Accepting())
        return;
    const CAppContext& context = Context();
    const std::vector<IPrompts::FileFilter> filters = {
        {context.LangText(TextKey::kStyleSheetFiles), "*.css;*.xsl;*.xslt"},
        // "*.*" would hide the names without a dot.
        {context.LangText(TextKey::kAllFiles), "*"},
    };
    const std::string chosen = context.m_pPrompts->ChooseOpenFile(filters,
        CLayoutSettings::StartFolder(CLayoutSettings::kStyleSheetFolder, CMasterConfig::NewFeedFolder(context)));
    CLayoutSettings::RememberFolderOf(CLayoutSettings::kStyleSheetFolder, chosen);
    const std::string name = CStyleSheetFile::FileName(chosen);
    // Fetched only after the dialog has closed, so no pointer to the document is held while it is
    // open.
    const CFeedDocument* feed = CurrentFeed();
    if (name.empty() || !feed)
        return;
    // The outcome is not told: a file of that name beside the feed is most likely this very
    // style sheet picked before, and the href names it either way.
    CStyleSheetFile::CopyInto(chosen, feed->m_location.m_folder);
    // The name goes in without its folder, as the copy is meant to lie beside the feed. Since
    // setText sends no textEdited, the field is written explicitly in the next step.
    m_pHref->setText(Q(name));
    Write(FeedField::kStyleHref, name);
}
