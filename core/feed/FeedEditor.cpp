/*
 * Turns requests to change a feed into reversible steps. The public methods look up the rows
 * concerned, build an edit that knows the old and the new state, and pass it to Commit, which
 * applies it, marks the feed by a CFeedChange rule and bundles it with the date stamp that rule
 * may have set. The result goes to the observer at once or, while a CStep lives, into m_open,
 * which is published when the outermost CStep ends. Undo and Redo run a recorded step directly,
 * past Commit. Feed and observer are not owned and must outlive the editor.
 */
#include "core/feed/FeedEditor.h"

#include "core/feed/BulkChange.h"
#include "core/feed/BulkEdit.h"
#include "core/feed/EditGroup.h"
#include "core/feed/FeedChangeNotes.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/FeedEditObserver.h"
#include "core/feed/FieldEdit.h"
#include "core/feed/GuidText.h"
#include "core/feed/KeptEdit.h"
#include "core/feed/ListMoveEdit.h"
#include "core/feed/RowsEdit.h"
#include "core/feed/SwapEdit.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace {

// IsFieldStep recognises these names between 49000 and 49050, both excluded, so a field's number
// has to lie in 1 to 49: field 3 gives 49003, while 50 would be the name of kNewArticleStep.
int FieldStep(FeedField field)
{
    return CFeedEditor::kFieldStepNames + static_cast<int>(field);
}

}  // namespace

CFeedEditor::CFeedEditor(CFeedDocument& feed, CFeedChange::Stamp stamp, IFeedEditObserver* observer)
    : m_feed(feed), m_stamp(std::move(stamp)), m_observer(observer)
{
}

// Defined here because the header only declares CEditGroup, and destroying m_open needs the
// complete type.
CFeedEditor::~CFeedEditor() = default;

CFeedEditor::CStep::CStep(CFeedEditor& editor, int nameKey, int markAs) : m_editor(editor)
{
    // A nested step just raises the depth; its name and its markAs are ignored in favour of the
    // outermost one's.
    if (editor.m_depth++ == 0) {
        editor.m_open = std::make_unique<CEditGroup>();
        editor.m_open->SetNameKey(nameKey);
        editor.m_markAs = markAs;
        editor.m_openMarked = false;
    }
}

CFeedEditor::CStep::~CStep()
{
    if (--m_editor.m_depth > 0)
        return;
    // Moved out before publishing: m_open is null and the depth 0 by then, so a change the
    // observer makes through this editor in response becomes a step of its own.
    std::unique_ptr<CEditGroup> group = std::move(m_editor.m_open);
    m_editor.m_markAs = -1;
    // A step during which nothing was committed is not reported.
    if (!group->Empty())
        m_editor.Publish(std::move(group), m_editor.m_openMarked);
}

void CFeedEditor::Notify(const CFeedEdit& step, bool marked)
{
    if (!m_observer)
        return;
    CFeedChangeNotes notes;
    step.Describe(notes);
    notes.SetMarked(marked);
    m_observer->FeedChanged(m_feed, notes);
}

void CFeedEditor::Publish(std::unique_ptr<CFeedEdit> step, bool marked)
{
    // Notify needs the step, so it runs before the step is moved away; the observer therefore
    // hears FeedChanged before StepMade. Without an observer the step is destroyed here and the
    // change stays.
    Notify(*step, marked);
    if (m_observer)
        m_observer->StepMade(m_feed, std::move(step));
}

