/*
 * Shows the options pages as one column of icons and reports the chosen row, counted from 0,
 * through PageChosen. The items are created once with icons only; FillTexts adds the names and can
 * run again after a language switch without touching the selection.
 */
#include "gui/workspace/ViewSettingsLeft.h"

#include "core/app/AppContext.h"
#include "gui/common/QtText.h"
#include "gui/common/Resources.h"

#include <QIcon>

namespace {

// One item is made for each icon, and FillTexts reads kNameKeys by item index, so both arrays need
// the same length and order.
constexpr const char* kIcons[] = {
    ":/options/general.svg",
    ":/options/design.svg",
    ":/options/feed.svg",
    ":/options/ftp.svg",
};

// The options command's name: "&Optionen..." without its mnemonic and dots.
constexpr int kOptionsKey = 38027;

}  // namespace

CViewSettingsLeft::CViewSettingsLeft(const CAppContext& context, QWidget* parent)
    : QListWidget(parent), m_context(context)
{
    InitResources();
    setObjectName(QStringLiteral("optionsPages"));
    setViewMode(QListView::IconMode);
    setIconSize(QSize(64, 64));
    setGridSize(QSize(96, 96));
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // Without mouse tracking, itemEntered and viewportEntered come only while a button is pressed.
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const char* icon : kIcons) {
        auto* item = new QListWidgetItem(QIcon(QString::fromLatin1(icon)), QString(), this);
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    FillTexts();
    // Selected before PageChosen is connected, so the first page is not announced.
    setCurrentRow(0);
    // One grid cell and the frame on both sides: 98 pixels for a frame of 1.
    setFixedWidth(gridSize().width() + 2 * frameWidth());

    // The hand shows where a click leads somewhere.
    connect(this, &QListWidget::itemEntered, this, [this] { viewport()->setCursor(Qt::PointingHandCursor); });
    connect(this, &QListWidget::viewportEntered, this, [this] { viewport()->unsetCursor(); });
    connect(this, &QListWidget::currentRowChanged, this, &CViewSettingsLeft::PageChosen);
}

void CViewSettingsLeft::FillTexts()
{
    for (int i = 0; i < count(); ++i)
        item(i)->setText(Q(m_context.LangText(kNameKeys[i])));
    QString name = Q(m_context.LangText(kOptionsKey)).remove(QLatin1Char('&'));
    if (name.endsWith(QStringLiteral("...")))
        name.chop(3);
    setAccessibleName(name.trimmed());
}
