/*
 * Drives the save, save-as, upload, preview and export commands of the left tree on feeds in
 * temporary folders. A test adds feeds, builds the tree from them, clicks a node to choose what
 * the command acts on, and then calls the command. Answers for the prompts have to be queued
 * before that call, because the prompts come up within it. The outcome is read from the files on
 * disk, the fields of the documents, the node texts with their star for unsaved changes, and the
 * prompt log. Upload, preview and export end in a signal of the tree, which a spy records.
 */
#include "gui/support/LeftTreeFixture.h"

#include "core/app/MasterConfig.h"
#include "core/feed/FeedChangeNotes.h"
#include "gui/common/FeedHistory.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// Column 0 holds the feed's title, followed by a star while something in the feed is unsaved.
std::string Text(const QTreeWidgetItem* item)
{
    return item->text(0).toStdString();
}

// Unpacks a string list that a spy recorded as a signal argument.
QStringList Strings(const QVariant& value)
{
    return value.toStringList();
}

}  // namespace

class SaveOperationsTest : public LeftTreeFixture {
protected:
    // Dereferences without a check, so the index must be that of a feed that wasn't discarded.
    CFeedDocument& Feed(int index) { return *app.m_workspace.LiveFeed(index); }
    // A feed the validator finds no error in, so its upload asks nothing about errors.
    CFeedDocument& AddSoundFeed(const std::string& title)
    {
        app.m_context.m_zoneSuffix = " +0100";  // dates of new feeds carry it
        CFeedDocument& feed = AddFeed(title);
        feed.m_channel.m_link = "https://example.org/";
        feed.m_channel.m_description = "News";
        return feed;
    }
    bool Exists(const std::string& path) const { return std::filesystem::exists(path); }
};

// The selected node is the article list below Beta, not Beta itself: any node of a feed stands for
// the whole feed. Alpha is changed too and must be left alone, both on disk and in its mark.
TEST_F(SaveOperationsTest, SaveWritesTheSelectedFeedAndClearsItsMark)
{
    AddFeed("Alpha").m_changed = 1;
    AddFeed("Beta").m_changed = 1;
    MakeTree();
    Click(tree->FeedNode(1)->child(CDlgLeftTree::kArticlesNode));
    ASSERT_EQ(Text(Node(1)), "Beta*");

    tree->SaveSelection();

    EXPECT_TRUE(Exists(feeds.Path() + "Beta.xml"));
    EXPECT_FALSE(Exists(feeds.Path() + "Alpha.xml"));
    EXPECT_EQ(Feed(1).m_changed, 0);
    EXPECT_EQ(Text(Node(1)), "Beta");
    EXPECT_EQ(Text(Node(0)), "Alpha*");
    EXPECT_TRUE(prompts.Log().empty());
}

// A feed is stored in two files, the feed file and its archive, and each can fail by itself. The
// star stays as long as either of them is unsaved.
TEST_F(SaveOperationsTest, FailedSavesShowTheirMessageAndKeepTheMark)
{
    // The feed file can't be written into a folder that doesn't exist.
    CFeedDocument& alpha = AddFeed("Alpha");
    alpha.m_changed = 1;
    alpha.m_location.m_folder = feeds.Path() + "missing/";
    MakeTree();
    Click(Node(0));
    tree->SaveSelection();
    ASSERT_EQ(Count("message"), 1);
    // The system's own wording is fetched at run time, as it differs between platforms.
    const std::string missing = std::strerror(ENOENT);
    EXPECT_EQ(prompts.Log().back().text,
        "Fehler beim Speichern von :\n\n" + feeds.Path() + "missing/Alpha.xml\n\n" + missing);
    EXPECT_EQ(Text(Node(0)), "Alpha*");
    EXPECT_EQ(alpha.m_changed, 1);

    // The feed file is written, the archive can't be: its message names the user data folder.
    alpha.m_location.m_folder = feeds.Path();
    // Now the feed's folder exists and the user data folder doesn't, so the first file succeeds
    // and the second fails.
    app.m_context.m_userDataFolder = userData.Path() + "missing/";
    alpha.m_archiveChanged = 1;
    // Emptied so that the count of one below stands for the second save alone.
    prompts.ClearLog();
    tree->SaveSelection();
    ASSERT_EQ(Count("message"), 1);
    EXPECT_EQ(prompts.Log().back().text,
        "Fehler beim Speichern von :\n\n" + userData.Path() + "missing/" + alpha.m_location.m_archiveFileName + "\n\n"
            + missing);
    // The feed file did get written, so its flag is cleared. The star that remains comes from the
    // archive's flag.
    EXPECT_EQ(alpha.m_changed, 0);
    EXPECT_EQ(Text(Node(0)), "Alpha*");
}