void CFeedEditor::Commit(std::unique_ptr<CFeedEdit> edit, Rule rule, int list, int nameKey)
{
    edit->Apply(m_feed);
    // An open step with a markAs overrides the caller's rule, moves and clones included: 0 marks
    // as a channel change, 2 as a change of an article in list 2.
    if (m_markAs >= 0) {
        rule = m_markAs == 0 ? Rule::kChannel : Rule::kArticle;
        list = m_markAs;
    }
    // Read after Apply, so that an edit of the last-build date itself is not taken for a stamp.
    // What differs from here on was set by the rule.
    const std::string stampedBefore = m_feed.m_channel.m_lastBuildDate;
    bool marked = false;
    switch (rule) {
    case Rule::kChannel:
        marked = CFeedChange::Channel(m_feed, m_stamp);
        break;
    case Rule::kChannelTitle:
        marked = CFeedChange::ChannelTitle(m_feed, m_stamp);
        break;
    case Rule::kChangeDate:
        marked = CFeedChange::ChannelChangeDate(m_feed);
        break;
    case Rule::kStyleSheet:
        marked = CFeedChange::StyleSheet(m_feed);
        break;
    case Rule::kArticle:
        marked = CFeedChange::Article(m_feed, list, m_stamp);
        break;
    case Rule::kClone:
        marked = CFeedChange::ArticleClone(m_feed, list, m_stamp);
        break;
    case Rule::kMoved:
        marked = CFeedChange::ArticleMoved(m_feed, m_stamp);
        break;
    }
    // A step is a group of the change and the stamp it made: undoing it gives the old date back,
    // and typing on merges change with change and stamp with stamp.
    auto step = std::make_unique<CEditGroup>();
    step->SetNameKey(nameKey);
    step->Add(std::move(edit));
    if (m_feed.m_channel.m_lastBuildDate != stampedBefore) {
        step->Add(
            std::make_unique<CFieldEdit>(FeedField::kLastBuildDate, stampedBefore, m_feed.m_channel.m_lastBuildDate));
    }
    // Inside a CStep the feed is already changed, but the observer hears of it when the outermost
    // step ends. One marking change is enough to report the whole step as marked.
    if (m_open) {
        m_open->Add(std::move(step));
        m_openMarked = m_openMarked || marked;
    } else {
        Publish(std::move(step), marked);
    }
}

void CFeedEditor::SetField(FeedField field, const CFeedValue& value)
{
    if (!CFeedFields::IsChannelField(field))
        return;
    CFeedValue before = CFeedFields::Get(m_feed.m_channel, field);
    // Compared as text, so a value of another type that reads the same makes no step.
    // SetArticleField compares the values themselves.
    if (CFeedFields::Text(before) == CFeedFields::Text(value))
        return;
    // The title, the last-build date and the file-form fields have rules of their own; the other
    // channel fields share the general one.
    Rule rule = Rule::kChannel;
    if (field == FeedField::kTitle)
        rule = Rule::kChannelTitle;
    else if (field == FeedField::kLastBuildDate)
        rule = Rule::kChangeDate;
    else if (CFeedFields::IsFileForm(field))
        rule = Rule::kStyleSheet;
    Commit(std::make_unique<CFieldEdit>(field, std::move(before), value), rule, 0, FieldStep(field));
}

void CFeedEditor::SetArticleField(int list, uint32_t id, FeedField field, const CFeedValue& value)
{
    CFeedArticleList& rows = m_feed.List(list);
    const long index = rows.FindIndex(id);
    // Checked before the row is read, since a negative index cast to size_t would point far past
    // the list.
    if (index < 0 || !CFeedFields::IsArticleField(field))
        return;
    CFeedValue before = CFeedFields::Get(rows.At(static_cast<size_t>(index)), field);
    if (before == value)
        return;
    Commit(std::make_unique<CFieldEdit>(list, id, static_cast<size_t>(index), field, std::move(before), value),
        Rule::kArticle, list, FieldStep(field));
}

uint32_t CFeedEditor::NewArticle(int list)
{
    CFeedArticle row = m_feed.NewArticleRow(list);
    // Kept aside because the row is moved into the edit below.
    const uint32_t id = row.m_id;
    std::vector<CFeedArticle> rows;
    rows.push_back(std::move(row));
    // Positions and rows go in pairs: the one row lands at index 0, the top of the list.
    Commit(std::make_unique<CRowsEdit>(list, std::vector<size_t> {0}, std::move(rows)), Rule::kArticle, list,
        kNewArticleStep);
    return id;
}

