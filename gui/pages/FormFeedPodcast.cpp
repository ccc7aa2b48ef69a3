/*
 * Builds a scrolling form for a channel's podcast fields and moves values both ways between its
 * controls and the current feed. A user's edit must pass Accepting(); CPodcastFields then computes
 * a Change from the channel's extensions and namespaces, and WriteChange hands it to the feed's
 * editor. RefreshFromFeed goes the other way under a CFilling guard, so signals set off by filling
 * write nothing back. Categories and persons are addressed by row number, so a row on the page and
 * its index in the feed must stay in step.
 */
#include "gui/pages/FormFeedPodcast.h"

#include "core/app/AppContext.h"
#include "core/app/Prompts.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/PodcastCategories.h"
#include "core/feed/PodcastGuid.h"
#include "core/validate/ValidationRules.h"
#include "gui/common/CoverPicture.h"
#include "gui/common/QtText.h"
#include "gui/common/ShowText.h"
#include "gui/pages/PodcastFieldSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include <vector>

namespace {

using Field = CPodcastFields::Field;
using Choice = CPodcastFieldSet::Choice;

// Has to agree with the cells PersonOf reads, the texts RefreshFromFeed appends and the entries of
// kPersonColumnKeys.
constexpr int kPersonColumns = 5;

// The length is passed because a string_view need not end in a null character. The result is a
// copy and doesn't depend on the view's lifetime.
QString View(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string Filled(const std::string& text, std::initializer_list<std::string> values)
{
    return CValidationRules::Fill(text, std::vector<std::string>(values));
}

// Column order is name, role, group, img, href, the same as RefreshFromFeed writes. Each cell
// needs an item, because item() returns null for a cell without one; that is why new rows are
// appended with all their cells.
CPodcastFields::Person PersonOf(const QStandardItemModel& model, int row)
{
    const auto cell = [&](int column) { return model.item(row, column)->text().toStdString(); };
    return {cell(0), cell(1), cell(2), cell(3), cell(4)};
}

}  // namespace

// The field set gets Write as its callback, so changes in the controls it makes take the same
// guarded path as those the page handles itself. Signals fired while the form is being built are
// turned away, since m_bInitialised is still false.
CFormFeedPodcast::CFormFeedPodcast(IWorkspaceHost& host, QWidget* parent)
    : CFormPage(host, kLanguageSection, parent),
      m_pFields(new CPodcastFieldSet(
          Context(), [this](Field field, const std::string& value) { Write(field, value); }, this))
{
    // The fields take more height than a tab has: they scroll.
    auto* scroll = m_pScroll = new QScrollArea(this);
    // The content follows the width of the viewport, so the stretching column fills it and only
    // surplus height scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* layout = new QGridLayout(content);
    layout->setColumnStretch(1, 1);
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(scroll);

    // Rows top to bottom; the widgets are made in that order, which is their tab order.
    int row = 0;
    // Label and field share a grid row: the counter moves on only with the second call.
    const auto addRow = [&](QLabel* label, QWidget* field) {
        layout->addWidget(label, row, 0);
        layout->addWidget(field, row++, 1);
    };
    const auto addRowLayout = [&](QLabel* label, QLayout* fields) {
        layout->addWidget(label, row, 0);
        layout->addLayout(fields, row++, 1);
    };
    const auto edit = [&](Field field) {
        // The control comes first because AddLabel takes it as an argument.
        QLineEdit* line = m_pFields->AddEdit(content, field);
        addRow(m_pFields->AddLabel(content, field, line), line);
        return line;
    };
    const auto choice = [&](Field field, std::vector<Choice> choices) {
        QComboBox* combo = m_pFields->AddChoice(content, field, std::move(choices));
        addRow(m_pFields->AddLabel(content, field, combo), combo);
    };

    edit(CPodcastFields::kAuthor);
    edit(CPodcastFields::kOwnerName);
    edit(CPodcastFields::kOwnerEmail);

    // Not made with edit(), since the button shares the row. The edit is created before the
    // button, which keeps the tab order from left to right.
    m_pImage = m_pFields->AddEdit(content, CPodcastFields::kImage);
    m_pBrowseImage = new QPushButton(content);
    auto* imageRow = new QHBoxLayout;
    imageRow->addWidget(m_pImage, 1);
    imageRow->addWidget(m_pBrowseImage);
    addRowLayout(m_pFields->AddLabel(content, CPodcastFields::kImage, m_pImage), imageRow);
    m_pImageCheck = new QLabel(content);
    // Shown literally, so characters such as angle brackets in the result aren't taken for markup.
    m_pImageCheck->setTextFormat(Qt::PlainText);
    m_pImageCheck->setWordWrap(true);
    layout->addWidget(m_pImageCheck, row++, 1);

    // Up to three categories, each a category and a subcategory of it.
    auto* categories = new QGridLayout;
    for (size_t i = 0; i < CPodcastFields::kMaxCategories; ++i) {
        m_categories[i] = new QComboBox(content);
        m_subcategories[i] = new QComboBox(content);
        // Row 0 stands for no category; SetTexts gives it its text. The list's categories follow,
        // so the one at index 4 is in row 5. Item data holds the name as the feed writes it, the
        // item text its translation.
        m_categories[i]->addItem(QString(), QString());
        for (const CPodcastCategories::Category& category : CPodcastCategories::All())
            m_categories[i]->addItem(Text(CPodcastCategories::NameKey(category)), View(category.m_name));
        categories->addWidget(m_categories[i], static_cast<int>(i), 0);
        categories->addWidget(m_subcategories[i], static_cast<int>(i), 1);
        // The subcategories are refilled before the write, which reads both boxes. The refill
        // leaves "none" selected, so a subcategory of the previous category is never written
        // together with the new one.
        connect(m_categories[i], &QComboBox::activated, this, [this, i] {
            FillSubcategories(i, m_categories[i]->currentData().toString());
            OnCategoryActivated(i);
        });
        connect(m_subcategories[i], &QComboBox::activated, this, [this, i] { OnCategoryActivated(i); });
    }
    // One label stands for the whole block and is tied to the first box; SetTexts gives each box a
    // numbered accessible name of its own.
    m_pCategoriesLabel =
        m_pFields->AddLabel(content, CPodcastFields::kStepNames + CPodcastFields::kCategories, m_categories[0]);
    layout->addWidget(m_pCategoriesLabel, row, 0, Qt::AlignTop);
    layout->addLayout(categories, row++, 1);

    choice(CPodcastFields::kExplicit, {{50260, "true"}, {50261, "false"}});
    choice(CPodcastFields::kType, {{50262, "episodic"}, {50263, "serial"}});
    edit(CPodcastFields::kSubtitle);

    m_pSummary = new QPlainTextEdit(content);
    // Tab goes on to the next control instead of putting a tab character into the summary.
    m_pSummary->setTabChangesFocus(true);
    // About five lines high, for example 80 pixels at a line spacing of 16; longer text scrolls
    // inside the box.
    m_pSummary->setMaximumHeight(m_pSummary->fontMetrics().lineSpacing() * 5);
    QLabel* summaryLabel = m_pFields->AddLabel(content, CPodcastFields::kSummary, m_pSummary);
    layout->addWidget(summaryLabel, row, 0, Qt::AlignTop);
    layout->addWidget(m_pSummary, row++, 1);
    // textChanged also fires when RefreshFromFeed sets the text. Only the Accepting() check in
    // Write keeps that from going back into the feed.
    connect(m_pSummary, &QPlainTextEdit::textChanged, this,
        [this] { Write(CPodcastFields::kSummary, m_pSummary->toPlainText().toStdString()); });

    edit(CPodcastFields::kNewFeedUrl);
    for (const Field flag : {CPodcastFields::kBlock, CPodcastFields::kComplete}) {
        QCheckBox* box = m_pFields->AddFlag(content, flag);
        addRow(m_pFields->AddLabel(content, flag, box), box);
    }

    m_pGuid = m_pFields->AddEdit(content, CPodcastFields::kGuid);
    m_pMakeGuid = new QPushButton(content);
    auto* guidRow = new QHBoxLayout;
    guidRow->addWidget(m_pGuid, 1);
    guidRow->addWidget(m_pMakeGuid);
    addRowLayout(m_pFields->AddLabel(content, CPodcastFields::kGuid, m_pGuid), guidRow);

    choice(CPodcastFields::kLocked, {{50267, "yes"}, {50268, "no"}});
    edit(CPodcastFields::kLockedOwner);
    edit(CPodcastFields::kFundingUrl);
    edit(CPodcastFields::kFundingText);

    // The page owns the model as its parent; setModel doesn't pass ownership to the view.
    m_pPersonModel = new QStandardItemModel(0, kPersonColumns, this);
    m_pPersons = new QTableView(content);
    m_pPersons->setModel(m_pPersonModel);
    m_pPersons->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pPersons->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pPersons->horizontalHeader()->setStretchLastSection(true);
    m_pPersons->verticalHeader()->hide();
    m_pPersons->setMinimumHeight(m_pPersons->fontMetrics().lineSpacing() * 6);
    // Tab leaves the table instead of walking through its cells, so the buttons behind it stay
    // within reach of the keyboard.
    m_pPersons->setTabKeyNavigation(false);
    m_pAddPerson = new QPushButton(content);
    m_pRemovePerson = new QPushButton(content);
    auto* personButtons = new QVBoxLayout;
    personButtons->addWidget(m_pAddPerson);
    personButtons->addWidget(m_pRemovePerson);
    personButtons->addStretch(1);
    auto* personRow = new QHBoxLayout;
    personRow->addWidget(m_pPersons, 1);
    personRow->addLayout(personButtons);
    m_pPersonsLabel = m_pFields->AddLabel(content, CPodcastFields::kStepNames + CPodcastFields::kPersons, m_pPersons);
    layout->addWidget(m_pPersonsLabel, row, 0, Qt::AlignTop);
    layout->addLayout(personRow, row++, 1);
    // After the last row++ this is the first unused row. It takes the spare height and keeps the
    // fields together at the top.
    layout->setRowStretch(row, 1);
    // Done after the content has its layout, as QScrollArea expects.
    scroll->setWidget(content);

    connect(m_pPersonModel, &QStandardItemModel::itemChanged, this,
        [this](QStandardItem* item) { OnPersonChanged(item->row()); });
    // Appending a row doesn't emit itemChanged, so nothing is written yet. The new person reaches
    // the feed with the first cell the user edits; until then the row exists in the table alone.
    connect(m_pAddPerson, &QPushButton::clicked, this, [this] {
        QList<QStandardItem*> cells;
        for (int column = 0; column < kPersonColumns; ++column)
            cells.append(new QStandardItem);
        m_pPersonModel->appendRow(cells);
        const QModelIndex name = m_pPersonModel->index(m_pPersonModel->rowCount() - 1, 0);
        m_pPersons->setCurrentIndex(name);
        m_pPersons->setFocus();
        m_pPersons->edit(name);
    });
    // The guard comes before the table is touched, so a refused edit can't leave table and feed
    // with different rows.
    connect(m_pRemovePerson, &QPushButton::clicked, this, [this] {
        const QModelIndex current = m_pPersons->currentIndex();
        if (!current.isValid() || !Accepting())
            return;
        const CFeedDocument& feed = *CurrentFeed();
        // Taken before removeRow, which moves the view's current index to another row.
        const int row = current.row();
        m_pPersonModel->removeRow(row);
        WriteChange(CPodcastFields::kStepNames + CPodcastFields::kPersons,
            CPodcastFields::SetPerson(
                feed.m_channel.m_extensions, feed.m_channel.m_namespaces, false, static_cast<size_t>(row), {}));
    });
    connect(m_pBrowseImage, &QPushButton::clicked, this, &CFormFeedPodcast::OnBrowseImage);
    connect(m_pMakeGuid, &QPushButton::clicked, this, &CFormFeedPodcast::OnMakeGuid);

    // Texts and first values are set while the page still refuses edits. FinishInitialUpdate has
    // to come last, because it sets m_bInitialised.
    SetTexts();
    RefreshFromFeed();
    FinishInitialUpdate();
}

void CFormFeedPodcast::EnsureVisible(QWidget* control)
{
    m_pScroll->ensureWidgetVisible(control);
}

// The summary is the one control made without the field set, so it is answered here. The image and
// GUID edits do come from the set, although the page keeps pointers to them as well.
QWidget* CFormFeedPodcast::FieldWidget(Field field) const
{
    return field == CPodcastFields::kSummary ? m_pSummary : m_pFields->Widget(field);
}

// Without a current feed the controls keep what they show. Otherwise the summary and the persons
// are replaced only if they differ from the feed.
void CFormFeedPodcast::RefreshFromFeed()
{
    const CFeedDocument* feed = CurrentFeed();
    if (!feed)
        return;
    // Lives to the end of the method, so it covers everything filled below.
    const CFilling filling(*this);
    const CFeedExtensions& kept = feed->m_channel.m_extensions;
    const CFeedNamespaces& namespaces = feed->m_channel.m_namespaces;
    m_pFields->Fill(&kept, namespaces);

    const QString summary = Q(CPodcastFields::Get(kept, namespaces, CPodcastFields::kSummary));
    // Setting an equal text again would still send the cursor to the start and drop the edit's
    // undo history.
    if (m_pSummary->toPlainText() != summary)
        m_pSummary->setPlainText(summary);

    const std::vector<CPodcastFields::Category> categories = CPodcastFields::Categories(kept, namespaces);
    for (size_t i = 0; i < CPodcastFields::kMaxCategories; ++i) {
        // Boxes beyond the feed's categories get an empty one: with a single category in the feed,
        // the second and third lookups use an empty name and land on row 0.
        const CPodcastFields::Category shown = i < categories.size() ? categories[i] : CPodcastFields::Category();
        QComboBox* combo = m_categories[i];
        // A category the list lacks shows as it is written, in a row of its own.
        while (combo->count() > static_cast<int>(CPodcastCategories::All().size()) + 1)
            combo->removeItem(combo->count() - 1);
        // Any extra row from an earlier refresh is gone by now, so such rows don't pile up and the
        // lookup sees only "none" and the list.
        int at = combo->findData(Q(shown.m_name));
        if (at < 0) {
            combo->addItem(Q(shown.m_name), Q(shown.m_name));
            at = combo->count() - 1;
        }
        combo->setCurrentIndex(at);
        // Setting the index in code doesn't emit activated, so the subcategories have to be
        // refilled here.
        FillSubcategories(i, Q(shown.m_name));
        int sub = shown.m_subcategory.empty() ? 0 : m_subcategories[i]->findData(Q(shown.m_subcategory));
        // A subcategory the list lacks is added as written. It needs no removal later, since
        // FillSubcategories clears the box each time.
        if (sub < 0) {
            m_subcategories[i]->addItem(Q(shown.m_subcategory), Q(shown.m_subcategory));
            sub = m_subcategories[i]->count() - 1;
        }
        m_subcategories[i]->setCurrentIndex(sub);
    }

    const std::vector<CPodcastFields::Person> persons = CPodcastFields::Persons(kept, namespaces);
    // Rebuilding would close an open cell editor and lose the selection, so a table that already
    // equals the feed is left alone, as after the page's own edit.
    bool same = m_pPersonModel->rowCount() == static_cast<int>(persons.size());
    for (int i = 0; same && i < m_pPersonModel->rowCount(); ++i)
        same = PersonOf(*m_pPersonModel, i) == persons[static_cast<size_t>(i)];
    if (!same) {
        // Kept as plain row and column numbers, which remain readable after the rows are gone. If
        // row 2 was current and only two persons remain, no cell is selected again.
        const QModelIndex current = m_pPersons->currentIndex();
        m_pPersonModel->setRowCount(0);
        for (const CPodcastFields::Person& person : persons) {
            QList<QStandardItem*> cells;
            for (const std::string* text :
                {&person.m_name, &person.m_role, &person.m_group, &person.m_img, &person.m_href})
                cells.append(new QStandardItem(Q(*text)));
            m_pPersonModel->appendRow(cells);
        }
        if (current.isValid() && current.row() < m_pPersonModel->rowCount())
            m_pPersons->setCurrentIndex(m_pPersonModel->index(current.row(), current.column()));
    }
}

void CFormFeedPodcast::ApplyLanguage()
{
    CFormPage::ApplyLanguage();
    m_pFields->ApplyLanguage();
    SetTexts();
}

// Runs at construction and again at each language switch, so it only replaces texts and adds no
// rows. Item data stays as it is, and with it the selection and the names written to the feed.
void CFormFeedPodcast::SetTexts()
{
    m_pBrowseImage->setText(Text(kBrowseKey));
    m_pMakeGuid->setText(Text(kMakeGuidKey));
    m_pAddPerson->setText(Text(kAddPersonKey));
    m_pRemovePerson->setText(Text(kRemovePersonKey));
    for (int column = 0; column < kPersonColumns; ++column)
        m_pPersonModel->setHeaderData(column, Qt::Horizontal, Text(kPersonColumnKeys[column]));
    for (size_t i = 0; i < CPodcastFields::kMaxCategories; ++i) {
        // Counted from 1 for the user: index 0 is announced as number 1.
        const std::string number = std::to_string(i + 1);
        m_categories[i]->setAccessibleName(Q(Filled(Context().LangText(kCategoryNameKey), {number})));
        m_subcategories[i]->setAccessibleName(Q(Filled(Context().LangText(kSubcategoryNameKey), {number})));
        m_categories[i]->setItemText(0, Text(kNoneKey));
        m_subcategories[i]->setItemText(0, Text(kNoneKey));
        // The subcategories follow with the next refill.
        int row = 1;
        // Starts behind "none" and relies on All() giving the order in which the constructor added
        // the rows. A row for an unlisted category lies after these and keeps its text.
        for (const CPodcastCategories::Category& category : CPodcastCategories::All())
            m_categories[i]->setItemText(row++, Text(CPodcastCategories::NameKey(category)));
    }
    m_pBrowseImage->setAccessibleDescription(m_pFields->Text(CPodcastFields::kStepNames + CPodcastFields::kImage));
}

// Rebuilds the box for one category and leaves it on "none", as the first item added to an empty
// combo box becomes current. An empty or unlisted category finds no entry and gets that row alone.
void CFormFeedPodcast::FillSubcategories(size_t row, const QString& category)
{
    QComboBox* combo = m_subcategories[row];
    combo->clear();
    combo->addItem(Text(kNoneKey), QString());
    if (const CPodcastCategories::Category* found = CPodcastCategories::Find(category.toStdString())) {
        for (size_t i = 0; i < found->m_subcategories.size(); ++i)
            combo->addItem(Text(CPodcastCategories::SubcategoryKey(*found, i)), View(found->m_subcategories[i]));
    }
    // With nothing but "none" there is no choice to make.
    combo->setEnabled(combo->count() > 1);
}

// Accepting() also establishes that there is a current feed, which the dereference below needs.
void CFormFeedPodcast::Write(Field field, const std::string& value)
{
    if (!Accepting())
        return;
    const CFeedDocument& feed = *CurrentFeed();
    WriteChange(CPodcastFields::kStepNames + field,
        CPodcastFields::Set(feed.m_channel.m_extensions, feed.m_channel.m_namespaces, field, value));
}

// Has no guard of its own: Editor() dereferences the current feed, so callers check Accepting()
// first.
void CFormFeedPodcast::WriteChange(int stepName, CPodcastFields::Change change)
{
    CFeedEditor editor = Editor();
    CPodcastFields::Write(editor, 0, 0, stepName, std::move(change));
}

// Reads item data, not the translated text, so the feed gets the same names in any interface
// language. Both boxes are written together, whichever of them was used.
void CFormFeedPodcast::OnCategoryActivated(size_t row)
{
    if (!Accepting())
        return;
    const CFeedDocument& feed = *CurrentFeed();
    const CPodcastFields::Category category {m_categories[row]->currentData().toString().toStdString(),
        m_subcategories[row]->currentData().toString().toStdString()};
    WriteChange(CPodcastFields::kStepNames + CPodcastFields::kCategories,
        CPodcastFields::SetCategory(feed.m_channel.m_extensions, feed.m_channel.m_namespaces, row, category));
}

// Passes the whole row, not just the changed cell. Typing a name into a fresh row 2 gives index 2
// that name and four empty texts.
void CFormFeedPodcast::OnPersonChanged(int row)
{
    if (!Accepting())
        return;
    const CFeedDocument& feed = *CurrentFeed();
    WriteChange(CPodcastFields::kStepNames + CPodcastFields::kPersons,
        CPodcastFields::SetPerson(feed.m_channel.m_extensions, feed.m_channel.m_namespaces, false,
            static_cast<size_t>(row), PersonOf(*m_pPersonModel, row)));
}

QString CFormFeedPodcast::CheckCover(const QString& path) const
{
    return CCoverPicture::Check(Context(), path);
}

void CFormFeedPodcast::OnBrowseImage()
{
    if (!Accepting())
        return;
    const std::string chosen =
        Context().m_pPrompts->ChooseOpenFile(CCoverPicture::Filters(Context()), CurrentFeed()->m_location.m_folder);
    // Empty when no file was chosen; the field and the last check result then stay.
    if (chosen.empty())
        return;
    const QString path = Q(chosen);
    // The check only informs: the address is written whatever it says.
    m_pImageCheck->setText(CheckCover(path));
    const QString href = QUrl::fromLocalFile(path).toString();
    m_pImage->setText(href);
    // setText doesn't emit textEdited, so the new value is written explicitly.
    Write(CPodcastFields::kImage, href.toStdString());
}

// Derives the GUID from the feed's own address, its self link. If none can be made from it, a
// warning appears and the present GUID is kept.
void CFormFeedPodcast::OnMakeGuid()
{
    if (!Accepting())
        return;
    const CFeedDocument& feed = *CurrentFeed();
    const std::string address = CPodcastFields::SelfLink(feed.m_channel.m_extensions, feed.m_channel.m_namespaces);
    const std::string guid = CPodcastGuid::FromAddress(address);
    if (guid.empty()) {
        Context().m_pPrompts->Message(Context().LangText(kNoSelfLinkKey), IPrompts::Warning);
        return;
    }
    m_pGuid->setText(Q(guid));
    Write(CPodcastFields::kGuid, guid);
}