// A discarded feed is skipped but keeps its place, so Gamma is still node 2 and Delta node 3.
// Gamma's failure gives one message and doesn't stop the loop: Delta comes after it and is
// written.
TEST_F(SaveOperationsTest, SaveFromTheRootWritesEveryLiveFeed)
{
    AddFeed("Alpha");  // unchanged: written all the same
    AddFeed("Beta").Discard();
    CFeedDocument& gamma = AddFeed("Gamma");
    gamma.m_changed = 1;
    gamma.m_location.m_folder = feeds.Path() + "missing/";
    AddFeed("Delta").m_changed = 1;
    MakeTree();
    Click(Root());

    tree->SaveSelection();

    EXPECT_TRUE(Exists(feeds.Path() + "Alpha.xml"));
    EXPECT_TRUE(Exists(feeds.Path() + "Delta.xml"));
    ASSERT_EQ(Count("message"), 1);
    EXPECT_EQ(prompts.Log()[0].text,
        "Fehler beim Speichern von :\n\n" + feeds.Path() + "missing/Gamma.xml\n\n" + std::strerror(ENOENT));
    EXPECT_EQ(Text(Node(0)), "Alpha");
    EXPECT_EQ(Text(Node(2)), "Gamma*");
    EXPECT_EQ(Text(Node(3)), "Delta");
}

// After a successful save under a new name the document itself moves: its folder and file name are
// the new ones, and a later save goes there. The style sheet is named relative to the feed, so
// without a copy beside the new file the link would lead nowhere.
TEST_F(SaveOperationsTest, SaveAsMovesTheFeedAndTakesItsStyleSheetAlong)
{
    TempFolder target;
    CFeedDocument& alpha = AddFeed("Alpha");
    alpha.m_changed = 1;
    alpha.m_channel.m_styleHref = "style.xsl";
    feeds.Write("style.xsl", "old folder's sheet");
    MakeTree();
    Click(Node(0));

    prompts.SetNextPath(target.Path() + "Renamed.xml");
    tree->SaveSelectionAs();

    // The file dialog was offered the feed's present folder and file name as its starting point.
    ASSERT_EQ(prompts.Log()[0].kind, "save");
    EXPECT_EQ(prompts.Log()[0].text, feeds.Path());
    EXPECT_EQ(prompts.Log()[0].detail, "Alpha.xml");
    EXPECT_EQ(prompts.m_lastFilters[0].pattern, "*.xml;*.rss;*.rdf");
    EXPECT_EQ(alpha.m_location.m_folder, target.Path());
    EXPECT_EQ(alpha.m_location.m_fileName, "Renamed.xml");
    EXPECT_TRUE(Exists(target.Path() + "Renamed.xml"));
    EXPECT_EQ(TempFolder::Read(target.Path() + "style.xsl"), "old folder's sheet");
    EXPECT_EQ(Text(Node(0)), "Alpha");

    // A sheet of that name in the new folder is kept.
    TempFolder other;
    other.Write("style.xsl", "keep me");
    prompts.SetNextPath(other.Path() + "Again.xml");
    // This save starts from the first target folder, where the sheet was copied, so there is a
    // source that could overwrite the one in the new folder.
    tree->SaveSelectionAs();
    EXPECT_EQ(TempFolder::Read(other.Path() + "style.xsl"), "keep me");
}