uint32_t CFeedEditor::NewArticle(int list, CFeedArticle article)
{
    // Replaces whatever id the given article carries, which may already belong to another row of
    // this feed.
    article.m_id = m_feed.NewUniqueNumber(0);
    const uint32_t id = article.m_id;
    std::vector<CFeedArticle> rows;
    rows.push_back(std::move(article));
    Commit(std::make_unique<CRowsEdit>(list, std::vector<size_t> {0}, std::move(rows)), Rule::kArticle, list,
        kNewArticleStep);
    return id;
}

uint32_t CFeedEditor::CloneArticle(int list, uint32_t id)
{
    const long index = m_feed.List(list).FindIndex(id);
    if (index < 0)
        return 0;
    CFeedArticle copy = m_feed.List(list).At(static_cast<size_t>(index));
    copy.m_id = m_feed.NewUniqueNumber(0);
    // An original without a GUID gives a copy without one, unless the environment wants GUIDs on
    // new articles.
    if (!copy.m_guid.empty() || m_feed.Environment().NewArticlesGetGuid()) {
        copy.m_guid = CGuidText::NewUrnGuid();
        copy.m_isPermaLink = 0;
    }
    const uint32_t copyId = copy.m_id;
    std::vector<CFeedArticle> rows;
    rows.push_back(std::move(copy));
    Commit(std::make_unique<CRowsEdit>(list, std::vector<size_t> {0}, std::move(rows)), Rule::kClone, list,
        kCloneArticleStep);
    return copyId;
}

size_t CFeedEditor::ChangeArticles(int list, const std::vector<uint32_t>& ids, const CBulkChange& change)
{
    std::vector<size_t> indices;
    std::vector<uint32_t> found;
    Locate(list, ids, indices, found);
    auto edit = std::make_unique<CBulkEdit>(list);
    edit->Reserve(indices.size());
    const CFeedArticleList& rows = m_feed.List(list);
    std::vector<CBulkChange::FieldValue> changes;
    for (size_t i = 0; i < indices.size(); ++i) {
        changes.clear();
        // Collect adds the fields this row would change. A row that yields none puts nothing in
        // the edit, and when no row yields one there is no step and the result is 0.
        change.Collect(rows.At(indices[i]), changes);
        for (auto& [field, value] : changes)
            edit->Add(found[i], indices[i], field, std::move(value));
    }
    if (edit->Empty())
        return 0;
    // Read now, because the edit is moved into Commit on the next line.
    const size_t articles = edit->Articles();
    Commit(std::move(edit), Rule::kArticle, list, kBulkChangeStep);
    return articles;
}

void CFeedEditor::Locate(
    int list, const std::vector<uint32_t>& ids, std::vector<size_t>& indices, std::vector<uint32_t>& found) const
{
    // The set drops repeated ids, and its size lets the scan stop once they are found, which needs
    // found to be empty on entry. Rows 7, 4, 9 with ids 9, 7, 9, 5 give indices 0, 2 and ids 7, 9:
    // list order, not request order, with the unknown 5 left out.
    const std::unordered_set<uint32_t> wanted(ids.begin(), ids.end());
    const CFeedArticleList& rows = m_feed.List(list);
    for (size_t i = 0; i < rows.Count() && found.size() < wanted.size(); ++i) {
        if (wanted.contains(rows.At(i).m_id)) {
            indices.push_back(i);
            found.push_back(rows.At(i).m_id);
        }
    }
}

void CFeedEditor::DeleteArticles(int list, const std::vector<uint32_t>& ids)
{
    std::vector<size_t> indices;
    std::vector<uint32_t> found;
    Locate(list, ids, indices, found);
    if (indices.empty())
        return;
    // Given ids instead of rows, CRowsEdit removes the rows at these places; NewArticle hands it
    // rows to insert.
    Commit(std::make_unique<CRowsEdit>(list, std::move(indices), std::move(found)), Rule::kArticle, list,
        kDeleteArticlesStep);
}

void CFeedEditor::ArchiveArticles(const std::vector<uint32_t>& ids)
{
    std::vector<size_t> indices;
    std::vector<uint32_t> found;
    Locate(CFeedDocument::kArticles, ids, indices, found);
    if (indices.empty())
        return;
    // kMoved marks the feed without looking at the list argument. ArticleMoved takes just the feed
    // and the stamp, as a move touches both lists.
    Commit(std::make_unique<CListMoveEdit>(CFeedDocument::kArticles, std::move(indices), std::move(found)),
        Rule::kMoved, CFeedDocument::kArticles, kArchiveArticlesStep);
}

