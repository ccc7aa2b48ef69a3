/*
 * Finds the spot on screen for a validator problem or for a step undone or redone, and moves the
 * user there. Both entry points work from the outside in: the host selects a node in the tree,
 * then the article, the tab and the focus follow, and a refused selection ends the call before any
 * page is touched. ChannelPlace, ArticlePlace and PodcastControl only look up a tab or control;
 * ShowTab does the moving. The class keeps references to the host and the three views, so these
 * must outlive it.
 */
#include "gui/app/ProblemLocator.h"

#include "core/feed/FeedChangeNotes.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/FeedFields.h"
#include "core/feed/PodcastFields.h"
#include "gui/common/DateTimeEdits.h"
#include "gui/common/DescriptionEdit.h"
#include "gui/common/DigitEdit.h"
#include "gui/common/QtText.h"
#include "gui/common/TranslateWindow.h"
#include "gui/common/WorkspaceHost.h"
#include "gui/pages/ArticleListModel.h"
#include "gui/pages/FormArticleEpisode.h"
#include "gui/pages/FormFeed.h"
#include "gui/pages/FormFeed1_20.h"
#include "gui/pages/FormFeed2_20.h"
#include "gui/pages/FormFeed3_20.h"
#include "gui/pages/FormFeedArticles.h"
#include "gui/pages/FormFeedInfo.h"
#include "gui/pages/FormFeedInfo1.h"
#include "gui/pages/FormFeedInfo2.h"
#include "gui/pages/FormFeedPodcast.h"
#include "gui/pages/FromArticles1_20.h"
#include "gui/pages/FromArticles2_20.h"
#include "gui/pages/FromArticles3_20.h"
#include "gui/pages/FromArticles4_20.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>

#include <string>

namespace {

// Tab positions in the feed info view. They are passed to setCurrentIndex as they are, so they
// must follow the order of the tabs there.
enum InfoTab { kFactsTab = 0, kStyleSheetTab = 1 };

// The tab is switched before the control is tested: a page that isn't current is hidden, and
// isVisibleTo would report its controls as hidden too. A null or hidden control leaves the focus
// on the tab widget, so the keyboard still ends up in the right view.
void ShowTab(QTabWidget* tabs, int tab, QWidget* control)
{
    tabs->setCurrentIndex(tab);
    QWidget* focus = control && control->isVisibleTo(tabs) ? control : tabs;
    focus->setFocus(Qt::OtherFocusReason);
}

// "rss/channel/item[2]/itunes:duration" -> "itunes:duration"
std::string LastStep(const std::string& path)
{
    // A path without a slash is kept whole, because rfind then gives npos and npos + 1 wraps to 0.
    // The index in brackets is cut off afterwards: "rss/channel/item[2]" gives "item[2]", then
    // "item".
    std::string step = path.substr(path.rfind('/') + 1);
    return step.substr(0, step.find('['));
}

}  // namespace

CProblemLocator::CProblemLocator(
    IWorkspaceHost& host, CFormFeed& channel, CFormFeedArticles& articles, CFormFeedInfo& info)
    : m_host(host), m_channel(channel), m_articles(articles), m_info(info)
{
}