// From "old/" the link leads to secret.xsl one level up. Copied by the same relative path, it
// would land in "new/secret.xsl", beside the target folder and not in it. The feed is saved all
// the same, without the sheet.
TEST_F(SaveOperationsTest, SaveAsFollowsNoStyleSheetOutsideTheFeedFolder)
{
    TempFolder outer;
    const std::string oldFolder = outer.Path() + "old/";
    const std::string newFolder = outer.Path() + "new/deeper/";
    // The two small files bring the folders into being. Saving into a folder that doesn't exist
    // would fail before the style sheet matters.
    outer.Write("old/x", "");
    outer.Write("new/deeper/x", "");
    outer.Write("secret.xsl", "not to be copied");
    CFeedDocument& alpha = AddFeed("Alpha");
    alpha.m_location.m_folder = oldFolder;
    alpha.m_channel.m_styleHref = "../secret.xsl";
    MakeTree();
    Click(Node(0));

    prompts.SetNextPath(newFolder + "Alpha.xml");
    tree->SaveSelectionAs();

    EXPECT_TRUE(Exists(newFolder + "Alpha.xml"));
    EXPECT_FALSE(Exists(outer.Path() + "new/secret.xsl"));
}

// The new folder and name may only be taken over once the file is written. Otherwise a failed
// attempt would leave the document pointing at a place where it was never stored.
TEST_F(SaveOperationsTest, SaveAsCancelledOrFailedKeepsTheOldPlace)
{
    CFeedDocument& alpha = AddFeed("Alpha");
    alpha.m_changed = 1;
    MakeTree();
    Click(Node(0));

    // No path was queued, which counts as closing the file dialog without a choice.
    tree->SaveSelectionAs();  // cancelled
    EXPECT_EQ(alpha.m_location.m_folder, feeds.Path());
    EXPECT_EQ(Count("message"), 0);

    prompts.SetNextPath(feeds.Path() + "missing/New.xml");
    tree->SaveSelectionAs();
    EXPECT_EQ(prompts.Log().back().text,
        "Fehler beim Speichern von :\n\n" + feeds.Path() + "missing/New.xml\n\n" + std::strerror(ENOENT));
    EXPECT_EQ(alpha.m_location.m_folder, feeds.Path());
    EXPECT_EQ(alpha.m_location.m_fileName, "Alpha.xml");
    EXPECT_EQ(Text(Node(0)), "Alpha*");
}

// The empty path cancels the question for Alpha, and the second path answers the one for Beta. So
// Alpha keeps its old folder while Beta moves.
TEST_F(SaveOperationsTest, SaveAsFromTheRootAsksOncePerFeedAndCancelSkipsOnlyThatFeed)
{
    TempFolder target;
    AddFeed("Alpha");
    AddFeed("Beta");
    MakeTree();
    Click(Root());
    prompts.SetNextPath("");
    prompts.SetNextPath(target.Path() + "Beta.xml");
    tree->SaveSelectionAs();
    EXPECT_EQ(Count("save"), 2);
    EXPECT_EQ(Feed(0).m_location.m_folder, feeds.Path());
    EXPECT_EQ(Feed(1).m_location.m_folder, target.Path());
}

