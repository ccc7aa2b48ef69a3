/*
 * Collects a podcast's channel details and writes them into the feed. The constructor lays out the
 * boxes, a change of category rebuilds the subcategory list, and Browse fills in a picture from
 * the disk. Nothing reaches the feed until Store is called, which reads all the boxes and writes
 * one element after the other.
 */
#include "gui/workspace/WizardPagePodcast.h"

#include "core/app/AppContext.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/PodcastCategories.h"
#include "core/feed/PodcastFields.h"
#include "gui/common/CoverPicture.h"
#include "gui/common/PlainText.h"
#include "gui/common/QtText.h"
#include "gui/workspace/XPropertySheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

#include <string_view>

namespace {

QString View(std::string_view text)
{
    // The length is passed on because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

CWizardPagePodcast::CWizardPagePodcast(CXPropertySheet& sheet)
    : CWizardPageBase(sheet, kLanguageSection, kSubtitleKey), m_pAuthor(new QLineEdit(this)),
      m_pCategory(new QComboBox(this)), m_pSubcategory(new QComboBox(this)), m_pImage(new QLineEdit(this)),
      m_pBrowse(new QPushButton(Q(Context().LangText(kBrowseKey)), this)), m_pImageCheck(PlainLabel(new QLabel(this))),
      m_pExplicit(new QCheckBox(Q(Context().LangText(kExplicitKey)), this))
{
    AddLanguageText(kIntroductionKey);

    // The widgets are made top to bottom, which is their tab order.
    auto* form = new QGridLayout;
    // The column of the fields takes the spare width; the labels keep theirs.
    form->setColumnStretch(1, 1);
    int row = 0;
    // Label and field share a row; the counter moves on only once the field is placed.
    const auto addRow = [&](int key, QWidget* field) {
        form->addWidget(FieldLabel(key, field), row, 0);
        form->addWidget(field, row++, 1);
    };
    addRow(CPodcastFields::kStepNames + CPodcastFields::kAuthor, m_pAuthor);

    // Each entry shows a translated name and carries the untranslated one as data, which is what
    // Store writes. Empty data stands for no choice.
    m_pCategory->addItem(Q(Context().LangText(kNoneKey)), QString());
    for (const CPodcastCategories::Category& category : CPodcastCategories::All())
        m_pCategory->addItem(Q(Context().LangText(CPodcastCategories::NameKey(category))), View(category.m_name));
    addRow(kCategoryKey, m_pCategory);
    addRow(kSubcategoryKey, m_pSubcategory);
    // Called once by hand, since the signal is connected only afterwards; later changes of
    // category arrive through it.
    FillSubcategories();
    connect(m_pCategory, &QComboBox::currentIndexChanged, this, &CWizardPagePodcast::FillSubcategories);

    auto* imageRow = new QHBoxLayout;
    imageRow->addWidget(m_pImage, 1);
    imageRow->addWidget(m_pBrowse);
    form->addWidget(FieldLabel(CPodcastFields::kStepNames + CPodcastFields::kImage, m_pImage), row, 0);
    form->addLayout(imageRow, row++, 1);
    m_pImageCheck->setWordWrap(true);
    form->addWidget(m_pImageCheck, row++, 1);
    // The button's own text does not say which field it serves, so the description names the
    // picture.
    m_pBrowse->setAccessibleDescription(Q(Context().LangText(CPodcastFields::kStepNames + CPodcastFields::kImage)));
    connect(m_pBrowse, &QPushButton::clicked, this, &CWizardPagePodcast::OnBrowse);

    // Spans both columns, as the check box brings its own text.
    form->addWidget(m_pExplicit, row++, 0, 1, 2);
    Layout()->addLayout(form);
    FinishPage();
}

QLabel* CWizardPagePodcast::FieldLabel(int key, QWidget* field)
{
    const QString text = Q(Context().LangText(key));
    auto* label = PlainLabel(new QLabel(text + QStringLiteral(" :"), this));
    // With a buddy, a marked letter in the label moves the focus to the field.
    label->setBuddy(field);
    field->setAccessibleName(text);
    return label;
}

void CWizardPagePodcast::FillSubcategories()
{
    m_pSubcategory->clear();
    m_pSubcategory->addItem(Q(Context().LangText(kNoneKey)), QString());
    // If Find knows no such category, only the entry for no choice remains.
    if (const CPodcastCategories::Category* found =
            CPodcastCategories::Find(m_pCategory->currentData().toString().toStdString())) {
        // The same index picks the translated text and the stored name, which keeps the two
        // paired.
        for (size_t i = 0; i < found->m_subcategories.size(); ++i)
            m_pSubcategory->addItem(
                Q(Context().LangText(CPodcastCategories::SubcategoryKey(*found, i))), View(found->m_subcategories[i]));
    }
    // The entry for no choice counts as one: three subcategories give 4 and enable the box, none
    // gives 1 and disables it.
    m_pSubcategory->setEnabled(m_pSubcategory->count() > 1);
}

void CWizardPagePodcast::OnBrowse()
{
    if (!Context().m_pPrompts)
        return;
    const std::string chosen =
        Context().m_pPrompts->ChooseOpenFile(CCoverPicture::Filters(Context()), Feed().m_location.m_folder);
    // An empty answer leaves the address and the check's text as they were.
    if (chosen.empty())
        return;
    const QString path = Q(chosen);
    // The result is only displayed; the picture is entered whatever it says.
    m_pImageCheck->setText(CCoverPicture::Check(Context(), path));
    m_pImage->setText(QUrl::fromLocalFile(path).toString());
}

void CWizardPagePodcast::Store()
{
    CFeedDocument& feed = Feed();
    CFeedEditor editor = Sheet().Editor();
    // Each change is made on the channel as the one before left it: the namespace is declared once.
    const auto write = [&](int rowsOrField, const auto& change) {
        // The channel's extensions and namespaces are read at the moment of each write, not
        // captured once, so no step works from an outdated state.
        CPodcastFields::Write(editor, 0, 0, CPodcastFields::kStepNames + rowsOrField,
            change(feed.m_channel.m_extensions, feed.m_channel.m_namespaces));
    };
    const auto set = [&](CPodcastFields::Field field, const std::string& value) {
        write(field, [&](const CFeedExtensions& kept, const CFeedNamespaces& namespaces) {
            return CPodcastFields::Set(kept, namespaces, field, value);
        });
    };
    set(CPodcastFields::kAuthor, m_pAuthor->text().trimmed().toStdString());
    const std::string category = m_pCategory->currentData().toString().toStdString();
    // With no category chosen the channel's categories are left alone, whereas the other fields
    // are passed to Set even when empty.
    if (!category.empty()) {
        // The subcategory is an empty string when none was picked.
        const CPodcastFields::Category chosen {category, m_pSubcategory->currentData().toString().toStdString()};
        write(CPodcastFields::kCategories, [&](const CFeedExtensions& kept, const CFeedNamespaces& namespaces) {
            return CPodcastFields::SetCategory(kept, namespaces, 0, chosen);
        });
    }
    set(CPodcastFields::kImage, m_pImage->text().trimmed().toStdString());
    set(CPodcastFields::kExplicit, m_pExplicit->isChecked() ? "true" : "false");
}