void CFeedEditor::RestoreArticles(const std::vector<uint32_t>& ids)
{
    std::vector<size_t> indices;
    std::vector<uint32_t> found;
    Locate(CFeedDocument::kArchive, ids, indices, found);
    if (indices.empty())
        return;
    Commit(std::make_unique<CListMoveEdit>(CFeedDocument::kArchive, std::move(indices), std::move(found)), Rule::kMoved,
        CFeedDocument::kArchive, kRestoreArticlesStep);
}

void CFeedEditor::MoveArticle(int list, uint32_t id, int by)
{
    const CFeedArticleList& rows = m_feed.List(list);
    const long index = rows.FindIndex(id);
    // Just the sign of by counts: -5 moves one place up, and 0 moves down. A missing id gives
    // index -1 and target 0, a valid place, so the index needs its own check below.
    const long target = index + (by < 0 ? -1 : 1);
    if (index < 0 || target < 0 || static_cast<size_t>(target) >= rows.Count())
        return;
    Commit(std::make_unique<CSwapEdit>(list, static_cast<size_t>(index), static_cast<size_t>(target)), Rule::kArticle,
        list, kMoveArticleStep);
}

void CFeedEditor::SetKeptElements(CFeedExtensions elements, std::optional<CFeedNamespaces> namespaces, int part)
{
    // part picks from this array, so it must be 0, 1 or 2, and the order here has to match
    // CKeptEdit::ChannelPart.
    const CFeedExtensions* kept[] = {
        &m_feed.m_channel.m_extensions, &m_feed.m_channel.m_imageExtensions, &m_feed.m_channel.m_rssExtensions};
    const auto which = static_cast<CKeptEdit::ChannelPart>(part);
    auto edit = std::make_unique<CKeptEdit>(*kept[which], std::move(elements), which);
    // The bindings belong to the channel and go into the same edit as the elements, so one undo
    // covers both.
    if (namespaces)
        edit->SetNamespaces(m_feed.m_channel.m_namespaces, std::move(*namespaces));
    Commit(std::move(edit), Rule::kChannel, 0, kKeptElementsStep);
}

void CFeedEditor::SetArticleKeptElements(
    int list, uint32_t id, CFeedExtensions elements, std::optional<CFeedNamespaces> namespaces)
{
    CFeedArticleList& rows = m_feed.List(list);
    const long index = rows.FindIndex(id);
    if (index < 0)
        return;
    // The current elements are passed beside the new ones, which gives the edit what it needs to
    // revert.
    auto edit = std::make_unique<CKeptEdit>(
        list, id, static_cast<size_t>(index), rows.At(static_cast<size_t>(index)).m_extensions, std::move(elements));
    if (namespaces)
        edit->SetNamespaces(m_feed.m_channel.m_namespaces, std::move(*namespaces));
    Commit(std::move(edit), Rule::kArticle, list, kKeptElementsStep);
}

void CFeedEditor::MarkForSaving(int list)
{
    // List 1 looks at the archive's flag, 0 and 2 at the feed's. When the flag is already set, no
    // step is made.
    if ((list == CFeedDocument::kArchive ? m_feed.m_archiveChanged : m_feed.m_changed) != 0)
        return;
    // An empty group serves as the edit: it changes no data, yet Commit still runs the marking
    // rule and records a stamp if one was set.
    Commit(std::make_unique<CEditGroup>(), list == 0 ? Rule::kChannel : Rule::kArticle, list, kFixStep);
}

void CFeedEditor::Undo(CFeedEdit& step)
{
    // Notify rather than Publish: the step is already recorded, and handing it to StepMade would
    // record it a second time.
    step.Revert(m_feed);
    Notify(step, false);
}

void CFeedEditor::Redo(CFeedEdit& step)
{
    // The marking rules do not run again. The stamp is part of the step, so a redo brings back the
    // date first recorded and not the time now.
    step.Apply(m_feed);
    Notify(step, false);
}