// Covers the upload of one feed from end to end: the image folder is cut out of the descriptions,
// the changed feed is offered for saving, and then the signal lists the files with their folders.
// The order matters, since the saved file has to hold the shortened image paths.
TEST_F(SaveOperationsTest, UploadOfOneFeedStripsTheImageFolderAndListsItsImages)
{
    const std::string images = feeds.Path() + "Bilder/";
    app.m_config.m_imageReplPath = images;
    CFeedDocument& alpha = AddSoundFeed("Alpha");
    alpha.m_channel.m_description = "<img src=\"" + images + "a.gif\">";
    alpha.NewArticle(CFeedDocument::kArticles);
    // Of these three only the first is listed for upload. The second is already on the web, and
    // the third leads out of the image folder.
    alpha.m_articles.At(0).m_description =
        R"(<img src="pics/b.png"><img src="http://example.org/c.png"><img src="../d.png">)";
    alpha.NewArticle(CFeedDocument::kArchive);
    // An archived article has its path shortened like the others, but its image isn't uploaded:
    // old.gif is missing from the list below.
    alpha.m_archive.At(0).m_description = "<img src=\"" + images + "old.gif\">";
    MakeTree();
    Click(Node(0));
    QSignalSpy uploads(tree.get(), &CDlgLeftTree::UploadRequested);
    // The descriptions changed, as the history tells the pages: (list, field) of each note.
    QList<std::pair<int, FeedField>> told;
    QObject::connect(&app.History(), &CFeedHistory::Changed, [&told](int, const CFeedChangeNotes& notes) {
        for (const CFeedChangeNote& note : notes.Notes())
            told << std::pair {note.m_list, note.m_field};
    });
    // The fields are result, forAll and save, so this is Ja for this one feed.
    prompts.SetNextSaveFeedAnswer({IPrompts::Ok, 0, 1});

    tree->UploadSelection();

    EXPECT_EQ(alpha.m_channel.m_description, R"(<img src="a.gif">)");
    EXPECT_EQ(alpha.m_archive.At(0).m_description, R"(<img src="old.gif">)");
    ASSERT_EQ(Count("savefeed"), 1);
    EXPECT_EQ(
        prompts.Log()[0].text, "Der Feed \"Alpha\" wurde verändert.\n\nAktuelle Änderungen vor dem Upload speichern ?");
    // With one feed selected the prompt is put in single mode, where the box for all feeds makes
    // no sense.
    EXPECT_TRUE(prompts.Log()[0].single);
    EXPECT_TRUE(Exists(feeds.Path() + "Alpha.xml"));
    EXPECT_EQ(alpha.m_changed, 0);
    EXPECT_EQ(Text(Node(0)), "Alpha");
    EXPECT_TRUE(told.contains(std::pair {0, FeedField::kDescription}));
    EXPECT_TRUE(told.contains(std::pair {int(CFeedDocument::kArchive), FeedField::kDescription}));
    // Fields that weren't touched must not be told, or the pages would refresh for nothing.
    EXPECT_FALSE(told.contains(std::pair {0, FeedField::kImageDescription}));

    ASSERT_EQ(uploads.count(), 1);
    // The feed last: an upload stopped before it leaves the published feed as it was.
    EXPECT_EQ(Strings(uploads.at(0).at(0)), (QStringList {"a.gif", "pics/b.png", "Alpha.xml"}));
    // The second list runs parallel to the first, one folder for each file. For pics/b.png it is
    // still the image folder, because the subfolder is part of the file's name.
    const QString imageFolder = QString::fromStdString(images);
    EXPECT_EQ(
        Strings(uploads.at(0).at(1)), (QStringList {imageFolder, imageFolder, QString::fromStdString(feeds.Path())}));
}