// Tries four destinations in a fixed order: a podcast control, an article's field, the file's own
// data, a field of the channel. The first that fits wins, so a new case has to be placed with the
// later tests in mind.
bool CProblemLocator::Show(int feedIndex, const CFeedProblem& problem)
{
    // Asked first because a problem with a podcast control is placed by its rule, and m_field
    // isn't consulted for it. Null sends the problem on to the tests below.
    if (QWidget* podcast = PodcastControl(problem)) {
        if (problem.m_article >= 0) {
            // m_article is a position within one feed's list, so the feed's node has to be
            // selected before the article is shown.
            if (!m_host.SelectFeedNode(feedIndex, IWorkspaceHost::kArticlesNode))
                return false;
            m_articles.ShowArticle(static_cast<int>(problem.m_article));
            // The tab is looked up by its page here, unlike the fixed numbers that ArticlePlace
            // returns for the other pages.
            ShowTab(m_articles.Tabs(), m_articles.Tabs()->indexOf(m_articles.EpisodePage()), podcast);
        } else {
            if (!m_host.SelectFeedNode(feedIndex, IWorkspaceHost::kFeedNode))
                return false;
            ShowTab(m_channel.Tabs(), m_channel.Tabs()->indexOf(m_channel.PodcastPage()), podcast);
            m_channel.PodcastPage()->EnsureVisible(podcast);
        }
        return true;
    }
    if (problem.m_article >= 0) {
        if (!m_host.SelectFeedNode(feedIndex, IWorkspaceHost::kArticlesNode))
            return false;
        m_articles.ShowArticle(static_cast<int>(problem.m_article));
        const auto [tab, control] = ArticlePlace(problem.m_field);
        if (control) {
            ShowTab(m_articles.Tabs(), tab, control);
        } else {
            // Without a field of its own (a kept element) the article's row stands for it.
            m_articles.Tabs()->setCurrentIndex(tab);
            m_articles.List()->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    // Stands after the article test on purpose: kNone together with an article belongs to that
    // article's row, and only without one does it mean the file or the channel's kept elements.
    if (problem.m_field == FeedField::kEncoding || problem.m_field == FeedField::kNone) {
        if (!m_host.SelectFeedNode(feedIndex, IWorkspaceHost::kFeedInfoNode))
            return false;
        ShowInfo(problem);
        return true;
    }
    if (!m_host.SelectFeedNode(feedIndex, IWorkspaceHost::kFeedNode))
        return false;
    const auto [tab, control] = ChannelPlace(problem.m_field);
    ShowTab(m_channel.Tabs(), tab, control);
    return true;
}

// Only the first note decides where to go, even if the step changed several places. Without notes
// nothing is selected and the result is false.
bool CProblemLocator::ShowChange(int feedIndex, const CFeedChangeNotes& notes)
{
    if (notes.Notes().empty())
        return false;
    const CFeedChangeNote& note = notes.Notes().front();
    // No single field stands for such a step, so the feed's node is selected and the tab and focus
    // are left to the view.
    if (note.m_kind == CFeedChangeNote::kEverything)
        return m_host.SelectFeedNode(feedIndex, IWorkspaceHost::kFeedNode);
    // List 0 stands for the channel itself; other values name a list of articles, told apart
    // further down.
    if (note.m_list == 0) {
        if (note.m_kind == CFeedChangeNote::kKept || CFeedFields::IsFileForm(note.m_field)) {
            if (!m_host.SelectFeedNode(feedIndex, IWorkspaceHost::kFeedInfoNode))
                return false;
            // ShowInfo reads no more than the field and, for kept elements, the path, so a problem
            // built on the spot lets both callers share it. kNone leads to the kept elements,
            // kEncoding to the encoding box.
            CFeedProblem place;
            place.m_field = note.m_kind == CFeedChangeNote::kKept ? FeedField::kNone : FeedField::kEncoding;
            ShowInfo(place);
            return true;
        }
        if (!m_host.SelectFeedNode(feedIndex, IWorkspaceHost::kFeedNode))
            return false;
        const auto [tab, control] = ChannelPlace(note.m_field);
        ShowTab(m_channel.Tabs(), tab, control);
        return true;
    }
    const auto node =
        note.m_list == CFeedDocument::kArchive ? IWorkspaceHost::kArchiveNode : IWorkspaceHost::kArticlesNode;
    if (!m_host.SelectFeedNode(feedIndex, node))
        return false;
    // The list as a whole is the place of this change: no article is looked up and the current tab
    // stays.
    if (note.m_kind == CFeedChangeNote::kRows) {
        m_articles.List()->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // The note holds the article's id, not its row, since rows shift as articles come and go. The
    // id is turned into a row only now, after the node is selected, because the model has to hold
    // the right list by then.
    m_articles.ShowArticle(m_articles.Model()->IndexOf(note.m_articleId));
    // A note that isn't about a field is looked up as kNone, which ArticlePlace answers with tab 0
    // and no control; the focus then goes to the article's row.
    const auto [tab, control] = ArticlePlace(note.m_kind == CFeedChangeNote::kField ? note.m_field : FeedField::kNone);
    if (control) {
        ShowTab(m_articles.Tabs(), tab, control);
    } else {
        m_articles.Tabs()->setCurrentIndex(tab);
        m_articles.List()->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

// Expects the feed info node to be selected already; both callers do that first and leave on
// failure.
void CProblemLocator::ShowInfo(const CFeedProblem& problem)
{
    if (problem.m_field == FeedField::kEncoding) {
        // The box is searched for by its control id among the combo boxes of the page. If none
        // matches, the pointer stays null and ShowTab focuses the tab widget instead.
        QWidget* encoding = nullptr;
        for (QComboBox* box : m_info.Page2()->findChildren<QComboBox*>()) {
            if (ControlId(box) == CFormFeedInfo2::kEncodingId)
                encoding = box;
        }
        ShowTab(m_info.Tabs(), kStyleSheetTab, encoding);
        return;
    }
    // The channel's kept elements are listed on the first page; the one concerned comes first.
    QListWidget* kept = m_info.Page1()->ExtensionList();
    // The list is searched by element name alone, so a path ending in "media:rating[3]" selects
    // the first "media:rating", not the third. Without a match the current row stays as it was.
    const QList<QListWidgetItem*> named = kept->findItems(Q(LastStep(problem.m_path)), Qt::MatchExactly);
    if (!named.isEmpty())
        kept->setCurrentItem(named.constFirst());
    ShowTab(m_info.Tabs(), kFactsTab, kept);
}

// Works in two steps: the rule, or the problem's own m_podcastField, gives a field, and then the
// page for the problem's level gives the widget. Categories skip the second step. Null means that
// Show should go by m_field.
QWidget* CProblemLocator::PodcastControl(const CFeedProblem& problem) const
{
    using Field = CPodcastFields::Field;
    const bool item = problem.m_article >= 0;
    // Only a start value: each case below sets a field or returns.
    Field field = CPodcastFields::kFieldCount;
    switch (problem.m_rule) {
    case ValidationRule::kPodcastImageMissing:
    case ValidationRule::kPodcastImageHrefMissing:
    case ValidationRule::kPodcastImageNotHttps:
        // The same rules are used for the channel and for an episode, so the level picks the
        // field.
        field = item ? CPodcastFields::kEpisodeImage : CPodcastFields::kImage;
        break;
    case ValidationRule::kPodcastCategoryInvalid:
        // Category problems go to the first category box, whichever category is meant. For an
        // article there is no such control, and Show falls back to the article's place.
        return item ? nullptr : m_channel.PodcastPage()->CategoryBox(0);
    case ValidationRule::kPodcastExplicitInvalid:
    case ValidationRule::kPodcastExplicitOld:
        field = item ? CPodcastFields::kEpisodeExplicit : CPodcastFields::kExplicit;
        break;
    case ValidationRule::kPodcastDurationInvalid:
        field = CPodcastFields::kDuration;
        break;
    case ValidationRule::kPodcastTypeInvalid:
        field = CPodcastFields::kType;
        break;
    case ValidationRule::kPodcastEpisodeTypeInvalid:
        field = CPodcastFields::kEpisodeType;
        break;
    case ValidationRule::kPodcastNumberInvalid:
        // One rule covers two numbers, and only the path tells them apart:
        // "rss/channel/item[2]/itunes:season" ends in ":season" and gives kSeason; any other
        // ending gives kEpisode.
        field = LastStep(problem.m_path).ends_with(":season") ? CPodcastFields::kSeason : CPodcastFields::kEpisode;
        break;
    case ValidationRule::kPodcastGuidInvalid:
        field = CPodcastFields::kGuid;
        break;
    default:
        // The later rules name their field themselves.
        if (!problem.m_podcastField)
            return nullptr;
        field = *problem.m_podcastField;
        break;
    }
    // Keeps a field from being asked of the wrong page: an episode field reported with a negative
    // m_article, or a channel field reported with an article, gives null.
    if (CPodcastFields::IsEpisodeField(field) != item)
        return nullptr;
    return item ? m_articles.EpisodePage()->FieldWidget(field) : m_channel.PodcastPage()->FieldWidget(field);
}

// The numbers are tab positions: 0 for Page1, 1 for Page2, 2 for Page3. They have to change along
// with the order of the tabs.
std::pair<int, QWidget*> CProblemLocator::ChannelPlace(FeedField field) const
{
    const CFormFeed1_20* feed = m_channel.Page1();
    const CFormFeed2_20* optional = m_channel.Page2();
    const CFormFeed3_20* image = m_channel.Page3();
    switch (field) {
    case FeedField::kTitle:
        return {0, feed->TitleEdit()};
    case FeedField::kLink:
        return {0, feed->LinkEdit()};
    case FeedField::kDescription:
        return {0, feed->DescriptionEdit()};
    case FeedField::kPubDate:
        // The date control is made of several parts; the focus goes to its date part.
        return {1, optional->PubDate()->DateEdit()};
    case FeedField::kLastBuildDate:
        return {1, optional->ChangeDate()->DateEdit()};
    case FeedField::kManagingEditor:
        return {1, optional->Edit(CFormFeed2_20::kManagingEditorId)};
    case FeedField::kWebMaster:
        return {1, optional->Edit(CFormFeed2_20::kWebMasterId)};
    case FeedField::kCopyright:
        return {1, optional->Edit(CFormFeed2_20::kCopyrightId)};
    case FeedField::kCategory:
        return {1, optional->Edit(CFormFeed2_20::kCategoryId)};
    case FeedField::kCategoryDomain:
        return {1, optional->Edit(CFormFeed2_20::kCategoryDomainId)};
    case FeedField::kRating:
        return {1, optional->Edit(CFormFeed2_20::kRatingId)};
    case FeedField::kGenerator:
        return {1, optional->Edit(CFormFeed2_20::kGeneratorId)};
    case FeedField::kLanguage:
        return {1, optional->LanguageList()};
    case FeedField::kDocs:
        return {1, optional->Edit(CFormFeed2_20::kDocsId)};
    case FeedField::kTtl:
        return {1, optional->TtlEdit()};
    case FeedField::kSkipHours:
        return {1, optional->Edit(CFormFeed2_20::kSkipHoursId)};
    case FeedField::kSkipDays:
        return {1, optional->Edit(CFormFeed2_20::kSkipDaysId)};
    case FeedField::kImageUrl:
        return {2, image->UrlEdit()};
    case FeedField::kImageTitle:
        return {2, image->TitleEdit()};
    case FeedField::kImageLink:
        return {2, image->LinkEdit()};
    case FeedField::kImageDescription:
        return {2, image->DescriptionEdit()};
    case FeedField::kImageWidth:
        return {2, image->WidthEdit()};
    case FeedField::kImageHeight:
        return {2, image->HeightEdit()};
    default:
        // A field without a case opens the first tab, and ShowTab then focuses the tab widget.
        return {0, nullptr};
    }
}

// Takes the same field values as ChannelPlace but has its own layout: kCategory is on tab 1 for
// the channel and on tab 2 here. A field used by both levels needs a case in both methods.
std::pair<int, QWidget*> CProblemLocator::ArticlePlace(FeedField field) const
{
    switch (field) {
    case FeedField::kTitle:
        return {0, m_articles.Page1()->TitleEdit()};
    case FeedField::kLink:
        return {0, m_articles.Page1()->LinkEdit()};
    case FeedField::kDescription:
        return {0, m_articles.Page1()->DescriptionEdit()};
    case FeedField::kPubDate:
        return {1, m_articles.Page2()->PubDate()->DateEdit()};
    case FeedField::kAuthor:
        return {1, m_articles.Page2()->AuthorEdit()};
    case FeedField::kComments:
        return {1, m_articles.Page2()->CommentsEdit()};
    case FeedField::kGuid:
        return {1, m_articles.Page2()->GuidEdit()};
    case FeedField::kIsPermaLink:
        return {1, m_articles.Page2()->PermaLinkBox()};
    case FeedField::kSource:
        return {2, m_articles.Page3()->SourceEdit()};
    case FeedField::kSourceUrl:
        return {2, m_articles.Page3()->SourceUrlEdit()};
    case FeedField::kCategory:
        return {2, m_articles.Page3()->CategoryEdit()};
    case FeedField::kCategoryDomain:
        return {2, m_articles.Page3()->CategoryDomainEdit()};
    case FeedField::kEnclosureUrl:
        return {3, m_articles.Page4()->UrlEdit()};
    case FeedField::kEnclosureLength:
        return {3, m_articles.Page4()->LengthEdit()};
    case FeedField::kEnclosureType:
        return {3, m_articles.Page4()->TypeBox()};
    default:
        // The callers take the null control as a sign to focus the article list rather than the
        // tab widget.
        return {0, nullptr};
    }
}
