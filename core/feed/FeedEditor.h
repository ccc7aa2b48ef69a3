#pragma once

#include "core/feed/FeedArticle.h"
#include "core/feed/FeedChange.h"
#include "core/feed/FeedFields.h"
#include "core/feed/FeedNamespaces.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CBulkChange;
class CEditGroup;
class CFeedDocument;
class CFeedEdit;
class IFeedEditObserver;

// The one way to change a feed's data: every page, dialog, fix and command goes through here.
// Each change is made as a reversible step (CFeedEdit), marks the feed changed by the rules of
// the editing pages (CFeedChange: the changed flags, and the last-build date stamped when the
// AutoLMDate setting asks for it, inside the same step), and is reported to the observer, which
// refreshes the views and may keep the step for undo.
//
// An editor is cheap: make one where a change is made.
//   CFeedEditor editor(feed, stamp, observer);
//   editor.SetField(FeedField::kTitle, std::string("News"));
class CFeedEditor {
public:
    // The language texts that name steps: a field's step is named by kFieldStepNames + its
    // FeedField, the others by their own key.
    enum StepName : int {
        kFieldStepNames = 49000,
        kNewArticleStep = 49050,
        kCloneArticleStep = 49051,
        kDeleteArticlesStep = 49052,
        kArchiveArticlesStep = 49053,
        kRestoreArticlesStep = 49054,
        kMoveArticleStep = 49055,
        kKeptElementsStep = 49056,
        kFixStep = 49057,
        kBulkChangeStep = 50100,
        // The steps that set one podcast field (CPodcastFields), up to the end.
        kPodcastFieldSteps = 50200,
        kPodcastFieldStepsEnd = 50240,
    };
    // True for the name of a step that sets one field: typing on into that field continues it.
    static bool IsFieldStep(int nameKey)
    {
        return (nameKey > kFieldStepNames && nameKey < kNewArticleStep)
            || (nameKey >= kPodcastFieldSteps && nameKey < kPodcastFieldStepsEnd);
    }

    CFeedEditor(CFeedDocument& feed, CFeedChange::Stamp stamp, IFeedEditObserver* observer = nullptr);
    ~CFeedEditor();
    CFeedEditor(const CFeedEditor&) = delete;
    CFeedEditor& operator=(const CFeedEditor&) = delete;

    CFeedDocument& Feed() const { return m_feed; }

    // A field of the channel (style sheet and encoding included); nothing when it holds the value.
    void SetField(FeedField field, const CFeedValue& value);
    // A field of the article with this id in a list (1 archived articles, 2 articles).
    void SetArticleField(int list, uint32_t id, FeedField field, const CFeedValue& value);
    // A new article at the top of the list, with the new-article defaults or the given columns
    // (under a new id); its id.
    uint32_t NewArticle(int list);
    uint32_t NewArticle(int list, CFeedArticle article);
    // A copy of the article at the top of the list under a new id; 0 when the list lacks the id.
    // Readers drop an article whose GUID they know already: the copy gets a new one (no
    // permalink) when the original had one or new articles get one.
    uint32_t CloneArticle(int list, uint32_t id);
    // The bulk change made to the articles with these ids (ids the list lacks are passed over)
    // as one step; the articles it changed.
    size_t ChangeArticles(int list, const std::vector<uint32_t>& ids, const CBulkChange& change);
    // Ids the list lacks are passed over.
    void DeleteArticles(int list, const std::vector<uint32_t>& ids);
    // To the end of the archive, and back to the end of the articles.
    void ArchiveArticles(const std::vector<uint32_t>& ids);
    void RestoreArticles(const std::vector<uint32_t>& ids);
    // One place up (by -1) or down (by 1); nothing at the list's edge.
    void MoveArticle(int list, uint32_t id, int by);
    // The kept elements of the channel (or of its image, or of rss beside it: a
    // CKeptEdit::ChannelPart), with the namespace bindings when the change declared one.
    void SetKeptElements(
        CFeedExtensions elements, std::optional<CFeedNamespaces> namespaces = std::nullopt, int part = 0);
    // The kept elements of an article, with the namespace bindings when the change declared one.
    void SetArticleKeptElements(
        int list, uint32_t id, CFeedExtensions elements, std::optional<CFeedNamespaces> namespaces = std::nullopt);

    // A step that changes no field but marks the feed (list 0: the channel) to be saved again,
    // as the change rules of that list do: the file will then lose what the document lacks.
    void MarkForSaving(int list);

    // Every change made while a step lives is one step for the observer and the undo history,
    // named by its language text. Steps may nest; the outermost one counts. With markAs, every
    // change of the step marks the feed as a change of that list would (0: the channel).
    class CStep {
    public:
        CStep(CFeedEditor& editor, int nameKey, int markAs = -1);
        ~CStep();
        CStep(const CStep&) = delete;
        CStep& operator=(const CStep&) = delete;

    private:
        CFeedEditor& m_editor;
    };

    // A recorded step taken back or made again; the observer hears of it.
    void Undo(CFeedEdit& step);
    void Redo(CFeedEdit& step);

private:
    // How a change marks the feed (the rules of CFeedChange).
    enum class Rule { kChannel, kChannelTitle, kChangeDate, kStyleSheet, kArticle, kClone, kMoved };

    void Commit(std::unique_ptr<CFeedEdit> edit, Rule rule, int list, int nameKey);
    // marked: the step gave the feed its mark anew.
    void Publish(std::unique_ptr<CFeedEdit> step, bool marked);
    void Notify(const CFeedEdit& step, bool marked);
    // The rows of the list with these ids, in list order: their indices and ids.
    void Locate(
        int list, const std::vector<uint32_t>& ids, std::vector<size_t>& indices, std::vector<uint32_t>& found) const;

    CFeedDocument& m_feed;
    CFeedChange::Stamp m_stamp;
    IFeedEditObserver* m_observer;
    std::unique_ptr<CEditGroup> m_open;  // while a step lives
    int m_depth = 0;
    int m_markAs = -1;
    bool m_openMarked = false;  // a change of the open step marked the feed
};