// Beta is unchanged and is never asked about, so two questions are the most there can be. Nein
// skips the save but not the upload, and Abbrechen stops the upload. An answer for all feeds
// spares the second question.
TEST_F(SaveOperationsTest, UploadFromTheRootFollowsTheChangePrompts)
{
    struct Case {
        const char* name;
        std::vector<IPrompts::SaveFeedAnswer> answers;
        int prompts;
        bool uploaded;
        bool alphaSaved;
        bool gammaSaved;
    } cases[] = {
        {"Abbrechen first", {{IPrompts::Cancel, 0, 0}}, 1, false, false, false},
        {"Nein for all", {{IPrompts::Ok, 1, 0}}, 1, true, false, false},
        {"Ja for all", {{IPrompts::Ok, 1, 1}}, 1, true, true, true},
        {"Ja then Abbrechen", {{IPrompts::Ok, 0, 1}, {IPrompts::Cancel, 0, 0}}, 2, false, true, false},
        {"Nein then Ja", {{IPrompts::Ok, 0, 0}, {IPrompts::Ok, 0, 1}}, 2, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // The rounds share one workspace, so the nodes of this round are counted from the index
        // given back here.
        const int first = FreshWorkspace();
        for (const char* title : {"Alpha", "Beta", "Gamma"}) {
            CFeedDocument& feed = AddSoundFeed(title);
            feed.m_location.m_folder = folder.Path();
            // Changed for Alpha and Gamma, not for Beta.
            feed.m_changed = std::string(title) != "Beta";
        }
        MakeTree();
        Click(Root());
        prompts.ClearLog();
        for (const auto& answer : c.answers)
            prompts.SetNextSaveFeedAnswer(answer);
        QSignalSpy uploads(tree.get(), &CDlgLeftTree::UploadRequested);

        tree->UploadSelection();

        EXPECT_EQ(Count("savefeed"), c.prompts);
        EXPECT_FALSE(prompts.Log()[0].single);
        // In "Ja then Abbrechen" Alpha was written before the cancel came. That save stands, and
        // its star is gone, although nothing is uploaded.
        EXPECT_EQ(Exists(folder.Path() + "Alpha.xml"), c.alphaSaved);
        EXPECT_EQ(Exists(folder.Path() + "Gamma.xml"), c.gammaSaved);
        EXPECT_FALSE(Exists(folder.Path() + "Beta.xml"));
        EXPECT_EQ(Text(Node(first)), c.alphaSaved ? "Alpha" : "Alpha*");
        // Asserted, because the arguments of the signal are read next and don't exist if it wasn't
        // sent.
        ASSERT_EQ(uploads.count(), c.uploaded ? 1 : 0);
        if (c.uploaded) {
            // Every live feed's file, no images.
            EXPECT_EQ(Strings(uploads.at(0).at(0)), (QStringList {"Alpha.xml", "Beta.xml", "Gamma.xml"}));
            EXPECT_EQ(Strings(uploads.at(0).at(1)).count(QString::fromStdString(folder.Path())), 3);
        }
    }
}

// Nothing is unsaved, so the request goes out directly. No image is mentioned in the feed, which
// leaves its own file as the single entry.
TEST_F(SaveOperationsTest, UploadOfAnUnchangedFeedAsksNothing)
{
    AddFeed("Alpha");
    MakeTree();
    Click(Node(0));
    QSignalSpy uploads(tree.get(), &CDlgLeftTree::UploadRequested);
    tree->UploadSelection();
    EXPECT_TRUE(prompts.Log().empty());
    ASSERT_EQ(uploads.count(), 1);
    EXPECT_EQ(Strings(uploads.at(0).at(0)), QStringList {"Alpha.xml"});
}

// A feed whose file has errors goes up only when the user says so; the box keeps the question
// away from that feed from then on, and the other feeds go up all the same.
TEST_F(SaveOperationsTest, UploadAsksAboutAFeedWithErrors)
{
    // Alpha's channel has no description, which RSS 2.0 requires: that is the one error the prompt
    // counts. Beta's has all three required elements. Both documents are made alike below, so it
    // is these files that tell them apart.
    std::ofstream(feeds.Path() + "Alpha.xml") << "<rss version=\"2.0\"><channel><title>Alpha</title>"
                                                 "<link>https://example.org/</link></channel></rss>";
    std::ofstream(feeds.Path() + "Beta.xml") << "<rss version=\"2.0\"><channel><title>Beta</title>"
                                                "<link>https://example.org/</link><description>B</description>"
                                                "</channel></rss>";
    CFeedDocument& alpha = AddFeed("Alpha");
    AddFeed("Beta");
    MakeTree();
    Click(Root());
    QSignalSpy uploads(tree.get(), &CDlgLeftTree::UploadRequested);

    // Nein with the box ticked: Alpha is left out of the list, and the tick is ignored, so the
    // question comes again next time.
    prompts.SetNextUploadAnswer(IPrompts::No, true);
    tree->UploadSelection();
    ASSERT_EQ(Count("uploadwitherrors"), 1);
    EXPECT_EQ(prompts.Log().back().text, "Der Feed \"Alpha\" hat 1 Fehler (Feed prüfen, F7).\n\nTrotzdem hochladen ?");
    ASSERT_EQ(uploads.count(), 1);
    EXPECT_EQ(Strings(uploads.at(0).at(0)), QStringList {"Beta.xml"});
    EXPECT_EQ(alpha.m_publishing.m_askUploadErrors, 1) << "the box counts only with Ja";

    // Ja with the box ticked uploads Alpha and switches the question off for this feed.
    prompts.SetNextUploadAnswer(IPrompts::Yes, true);
    tree->UploadSelection();
    EXPECT_EQ(Count("uploadwitherrors"), 2);
    ASSERT_EQ(uploads.count(), 2);
    EXPECT_EQ(Strings(uploads.at(1).at(0)), (QStringList {"Alpha.xml", "Beta.xml"}));
    EXPECT_EQ(alpha.m_publishing.m_askUploadErrors, 0);

    // No answer is queued this time. The count of questions stays at two while a third upload goes
    // out.
    tree->UploadSelection();
    EXPECT_EQ(Count("uploadwitherrors"), 2);
    EXPECT_EQ(uploads.count(), 3);
}

// The preview concerns the feed whose node is selected, here Beta through its info node. Nein
// still leads to the preview, without writing the file, and Abbrechen is the one answer that
// prevents it.
TEST_F(SaveOperationsTest, PreviewOffersToSaveTheCurrentFeedFirst)
{
    struct Case {
        const char* name;
        bool changed;
        IPrompts::SaveFeedAnswer answer;
        bool asked;
        bool saved;
        bool previewed;
    } cases[] = {
        {"unchanged", false, {}, false, false, true},
        {"Abbrechen", true, {IPrompts::Cancel, 0, 0}, true, false, false},
        {"Nein", true, {IPrompts::Ok, 0, 0}, true, false, true},
        {"Ja", true, {IPrompts::Ok, 0, 1}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const int first = FreshWorkspace();
        AddFeed("Alpha");
        CFeedDocument& beta = AddFeed("Beta");
        beta.m_location.m_folder = folder.Path();
        beta.m_changed = c.changed;
        MakeTree();
        Click(Child(first + 1, CDlgLeftTree::kFeedInfoNode));
        prompts.ClearLog();
        // Queued only where a question is expected. An answer nobody takes would otherwise be left
        // over for the next round.
        if (c.asked)
            prompts.SetNextSaveFeedAnswer(c.answer);
        QSignalSpy previews(tree.get(), &CDlgLeftTree::PreviewRequested);

        tree->PreviewCurrentFeed();

        EXPECT_EQ(Count("savefeed"), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_TRUE(prompts.Log()[0].single);
            EXPECT_EQ(prompts.Log()[0].text,
                "Der Feed \"Beta\" wurde verändert.\n\nAktuelle Änderungen vor der Vorschau speichern ?");
        }
        EXPECT_EQ(Exists(folder.Path() + "Beta.xml"), c.saved);
        // The star goes only with a save. After Nein the preview is shown, but the feed still
        // counts as changed.
        EXPECT_EQ(Text(Node(first + 1)), c.changed && !c.saved ? "Beta*" : "Beta");
        ASSERT_EQ(previews.count(), c.previewed ? 1 : 0);
        if (c.previewed) {
            // The signal names the feed by its index in the workspace; Beta is the second one
            // added in this round.
            EXPECT_EQ(previews.at(0).at(0).toInt(), first + 1);
        }
    }
}

// Each feed gets a signal of its own with its index. The discarded Beta is passed over but still
// occupies index 1, so Gamma is reported as 2, from the root as well as from its own article node.
TEST_F(SaveOperationsTest, ExportOpensOnceForEachFeedConcerned)
{
    AddFeed("Alpha");
    AddFeed("Beta").Discard();
    AddFeed("Gamma");
    MakeTree();
    QSignalSpy exports(tree.get(), &CDlgLeftTree::ExportRequested);
    Click(Root());
    tree->ExportSelection();
    ASSERT_EQ(exports.count(), 2);
    EXPECT_EQ(exports.at(0).at(0).toInt(), 0);
    EXPECT_EQ(exports.at(1).at(0).toInt(), 2);

    Click(Child(2, CDlgLeftTree::kArticlesNode));
    // The spy keeps what it has recorded, so it is emptied before the second export is counted.
    exports.clear();
    tree->ExportSelection();
    ASSERT_EQ(exports.count(), 1);
    EXPECT_EQ(exports.at(0).at(0).toInt(), 2);
}
